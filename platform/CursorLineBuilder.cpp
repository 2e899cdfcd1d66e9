/*
 * Bytes are written at a cursor into line_, and reports are collected per feed call;
 * startsOnNewLine_ carries over between calls. For example, feeding "10%\r20%" gives ("20%",
 * true); feeding "\r30%\n" then gives ("30%", false) followed by ("", true).
 */
#include "platform/CursorLineBuilder.h"

namespace {

constexpr char kNul = '\0';
constexpr char kBell = '\a';
constexpr char kBackspace = '\b';
constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr int kTabWidth = 8;

} // namespace

// A cursor inside the line overwrites, so "50%" after a CR and "7" becomes "70%".
void CursorLineBuilder::write(char byte)
{
    if (cursor_ < line_.size())
        line_[cursor_] = byte;
    else
        line_.append(byte);
    ++cursor_;
}

void CursorLineBuilder::report(QList<Report>& reports, bool endsLine)
{
    // The flag stored by the previous report says whether this text starts a line; it is then set
    // to endsLine for the next report.
    reports.append({QString::fromLocal8Bit(line_), startsOnNewLine_});
    if (endsLine) {
        line_.clear();
        cursor_ = 0;
    }
    startsOnNewLine_ = endsLine;
}

QList<CursorLineBuilder::Report> CursorLineBuilder::feed(QByteArrayView block)
{
    QList<Report> reports;
    for (const char byte : block) {
        switch (byte) {
        case kNul:
        case kBell:
            write(' ');
            break;
        case kTab:
            for (int i = 0; i < kTabWidth; ++i)
                write(' ');
            break;
        case kBackspace:
            // A backspace at the line's start is ignored.
            if (cursor_ > 0)
                --cursor_;
            break;
        case kCarriageReturn:
            cursor_ = 0;
            break;
        case kLineFeed:
            report(reports, true);
            break;
        default:
            write(byte);
            break;
        }
    }
    // Reported even when empty, so every block ends with exactly one report of the current line.
    report(reports, false);
    return reports;
}

QList<CursorLineBuilder::Report> CursorLineBuilder::finish()
{
    QList<Report> reports;
    // An empty line is not reported again.
    if (!line_.isEmpty())
        report(reports, true);
    return reports;
}
