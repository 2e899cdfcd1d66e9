// The menu's pages laid out for a remote: every title once in the disc's order, rectangles a
// player takes (even, inside the action-safe area, apart), arrow keys that lead somewhere, and
// the refusals of pages a player cannot show.

#include "menu/MenuLayout.h"

#include "QtPrinting.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The names carry their list number, so a button's text shows which entry it is.
QStringList names(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("Holiday clip %1").arg(i);
    return list;
}

// The default titles per page is the one the rule test expects as eight a page: (titles + 7) / 8
// pages.
MenuLayout layOut(int titles, TvStandard standard = TvStandard::Pal, DvdAspect aspect = DvdAspect::Standard4x3,
                  int perPage = MenuLayoutRequest::kMostTitlesPerMenuPage)
{
    return LayOutMenu({names(titles), standard, aspect, perPage});
}

// All four coordinates must be even.
bool even(const MenuRect& r)
{
    return r.x0 % 2 == 0 && r.y0 % 2 == 0 && r.x1 % 2 == 0 && r.y1 % 2 == 0;
}

// First button with that name, or nullptr; the pointer is into page.buttons and is valid only
// while the page lives.
const MenuButton* named(const MenuPage& page, const QString& name)
{
    for (const MenuButton& button : page.buttons) {
        if (button.name == name)
            return &button;
    }
    return nullptr;
}

} // namespace

// The smallest text heights are a 24th of the frame height: 576 / 24 = 24 and 480 / 24 = 20. A
// 16:9 page takes half as many buttons as a 4:3 one.
TEST(MenuLayoutTest, TheActionSafeAreaAndTheSmallestText)
{
    EXPECT_EQ(ActionSafeArea(QSize(720, 576)), (MenuRect{36, 30, 684, 546}));
    EXPECT_EQ(ActionSafeArea(QSize(720, 480)), (MenuRect{36, 24, 684, 456}));
    EXPECT_EQ(SmallestTextLines(QSize(720, 576)), 24);
    EXPECT_EQ(SmallestTextLines(QSize(720, 480)), 20);
    EXPECT_EQ(MostMenuButtons(DvdAspect::Standard4x3), 36);
    EXPECT_EQ(MostMenuButtons(DvdAspect::Wide16x9), 18);
}

