// The menu as the core knows it: when a disc has one, its pages, its shape, what it weighs in the
// plan, and how the dvdauthor project takes it (pages in the video manager, a root menu in every
// title set, every title back to the menu instead of on into the next).

#include "disc/DiscAuthoring.h"
#include "disc/DiscMenuMaker.h"
#include "disc/DiscMenuSettings.h"
#include "disc/DiscPlan.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Play times here are in milliseconds.
constexpr qint64 kMinute = 60'000;

// The ratio follows the aspect, the track is stereo, and the source and name are fixed, so titles
// differ only in what each test changes.
DiscTitle title(DvdAspect aspect = DvdAspect::Standard4x3, qint64 playTimeMs = 10 * kMinute)
{
    DiscTitle t;
    t.source = QStringLiteral("/videos/clip.mp4");
    t.name = QStringLiteral("clip");
    t.facts.playTimeMs = playTimeMs;
    t.facts.aspect = aspect;
    t.facts.ratio = aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    t.facts.audioChannels = 2;
    return t;
}

} // namespace

TEST(DiscMenuPlanTest, AMenuForTwoTitlesOrMoreUnlessChosen)
{
    struct Case {
        MenuChoice choice;
        int titles;
        bool menu;
    };
    // Automatic gives a menu for two or more titles, On gives one even for a single title but not
    // for zero titles, and Off never gives one.
    const Case cases[] = {
        {MenuChoice::Automatic, 0, false}, {MenuChoice::Automatic, 1, false}, {MenuChoice::Automatic, 2, true},
        {MenuChoice::Automatic, 99, true}, {MenuChoice::On, 1, true},         {MenuChoice::On, 0, false},
        {MenuChoice::Off, 5, false},
    };
    for (const Case& c : cases) {
        DiscMenuSettings menu;
        menu.choice = c.choice;
        EXPECT_EQ(WantsMenu(menu, c.titles), c.menu) << int(c.choice) << " " << c.titles;
    }
    // The fields are the choice, the title text and two more; title text made only of spaces falls
    // back to the disc's name, and any other text is kept.
    EXPECT_EQ(MenuTitleText({MenuChoice::On, QStringLiteral("  "), {}, {}}, QStringLiteral("Holiday")), "Holiday");
    EXPECT_EQ(MenuTitleText({MenuChoice::On, QStringLiteral("Our summer"), {}, {}}, QStringLiteral("Holiday")),
              "Our summer");
}

TEST(DiscMenuPlanTest, PagesOfEightAndTheShapeOfMostTitles)
{
    // Pages hold eight titles each and round up: 9 titles need 2 pages, and 99 titles need 13
    // pages (99 / 8 = 12.375).
    EXPECT_EQ(MenuPageCount(1), 1);
    EXPECT_EQ(MenuPageCount(8), 1);
    EXPECT_EQ(MenuPageCount(9), 2);
    EXPECT_EQ(MenuPageCount(99), 13);
    const DiscTitle narrow = title();
    const DiscTitle wide = title(DvdAspect::Wide16x9);
    // The menu takes the aspect most titles have; a tie goes to 16:9 (one narrow and one wide
    // gives wide), and no titles gives 4:3.
    EXPECT_EQ(MenuAspectOf({narrow, narrow, wide}), DvdAspect::Standard4x3);
    EXPECT_EQ(MenuAspectOf({narrow, wide}), DvdAspect::Wide16x9);
    EXPECT_EQ(MenuAspectOf({wide}), DvdAspect::Wide16x9);
    EXPECT_EQ(MenuAspectOf({}), DvdAspect::Standard4x3);
}

TEST(DiscMenuPlanTest, ThePlanCountsTheMenusBytes)
{
    DiscProject disc;
    disc.titles = QList<DiscTitle>(9, title());
    // The wide title at index 4 splits the nine titles into three title sets (0–3, 4, 5–8); that
    // count of three is what the root menus in PredictedMenuBytes below use.
    disc.titles[4] = title(DvdAspect::Wide16x9);
    const DiscPlan withMenu = PlanDisc(disc);
    disc.settings.menu.choice = MenuChoice::Off;
    const DiscPlan without = PlanDisc(disc);
    ASSERT_FALSE(withMenu.refused()) << withMenu.refusal.toStdString();
    // Nine titles at eight per page gives two pages.
    EXPECT_EQ(withMenu.menuPages, 2);
    EXPECT_EQ(without.menuPages, 0);
    EXPECT_EQ(without.menuBytes, 0);
    // Two pages of at most a second at the menu's highest rate, their tables and three root menus.
    EXPECT_EQ(withMenu.menuBytes, PredictedMenuBytes(9, 3, 192));
    EXPECT_GT(withMenu.menuBytes, 2 * 1'000'000);
    EXPECT_LT(withMenu.menuBytes, 4 * 1'000'000);
    // With the menu Off, the disc total lacks exactly menuBytes compared with the default
    // settings, which have a menu for nine titles, so the menu is counted once and only when one
    // is wanted.
    EXPECT_EQ(PredictedDiscBytes(disc.titles, disc.settings, 5000) + withMenu.menuBytes,
              PredictedDiscBytes(disc.titles, DiscSettings{}, 5000));
    // Filling the disc leaves room for the menu.
    EXPECT_LE(withMenu.videoKbps, without.videoKbps);
    // More titles or more title sets both add menu bytes.
    EXPECT_GT(PredictedMenuBytes(17, 3, 192), PredictedMenuBytes(9, 3, 192));
    EXPECT_GT(PredictedMenuBytes(9, 4, 192), PredictedMenuBytes(9, 3, 192));
}

