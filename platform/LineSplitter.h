#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Turns a child's output, as it arrives in pieces, into lines: a line ends at CR, LF or
// CR LF (also when the CR and the LF arrive in different pieces), NUL bytes are dropped.
// After each piece the unfinished tail is reported as a beginning of a line and kept; when
// its line is complete, the whole line is reported again.
class LineSplitter {
public:
    enum class Kind { EntireLine, BeginningOfLine };
    using Sink = std::function<void(const QString& line, Kind kind)>;

    explicit LineSplitter(Sink sink) : sink_(std::move(sink)) {}

    void feed(const QByteArray& piece);
    // The output has ended: an unfinished tail is reported as a whole line.
    void finish();

private:
    Sink sink_;
    QByteArray tail_;
    bool lastWasCR_ = false;
};