TEST(MenuLayoutTest, EveryPageKeepsThePlayersRules)
{
    for (const TvStandard standard : {TvStandard::Pal, TvStandard::Ntsc}) {
        for (const DvdAspect aspect : {DvdAspect::Standard4x3, DvdAspect::Wide16x9}) {
            for (const int titles : {1, 2, 3, 8, 9, 10, 17, 24, 99}) {
                SCOPED_TRACE(QStringLiteral("%1 %2, %3 titles").arg(NameOf(standard), NameOf(aspect)).arg(titles).toStdString());
                const MenuLayout layout = layOut(titles, standard, aspect);
                ASSERT_FALSE(layout.refused()) << layout.refusal.toStdString();
                EXPECT_EQ(layout.frame, QSize(720, standard == TvStandard::Pal ? 576 : 480));
                // Eight titles a page: 17 titles give (17 + 7) / 8 = 3 pages.
                EXPECT_EQ(layout.pages.size(), (titles + 7) / 8);
                EXPECT_GE(layout.text.label, SmallestTextLines(layout.frame));
                EXPECT_GE(layout.text.heading, SmallestTextLines(layout.frame));
                EXPECT_GE(layout.text.labelLines, 1);
                int nextEntry = 0;
                for (const MenuPage& page : layout.pages) {
                    EXPECT_TRUE(layout.safeArea.contains(page.heading));
                    EXPECT_LE(page.buttons.size(), MostMenuButtons(aspect));
                    int onPage = 0;
                    QSet<QString> seen;
                    for (qsizetype i = 0; i < page.buttons.size(); ++i) {
                        const MenuButton& b = page.buttons[i];
                        EXPECT_FALSE(seen.contains(b.name)) << b.name.toStdString();
                        seen.insert(b.name);
                        EXPECT_TRUE(even(b.area)) << b.name.toStdString();
                        EXPECT_TRUE(layout.safeArea.contains(b.area)) << b.name.toStdString();
                        EXPECT_TRUE(b.area.contains(b.label)) << b.name.toStdString();
                        // Touching, not only overlapping, is refused, so buttons and heading keep
                        // a gap between them.
                        EXPECT_FALSE(b.area.touches(page.heading)) << b.name.toStdString();
                        for (qsizetype j = i + 1; j < page.buttons.size(); ++j)
                            EXPECT_FALSE(b.area.touches(page.buttons[j].area)) << b.name.toStdString() << " and "
                                                                             << page.buttons[j].name.toStdString();
                        // A title's index on the page must equal the titles counted so far, so no
                        // other button comes before a title.
                        if (b.kind == MenuButtonKind::Title) {
                            // Titles first, in the disc's order, each once.
                            EXPECT_EQ(i, onPage);
                            EXPECT_EQ(b.entry, nextEntry++);
                            EXPECT_EQ(b.text, QStringLiteral("Holiday clip %1").arg(b.entry + 1));
                            EXPECT_TRUE(b.area.contains(b.picture));
                            EXPECT_FALSE(b.picture.touches(b.label));
                            EXPECT_GE(b.picture.height(), 2 * SmallestTextLines(layout.frame));
                            // Pages and buttons are numbered from 1: entry 0 is page 1, button 1.
                            EXPECT_EQ(layout.pageOfEntry(b.entry), page.number);
                            EXPECT_EQ(layout.buttonOfEntry(b.entry), i + 1);
                            ++onPage;
                        }
                        // Every arrow must name a button on this page, or buttonNumber gives 0.
                        for (const QString& link : {b.up, b.down, b.left, b.right})
                            EXPECT_GT(page.buttonNumber(link), 0) << b.name.toStdString() << " -> " << link.toStdString();
                    }
                    EXPECT_GE(onPage, 1);
                    EXPECT_LE(onPage, 8);
                    EXPECT_EQ(named(page, "playall") != nullptr, titles >= 2);
                    EXPECT_EQ(named(page, "previous") != nullptr, page.number > 1);
                    EXPECT_EQ(named(page, "next") != nullptr, page.number < layout.pages.size());
                    // Right walks every button once and comes back.
                    QSet<QString> walked;
                    // Follows right as many steps as the page has buttons; a cycle through all of
                    // them ends on the first and has visited each once.
                    QString at = page.buttons.constFirst().name;
                    for (qsizetype step = 0; step < page.buttons.size(); ++step) {
                        walked.insert(at);
                        at = named(page, at)->right;
                    }
                    EXPECT_EQ(walked.size(), page.buttons.size());
                    EXPECT_EQ(at, page.buttons.constFirst().name);
                }
                EXPECT_EQ(nextEntry, titles);
                EXPECT_EQ(layout.titleCount(), titles);
            }
        }
    }
}

// Three titles lie as two, then one, with Play all below.
TEST(MenuLayoutTest, ArrowKeysOfAThreeTitlePage)
{
    const MenuLayout layout = layOut(3);
    ASSERT_EQ(layout.pages.size(), 1);
    const MenuPage& page = layout.pages[0];
    QStringList order;
    for (const MenuButton& b : page.buttons)
        order << b.name;
    EXPECT_EQ(order, QStringList({"title1", "title2", "title3", "playall"}));
    struct Links {
        const char* name;
        const char* up;
        const char* down;
        const char* left;
        const char* right;
    };
    // title1 title2
    //    title3
    //   [Play all]
    const Links expected[] = {
        {"title1", "title1", "title3", "playall", "title2"},
        {"title2", "title2", "title3", "title1", "title3"},
        {"title3", "title1", "playall", "title2", "playall"},
        {"playall", "title3", "playall", "title3", "title1"},
    };
    for (const Links& links : expected) {
        const MenuButton* b = named(page, links.name);
        ASSERT_NE(b, nullptr) << links.name;
        EXPECT_EQ(b->up, links.up) << links.name;
        EXPECT_EQ(b->down, links.down) << links.name;
        EXPECT_EQ(b->left, links.left) << links.name;
        EXPECT_EQ(b->right, links.right) << links.name;
    }
    // The lone title of the second row stands in the middle.
    const MenuButton* third = named(page, "title3");
    // The page is 720 wide, so its middle is 360, with 2 pixels' slack for even coordinates.
    EXPECT_NEAR((third->area.x0 + third->area.x1) / 2, 360, 2);
}

