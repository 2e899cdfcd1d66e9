#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Builds the lines of a child's output the way a console shows them: every byte is written at
// a cursor, so a CR lets later text overwrite the line (without shortening it) and a backspace
// steps back. NUL and BEL show as a blank, TAB as eight blanks, LF ends the line.
//
// Reports: every finished line at its LF, and at the end of every block the unfinished current
// line (empty when the block ended right after an LF), so that a progress line shows while it
// grows. When the output has ended, a non-empty unfinished line is reported once more.
class CursorLineBuilder {
public:
    struct Report {
        QString text;
        // True when text begins a new line; false when it continues the line of the report
        // before it (the first report of a run always begins a new line).
        bool startsOnNewLine = true;

        bool operator==(const Report& other) const = default;
    };

    QList<Report> feed(QByteArrayView block);
    QList<Report> finish();

private:
    void write(char byte);
    void report(QList<Report>& reports, bool endsLine);

    QByteArray line_;
    qsizetype cursor_ = 0;
    bool startsOnNewLine_ = true;
};
