#pragma once

#include <QString>
#include <QStringList>

// The last lines a tool wrote, kept for the message that tells why it failed: what led to a
// failure is at the end of a tool's output.
class ToolLastLines {
public:
    static constexpr int kShown = 10;

    void clear() { lines_.clear(); }
    void add(const QString& line);
    // A line that grows in place (a percentage redrawn after a carriage return) is kept in its
    // last form.
    void replaceLast(const QString& line);
    bool isEmpty() const { return lines_.isEmpty(); }
    const QStringList& lines() const { return lines_; }

    // ". Its last lines:\n..." to end a sentence that names the tool; empty when it wrote none.
    QString sentence() const;

private:
    QStringList lines_;
};