TEST(MenuLayoutTest, TenTitlesTakeTwoPages)
{
    const MenuLayout layout = layOut(10, TvStandard::Ntsc, DvdAspect::Wide16x9);
    ASSERT_EQ(layout.pages.size(), 2);
    QStringList first;
    QStringList second;
    for (const MenuButton& b : layout.pages[0].buttons)
        first << b.name;
    for (const MenuButton& b : layout.pages[1].buttons)
        second << b.name;
    // Page 1 ends with Play all, then Next; page 2 puts Previous before Play all.
    EXPECT_EQ(first, QStringList({"title1", "title2", "title3", "title4", "title5", "title6", "title7", "title8",
                                  "playall", "next"}));
    EXPECT_EQ(second, QStringList({"title9", "title10", "previous", "playall"}));
    // Entry 9 is the second title on page 2; entry 10, past the last of ten, gets page 0.
    EXPECT_EQ(layout.pageOfEntry(7), 1);
    EXPECT_EQ(layout.buttonOfEntry(7), 8);
    EXPECT_EQ(layout.pageOfEntry(9), 2);
    EXPECT_EQ(layout.buttonOfEntry(9), 2);
    EXPECT_EQ(layout.pageOfEntry(10), 0);
    // Play all keeps its place on every page.
    EXPECT_EQ(named(layout.pages[0], "playall")->area, named(layout.pages[1], "playall")->area);
}

TEST(MenuLayoutTest, AnEmptyNameIsCalledByItsNumber)
{
    // Only names given, so the standard, aspect and titles per page keep their defaults.
    const MenuLayout layout = LayOutMenu({{"Beach", "  ", "Snow\n day"}});
    ASSERT_FALSE(layout.refused());
    // A name of only spaces takes the title's number instead.
    EXPECT_EQ(layout.pages[0].buttons[1].text, "Title 2");
    // The line break and the spaces after it collapse into one space.
    EXPECT_EQ(layout.pages[0].buttons[2].text, "Snow day");
}

TEST(MenuLayoutTest, PagesAPlayerCannotShowAreRefused)
{
    struct Case {
        int titles;
        DvdAspect aspect;
        int perPage;
        const char* refusal;
    };
    // Buttons per page: titles plus Play all, plus Previous and Next on a middle page. Play all
    // needs at least two titles in all.
    const Case cases[] = {
        {0, DvdAspect::Standard4x3, 8, "A menu needs at least one title"},
        {100, DvdAspect::Standard4x3, 8, "A disc holds at most 99 titles; the menu has 100"},
        {5, DvdAspect::Standard4x3, 0, "A menu page holds at least one title"},
        // 34 titles, Play all, Previous and Next: 37 buttons.
        {99, DvdAspect::Standard4x3, 34, "A 4:3 menu page takes at most 36 buttons; 34 titles a page with the "
                                         "page's other buttons make 37"},
        {18, DvdAspect::Wide16x9, 18, "A 16:9 menu page takes at most 18 buttons; 18 titles a page with the "
                                      "page's other buttons make 19"},
        // 18 buttons are allowed, but do not fit legibly.
        {17, DvdAspect::Wide16x9, 17, "17 titles a page do not fit a 16:9 menu page legibly"},
        {33, DvdAspect::Standard4x3, 33, "33 titles a page do not fit a 4:3 menu page legibly"},
    };
    for (const Case& c : cases) {
        const MenuLayout layout = layOut(c.titles, TvStandard::Pal, c.aspect, c.perPage);
        EXPECT_EQ(layout.refusal, c.refusal);
        // A refused layout has no pages.
        EXPECT_TRUE(layout.pages.isEmpty());
    }
}
