/*
 * Checks CursorLineBuilder, which turns raw output blocks into reports of the line under a
 * terminal-like cursor. build feeds every block and then finish, and collects all reports in
 * order. describe prints them as [text|new] or [text|cont] for failure messages.
 */
#include "platform/CursorLineBuilder.h"

#include <gtest/gtest.h>

namespace {

using Report = CursorLineBuilder::Report;

struct Case {
    const char* name;
    QList<QByteArray> blocks;
    QList<Report> expected; // the reports of all blocks and of the end of the output, in order
};

QList<Report> build(const QList<QByteArray>& blocks)
{
    CursorLineBuilder builder;
    QList<Report> reports;
    for (const QByteArray& block : blocks)
        reports += builder.feed(block);
    reports += builder.finish();
    return reports;
}

std::string describe(const QList<Report>& reports)
{
    std::string text;
    for (const Report& r : reports)
        text += "[" + r.text.toStdString() + (r.startsOnNewLine ? "|new] " : "|cont] ");
    return text;
}

} // namespace

// CR returns the cursor to column 0 without clearing, so "hello\rHE" gives "HEllo". A tab writes
// blanks up to column 8, so "0123456789\r\tX" gives eight blanks, then "X9". After a LF the empty
// rest of the block is reported on a new line. A line that follows that empty report therefore
// continues it, as "b" does.
TEST(CursorLineBuilder, BuildsLinesAtTheCursor)
{
    const QString eight(8, QLatin1Char(' '));
    const QList<Case> cases = {
        {"one line, then the empty rest of its block", {"abc\n"}, {{"abc", true}, {"", true}}},
        {"CR overwrites without shortening", {"hello\rHE\n"}, {{"HEllo", true}, {"", true}}},
        {"CR LF ends a line once", {"abc\r\n"}, {{"abc", true}, {"", true}}},
        {"backspace steps back", {"abc\b\bX\n"}, {{"aXc", true}, {"", true}}},
        {"backspace stops at the line's start", {"\b\bA\n"}, {{"A", true}, {"", true}}},
        {"tab is eight blanks", {"a\tb\n"}, {{"a" + eight + "b", true}, {"", true}}},
        {"tab overwrites like text", {"0123456789\r\tX\n"}, {{eight + "X9", true}, {"", true}}},
        {"NUL and BEL are blanks", {QByteArray("a\0b\ac\n", 6)}, {{"a b c", true}, {"", true}}},
        {"a line split over two blocks", {"ab", "cd\n"}, {{"ab", true}, {"abcd", false}, {"", true}}},
        {"the line after an empty report continues it", {"a\n", "b\n"},
         {{"a", true}, {"", true}, {"b", false}, {"", true}}},
        {"last line without LF is reported twice", {"xyz"}, {{"xyz", true}, {"xyz", false}}},
        {"several lines in one block", {"one\ntwo\nthr"},
         {{"one", true}, {"two", true}, {"thr", true}, {"thr", false}}},
        {"progress overwritten across blocks", {"10%\r", "20%\r"}, {{"10%", true}, {"20%", false}, {"20%", false}}},
        {"shorter text after CR keeps the tail", {"abcdef\rXY"}, {{"XYcdef", true}, {"XYcdef", false}}},
        {"an empty line", {"\n"}, {{"", true}, {"", true}}},
        {"an empty block reports the current line", {"ab", ""}, {{"ab", true}, {"ab", false}, {"ab", false}}},
        {"no output, no report", {}, {}},
        {"UTF-8 text", {"gr\xc3\xbc\xc3\x9f\n"}, {{QString::fromUtf8("grüß"), true}, {"", true}}},
    };
    for (const Case& c : cases) {
        const QList<Report> reports = build(c.blocks);
        EXPECT_EQ(reports, c.expected) << c.name << ": got " << describe(reports);
    }
}

TEST(CursorLineBuilder, StartsEveryRunOnANewLine)
{
    // The first builder's unfinished "partial" must not affect a second builder, whose first
    // report still starts on a new line.
    CursorLineBuilder first;
    first.feed("partial");
    CursorLineBuilder second;
    const QList<Report> reports = second.feed("next");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().startsOnNewLine);
}
