// The dvdauthor project of a disc: every title plays on into the next in the list's order, also
// across title sets, and the last one ends the disc.

#include "disc/DiscAuthoring.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Channels default to 2; the last member of the plan is left empty.
TitleSetPlan set(DvdAspect aspect, QList<int> titles, int channels = 2)
{
    return {aspect, channels, std::move(titles), {}};
}

// One title per index the sets name, with paths counted from t1.
QList<AuthoredTitle> titles(int count)
{
    QList<AuthoredTitle> list;
    for (int i = 0; i < count; ++i)
        list << AuthoredTitle{QStringLiteral("/work/t%1.mpg").arg(i + 1), 60'000};
    return list;
}

struct Layout {
    const char* name;
    QList<TitleSetPlan> sets;
    QStringList posts;     // per title set, per title, in the project's order
    QString dispatch;      // the video manager's dispatch menu; empty for none
};

class DiscAuthoringTest : public ::testing::TestWithParam<Layout> {};

} // namespace

TEST_P(DiscAuthoringTest, EachTitlePlaysOnIntoTheNext)
{
    const Layout& layout = GetParam();
    DiscPlan plan;
    plan.titleSets = layout.sets;
    // Sums the titles of all sets so that titles(count) supplies one authored title for each
    // index.
    int count = 0;
    for (const TitleSetPlan& s : layout.sets)
        count += int(s.titles.size());
    const AuthoringProject project =
        DiscAuthoringProject(plan, DiscSettings{}, titles(count), QStringLiteral("/discs/DVD"));
    // Flattens the posts set by set, then title by title, which is the order of Layout::posts.
    QStringList posts;
    for (const AuthoredTitleSet& s : project.titleSets)
        for (const AuthoredPgc& pgc : s.titles)
            posts << pgc.post;
    EXPECT_EQ(posts, layout.posts);
    // Every layout starts the disc by jumping to title 1.
    EXPECT_EQ(project.firstPlay, QStringLiteral("jump title 1;"));
    // Without a dispatch there must be no menus and a dispatch menu of 0; otherwise exactly one
    // menu, number 1, holding no video, whose pre command is the dispatch text.
    if (layout.dispatch.isEmpty()) {
        EXPECT_TRUE(project.menus.isEmpty());
        EXPECT_EQ(project.dispatchMenu, 0);
    } else {
        ASSERT_EQ(project.menus.size(), 1);
        EXPECT_EQ(project.dispatchMenu, 1);
        EXPECT_EQ(project.menus[0].pre, layout.dispatch);
        EXPECT_TRUE(project.menus[0].vobs.isEmpty());
    }
}

// In threeSets a set's last title stores the next disc title in g0 and calls the video manager's
// menu 1, which jumps on. Inside a set the jump numbers count from that set, so the third set's
// first title jumps to 2.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DiscAuthoringTest,
    ::testing::Values(
        Layout{"oneTitle", {set(DvdAspect::Standard4x3, {0})}, {"exit;"}, {}},
        Layout{"oneSet",
               {set(DvdAspect::Standard4x3, {0, 1, 2})},
               {"jump title 2;", "jump title 3;", "exit;"},
               {}},
        // 4:3, 16:9, 4:3 4:3: each set's last title hands over through the video manager.
        Layout{"threeSets",
               {set(DvdAspect::Standard4x3, {0}), set(DvdAspect::Wide16x9, {1}, 6),
                set(DvdAspect::Standard4x3, {2, 3})},
               {"g0 = 2; call vmgm menu 1;", "g0 = 3; call vmgm menu 1;", "jump title 2;", "exit;"},
               "if (g0 == 2) jump title 2; if (g0 == 3) jump title 3; exit;"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// Numbers go set by set: indexes 0 and 2 in the first set become 1 and 2, and index 1 in the
// second set becomes 3; the result is in list order.
TEST(DiscAuthoringTest, DiscNumbersFollowTheTitleSets)
{
    EXPECT_EQ(DiscTitleNumbers({set(DvdAspect::Standard4x3, {0, 2}), set(DvdAspect::Wide16x9, {1})}, 3),
              (QList<int>{1, 3, 2}));
}

// Marks start at zero and step by the interval while they stay below the play time. Exactly 5
// minutes gives only the start, one millisecond more adds 00:05:00.00, and an interval of 0 gives
// only the start.
TEST(DiscAuthoringTest, ChapterMarksAtTheChosenInterval)
{
    struct Case {
        int minutes;
        qint64 playTimeMs;
        const char* marks;
    };
    const Case cases[] = {
        {5, 0, "00:00:00.00"},
        {5, 5 * 60'000, "00:00:00.00"},
        {5, 5 * 60'000 + 1, "00:00:00.00,00:05:00.00"},
        {5, 61 * 60'000, "00:00:00.00,00:05:00.00,00:10:00.00,00:15:00.00,00:20:00.00,00:25:00.00,00:30:00.00,"
                         "00:35:00.00,00:40:00.00,00:45:00.00,00:50:00.00,00:55:00.00,01:00:00.00"},
        {10, 25 * 60'000, "00:00:00.00,00:10:00.00,00:20:00.00"},
        {0, 25 * 60'000, "00:00:00.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChapterMarksEvery(c.minutes, c.playTimeMs), QLatin1String(c.marks)) << c.minutes << " " << c.playTimeMs;
}

// The first path and the destination carry &, quotes and angle brackets, which must come out as
// entities inside the attributes.
TEST(DiscAuthoringTest, TheXmlNamesEachSetsPictureAndSoundAndEscapesValues)
{
    DiscPlan plan;
    plan.titleSets = {set(DvdAspect::Standard4x3, {0}), set(DvdAspect::Wide16x9, {1}, 6)};
    DiscSettings settings;
    settings.tvStandard = TvStandard::Ntsc;
    QList<AuthoredTitle> list = titles(2);
    list[0].mpeg = QStringLiteral("/work/Tom & \"Jerry\" <1>.mpg");
    const QString xml = QString::fromUtf8(
        AuthoringXml(DiscAuthoringProject(plan, settings, list, QStringLiteral("/discs/Q&A"))));
    EXPECT_TRUE(xml.contains(QStringLiteral("<dvdauthor dest=\"/discs/Q&amp;A\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("file=\"/work/Tom &amp; &quot;Jerry&quot; &lt;1&gt;.mpg\"")));
    // NTSC sets use 720x480, and only the 16:9 set adds widescreen="nopanscan".
    EXPECT_TRUE(xml.contains(QStringLiteral("<video format=\"ntsc\" aspect=\"4:3\" resolution=\"720x480\" />")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<video format=\"ntsc\" aspect=\"16:9\" resolution=\"720x480\" widescreen=\"nopanscan\" />")));
    // A sound track of no known language is not given one.
    EXPECT_TRUE(xml.contains(QStringLiteral("<audio format=\"ac3\" channels=\"6\" />"))) << xml.toStdString();
    // Commands are text too: the comparison's "==" stays, a "<" would be escaped.
    EXPECT_TRUE(xml.contains(QStringLiteral("<pre>if (g0 == 2) jump title 2; exit;</pre>")));
    // The first-play command appears in the fpc element.
    EXPECT_TRUE(xml.contains(QStringLiteral("<fpc>jump title 1;</fpc>")));
    // One titleset element for each of the two sets.
    EXPECT_EQ(xml.count(QStringLiteral("<titleset>")), 2);
}
