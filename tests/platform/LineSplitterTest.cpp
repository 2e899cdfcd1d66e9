/*
 * Checks LineSplitter, which cuts byte pieces into lines at LF, CR or CR LF, and reports an
 * unfinished tail as a beginning at each read, then as an entire line once it ends. reportsFor
 * feeds all pieces, then finish, and writes each report with an E: or B: prefix.
 */
#include "platform/LineSplitter.h"

#include "QtPrinting.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Kind = LineSplitter::Kind;

// Feeds the pieces, then the end, and writes every report as "E:text" or "B:text".
QStringList reportsFor(const QList<QByteArray>& pieces)
{
    QStringList reports;
    LineSplitter splitter([&](const QString& line, Kind kind) {
        reports << (kind == Kind::EntireLine ? QStringLiteral("E:") : QStringLiteral("B:")) + line;
    });
    for (const QByteArray& piece : pieces)
        splitter.feed(piece);
    splitter.finish();
    return reports;
}

} // namespace

TEST(LineSplitter, SplitsAtEveryKindOfLineEnd)
{
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QStringList expected;
    };
    // A CR followed by LF counts once, even across reads, but LF then CR is two ends. An
    // unfinished tail is repeated in full at each read. A UTF-8 sequence cut between reads only
    // decodes correctly in the entire line, once both bytes are joined.
    const QList<Case> cases = {
        {"LF", {"one\ntwo\n"}, {"E:one", "E:two"}},
        {"CR LF counts once", {"one\r\ntwo\r\n"}, {"E:one", "E:two"}},
        {"CR alone ends a line", {"Pos: 1\rPos: 2\r"}, {"E:Pos: 1", "E:Pos: 2"}},
        {"CR and LF in different reads", {"one\r", "\ntwo\n"}, {"E:one", "E:two"}},
        {"LF CR is two line ends", {"one\n\rtwo\n"}, {"E:one", "E:", "E:two"}},
        {"empty lines stay", {"\n\nx\n"}, {"E:", "E:", "E:x"}},
        {"NUL bytes are dropped", {QByteArray("a\0b\n", 4)}, {"E:ab"}},
        {"unfinished tail is a beginning, then whole", {"abc", "def\n"}, {"B:abc", "E:abcdef"}},
        {"tail reported at each read", {"ab", "cd", "\n"}, {"B:ab", "B:abcd", "E:abcd"}},
        {"last line without end", {"done"}, {"B:done", "E:done"}},
        {"UTF-8 split across reads", {"\xc3", "\xa4\n"}, {"B:\xef\xbf\xbd", "E:\xc3\xa4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportsFor(c.pieces), c.expected) << c.name;
}