TEST(DiscMenuPlanTest, TheRequestNamesTheTitlesByTheirDiscNumbers)
{
    DiscProject disc;
    disc.settings.name = QStringLiteral("Holiday");
    disc.settings.tvStandard = TvStandard::Ntsc;
    disc.titles = {title(), title(DvdAspect::Wide16x9), title(DvdAspect::Wide16x9, 5 * kMinute)};
    disc.titles[2].name = QStringLiteral("Beach");
    const DiscMenuRequest request = DiscMenuRequestOf(disc, PlanDisc(disc), "/work/menu", "/opt/tamsel/");
    ASSERT_EQ(request.titles.size(), 3);
    EXPECT_EQ(request.titles[2].name, "Beach");
    EXPECT_EQ(request.titles[2].playTimeMs, 5 * kMinute);
    // Titles are numbered from 1 on the disc, in list order.
    EXPECT_EQ(request.discTitles, QList<int>({1, 2, 3}));
    EXPECT_EQ(request.titleText, "Holiday");
    EXPECT_EQ(request.standard, TvStandard::Ntsc);
    // Two of the three titles are wide, so the menu is wide.
    EXPECT_EQ(request.aspect, DvdAspect::Wide16x9);
    EXPECT_EQ(request.audioChannels, 2);
    EXPECT_EQ(request.audioKbps, 192);
    EXPECT_EQ(request.folder, "/work/menu");
}

TEST(DiscMenuPlanTest, TheAuthoringProjectTakesTheMenu)
{
    DiscPlan plan;
    // Title set 0 holds titles 0 and 2, and set 1 holds title 1, so the title order of the sets
    // differs from the list order.
    plan.titleSets = {{DvdAspect::Standard4x3, 2, {0, 2}, {}}, {DvdAspect::Wide16x9, 2, {1}, {}}};
    const QList<AuthoredTitle> titles = {{"/work/a.mpg", kMinute}, {"/work/b.mpg", kMinute}, {"/work/c.mpg", kMinute}};
    AuthoredMenus menus;
    menus.firstPlay = QStringLiteral("g1 = 1; jump vmgm menu 1;");
    menus.menuFormat = {QStringLiteral("<video format=\"pal\" aspect=\"4:3\"/>")};
    AuthoredPgc page;
    page.attributes = QStringLiteral(" entry=\"title\"");
    page.pre = QStringLiteral("if (g1 == 2) jump vmgm menu 2; button = g2;");
    page.vobs = {QStringLiteral("<vob file=\"/work/menu/menu-1.mpg\" pause=\"inf\"/>")};
    page.buttons = {QStringLiteral("<button name=\"title1\">jump title 1;</button>")};
    menus.pages = {page};
    menus.titleSetRoot.attributes = QStringLiteral(" entry=\"root\"");
    menus.titleSetRoot.pre = QStringLiteral("g4 = 0; jump vmgm menu 1;");
    // titlePost is indexed by the title's place in the list: title 2, second in set 0, gets "post
    // 3;", and title 1 gets "post 2;".
    menus.titlePost = {QStringLiteral("post 1 && x;"), QStringLiteral("post 2;"), QStringLiteral("post 3;")};

    const AuthoringProject project = DiscAuthoringProject(plan, DiscSettings{}, titles, "/discs/DVD", &menus);
    EXPECT_EQ(project.firstPlay, menus.firstPlay);
    EXPECT_EQ(project.dispatchMenu, 0); // the menu, not a dispatch menu, goes across title sets
    ASSERT_EQ(project.menus.size(), 1);
    ASSERT_EQ(project.titleSets.size(), 2);
    for (const AuthoredTitleSet& set : project.titleSets) {
        // Every title set gets exactly one menu, a root menu whose pre jumps back to the video
        // manager's menu.
        ASSERT_EQ(set.menus.size(), 1);
        EXPECT_EQ(set.menus[0].pre, menus.titleSetRoot.pre);
    }
    // The format of set 1 is rebuilt for its own 16:9 aspect rather than copied; the expected text
    // also differs in spacing from the input.
    EXPECT_EQ(project.titleSets[1].menuFormat, QStringList{"<video format=\"pal\" aspect=\"16:9\" />"});
    EXPECT_EQ(project.titleSets[0].titles[1].post, "post 3;");
    EXPECT_EQ(project.titleSets[1].titles[0].post, "post 2;");

    const QString xml = QString::fromUtf8(AuthoringXml(project));
    // The page's pre, vob and button text is written verbatim and in that order.
    EXPECT_TRUE(xml.contains("     <pre>if (g1 == 2) jump vmgm menu 2; button = g2;</pre>\n"
                             "     <vob file=\"/work/menu/menu-1.mpg\" pause=\"inf\"/>\n"
                             "     <button name=\"title1\">jump title 1;</button>\n"))
        << xml.toStdString();
    // Text in post is XML-escaped, so "&&" arrives as "&amp;&amp;".
    EXPECT_TRUE(xml.contains("<post>post 1 &amp;&amp; x;</post>")) << xml.toStdString();
    // One root pgc is written for each of the two title sets.
    EXPECT_EQ(xml.count("<pgc entry=\"root\">"), 2);
}
