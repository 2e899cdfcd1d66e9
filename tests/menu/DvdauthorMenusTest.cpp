// The menu's wiring as dvdauthor reads it: the commands of each page, button and title's start and
// end, the title numbers checked against the disc, and the menu written by the disc's authoring
// project well formed and escaped.

#include "menu/DvdauthorMenus.h"

#include "QtPrinting.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Names the titles "Clip 1" to "Clip N" and lays them out for PAL, so every test here gets the
// same page split; zero titles gives an empty list, which the layout itself refuses.
MenuLayout layOut(int titles, DvdAspect aspect = DvdAspect::Standard4x3)
{
    QStringList names;
    for (int i = 1; i <= titles; ++i)
        names << QStringLiteral("Clip %1").arg(i);
    return LayOutMenu({names, TvStandard::Pal, aspect});
}

// Disc titles 1 to n in the menu's order, the case where list position and disc title number
// agree.
QList<int> oneToN(int n)
{
    QList<int> list;
    for (int i = 1; i <= n; ++i)
        list << i;
    return list;
}

// Gives each page one video named after its page number, e.g. "/work/menu-2.mpg" for page 2.
// Standard and aspect are copied from the layout so that only the disc titles, page count and
// first menu number can disagree with it.
MenuWiring wiring(const MenuLayout& layout, const QList<int>& discTitles, int firstMenu = 1)
{
    MenuWiring w;
    w.discTitles = discTitles;
    for (const MenuPage& page : layout.pages)
        w.pageVideos << QStringLiteral("/work/menu-%1.mpg").arg(page.number);
    w.firstMenu = firstMenu;
    w.standard = layout.standard;
    w.aspect = layout.aspect;
    return w;
}

// Reads the whole document token by token; any parse error, such as an unescaped ampersand, leaves
// hasError set.
bool wellFormed(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Every command of the menu, as one text.
QString allCommands(const AuthoredMenus& menus)
{
    // Title set root, titles' pre and post, page pres and button bodies go into one string, so a
    // search over it sees every jump and every menu number the disc can take.
    QString all = menus.firstPlay + menus.titleSetRoot.pre + menus.titlePre.join(' ') + menus.titlePost.join(' ');
    for (const AuthoredPgc& page : menus.pages)
        all += page.pre + page.buttons.join(' ');
    return all;
}

} // namespace

TEST(DvdauthorMenusTest, AOnePageMenuOfThreeTitles)
{
    const MenuLayout layout = layOut(3);
    const WiredMenus wired = WireDiscMenus(layout, wiring(layout, {1, 2, 3}));
    ASSERT_FALSE(wired.failed()) << wired.error.toStdString();
    const AuthoredMenus& menus = wired.menus;
    // g1 starts at page 1 and g2 at 1024, which highlights button 1 (button number times 1024, as
    // the start-and-end test checks). g3 and g4, the Play all registers, start cleared, and the
    // disc jumps to the menu number of the first page.
    EXPECT_EQ(menus.firstPlay, "g1 = 1; g2 = 1024; g3 = 0; g4 = 0; jump vmgm menu 1;");
    ASSERT_EQ(menus.pages.size(), 1);
    const AuthoredPgc& page = menus.pages[0];
    // Only the first page carries the title entry; the second test expects no attributes on page
    // 2.
    EXPECT_EQ(page.attributes, " entry=\"title\"");
    // The pre first finishes a Play all step: g3 holds the disc title a title's end asked for
    // next, and it is cleared before the jump so that a later visit to the page plays nothing.
    // Title 1 gets no branch because only the playall button starts it. Only then does button = g2
    // light the remembered button.
    EXPECT_EQ(page.pre, "if (g3 == 2) { g3 = 0; jump title 2; } "
                        "if (g3 == 3) { g3 = 0; jump title 3; } button = g2;");
    EXPECT_EQ(page.vobs, QStringList{"<vob file=\"/work/menu-1.mpg\" pause=\"inf\"/>"});
    EXPECT_TRUE(page.post.isEmpty());
    // A title button clears g4 so its title plays alone; playall sets g4 to 1, the disc title the
    // first list entry must be for Play all to go on.
    EXPECT_EQ(page.buttons, QStringList({
                                "<button name=\"title1\">g4 = 0; jump title 1;</button>",
                                "<button name=\"title2\">g4 = 0; jump title 2;</button>",
                                "<button name=\"title3\">g4 = 0; jump title 3;</button>",
                                "<button name=\"playall\">g4 = 1; jump title 1;</button>",
                            }));
    // A title names its page and button itself, however it was started; Play all goes on only
    // with the title it expects.
    EXPECT_EQ(menus.titlePre, QStringList({
                                  "g1 = 1; g2 = 1024; if (g4 != 1) g4 = 0;",
                                  "g1 = 1; g2 = 2048; if (g4 != 2) g4 = 0;",
                                  "g1 = 1; g2 = 3072; if (g4 != 3) g4 = 0;",
                              }));
    // At a title's end g4 equal to its own disc title means Play all is running: g4 and g3 get the
    // next disc title and g1 its page. The last title instead clears g4 and sets g2 = 4096, button
    // 4, Play all. The call always goes to the first page's menu, whose pre forwards to page g1.
    EXPECT_EQ(menus.titlePost, QStringList({
                                   "g1 = 1; g2 = 1024; if (g4 == 1) { g4 = 2; g3 = 2; g1 = 1; } call vmgm menu 1;",
                                   "g1 = 1; g2 = 2048; if (g4 == 2) { g4 = 3; g3 = 3; g1 = 1; } call vmgm menu 1;",
                                   "g1 = 1; g2 = 3072; if (g4 == 3) { g4 = 0; g1 = 1; g2 = 4096; } call vmgm menu 1;",
                               }));
    // The title set's root menu plays nothing of its own: it cancels Play all and goes back to the
    // first page.
    EXPECT_EQ(menus.titleSetRoot.attributes, " entry=\"root\"");
    EXPECT_EQ(menus.titleSetRoot.pre, "g4 = 0; jump vmgm menu 1;");
    EXPECT_TRUE(menus.titleSetRoot.vobs.isEmpty());
    // PAL 4:3 from the layout, with ac3 audio for the menu.
    EXPECT_EQ(menus.menuFormat, QStringList({"<video format=\"pal\" aspect=\"4:3\"/>", "<audio format=\"ac3\"/>"}));
}

TEST(DvdauthorMenusTest, PagesTurnAndTitlesOfInterleavedTitleSetsKeepTheirNumbers)
{
    // Title sets 4:3, 16:9, 4:3 ...: the list's titles 1, 3, 5, 7, 9 are the disc's 1 to 5.
    const QList<int> discTitles = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10};
    const MenuLayout layout = layOut(10);
    // firstMenu 2 makes page 1 video manager menu 2 and page 2 menu 3.
    const WiredMenus wired = WireDiscMenus(layout, wiring(layout, discTitles, 2));
    ASSERT_FALSE(wired.failed()) << wired.error.toStdString();
    const AuthoredMenus& menus = wired.menus;
    ASSERT_EQ(menus.pages.size(), 2);
    EXPECT_EQ(menus.firstPlay, "g1 = 1; g2 = 1024; g3 = 0; g4 = 0; jump vmgm menu 2;");
    // Page 1's pre forwards to menu 3 when g1 names page 2, before any Play all jump. Disc title 6
    // is the list's 2nd entry.
    EXPECT_TRUE(menus.pages[0].pre.startsWith("if (g1 == 2) jump vmgm menu 3; if (g3 == 6) { g3 = 0; jump title 6; }"))
        << menus.pages[0].pre.toStdString();
    // Page 2 forwards back to menu 2 when g1 names page 1, and continues Play all only into the
    // disc titles on it: 5 (entry 8) and 10 (entry 9).
    EXPECT_EQ(menus.pages[1].pre, "if (g1 == 1) jump vmgm menu 2; if (g3 == 5) { g3 = 0; jump title 5; } "
                                  "if (g3 == 10) { g3 = 0; jump title 10; } button = g2;");
    EXPECT_EQ(menus.pages[1].attributes, "");
    // The list's second button jumps to disc title 6, the title's number on the disc, not its
    // place in the list.
    EXPECT_EQ(menus.pages[0].buttons[1], "<button name=\"title2\">g4 = 0; jump title 6;</button>");
    // Next turns the page with g1 = 2 and lights the first button there (1024).
    EXPECT_EQ(menus.pages[0].buttons.constLast(), "<button name=\"next\">g1 = 2; g2 = 1024; jump vmgm menu 3;</button>");
    EXPECT_EQ(menus.pages[1].buttons, QStringList({
                                          "<button name=\"title9\">g4 = 0; jump title 5;</button>",
                                          "<button name=\"title10\">g4 = 0; jump title 10;</button>",
                                          "<button name=\"previous\">g1 = 1; g2 = 1024; jump vmgm menu 2;</button>",
                                          "<button name=\"playall\">g4 = 1; jump title 1;</button>",
                                      }));
    // Play all follows the list: after the 8th title (the disc's 9) comes the 9th (the disc's 5) on page 2;
    // after the last, page 1 with its Play all (button 9) highlighted.
    EXPECT_EQ(menus.titlePost[7], "g1 = 1; g2 = 8192; if (g4 == 9) { g4 = 5; g3 = 5; g1 = 2; } call vmgm menu 2;");
    // Entry 9 (disc title 10) is page 2, button 2, so 2048. As the last entry it sends the viewer
    // to page 1 with g2 = 9216, button 9: eight titles, then Play all.
    EXPECT_EQ(menus.titlePost[9], "g1 = 2; g2 = 2048; if (g4 == 10) { g4 = 0; g1 = 1; g2 = 9216; } call vmgm menu 2;");
    EXPECT_EQ(menus.titlePre[9], "g1 = 2; g2 = 2048; if (g4 != 10) g4 = 0;");
    // The root menu returns to the first page, here menu 2, not menu 1.
    EXPECT_EQ(menus.titleSetRoot.pre, "g4 = 0; jump vmgm menu 2;");
}

TEST(DvdauthorMenusTest, EveryTitleNamesItsOwnPageAndButtonAtItsStartAndEnd)
{
    for (const int titles : {1, 2, 9, 17, 99}) {
        SCOPED_TRACE(titles);
        const MenuLayout layout = layOut(titles);
        const WiredMenus wired = WireDiscMenus(layout, wiring(layout, oneToN(titles)));
        ASSERT_FALSE(wired.failed());
        ASSERT_EQ(wired.menus.titlePre.size(), titles);
        ASSERT_EQ(wired.menus.titlePost.size(), titles);
        for (int entry = 0; entry < titles; ++entry) {
            // Each title's home: its page in g1 and its button number times 1024 in g2.
            const QString home = QStringLiteral("g1 = %1; g2 = %2; ")
                                     .arg(layout.pageOfEntry(entry))
                                     .arg(layout.buttonOfEntry(entry) * 1024);
            // A space is appended because a lone title's pre has no Play all part after its home
            // and so ends without one.
            EXPECT_TRUE((wired.menus.titlePre[entry] + ' ').startsWith(home))
                << wired.menus.titlePre[entry].toStdString();
            EXPECT_TRUE(wired.menus.titlePost[entry].startsWith(home)) << wired.menus.titlePost[entry].toStdString();
            // Only the Play all part may change them afterwards, and the pre has none to follow.
            EXPECT_EQ(wired.menus.titlePre[entry].count("g1 ="), 1);
            // At most two: the home and the page of the next Play all entry.
            EXPECT_LE(wired.menus.titlePost[entry].count("g1 ="), 2);
            // With no jump in the pre, a title always plays once started.
            EXPECT_FALSE(wired.menus.titlePre[entry].contains("jump"));
        }
    }
}

TEST(DvdauthorMenusTest, EveryJumpGoesToATitleTheDiscHasAndNoneNamesAChapter)
{
    for (const int titles : {1, 2, 9, 17, 99}) {
        const MenuLayout layout = layOut(titles);
        const WiredMenus wired = WireDiscMenus(layout, wiring(layout, oneToN(titles)));
        ASSERT_FALSE(wired.failed());
        const QString all = allCommands(wired.menus);
        EXPECT_FALSE(all.contains("chapter"));
        const QRegularExpression jump(QStringLiteral("jump title (\\d+)"));
        int jumps = 0;
        // Each match counts one jump, and each must name an existing disc title; there is at least
        // one per title button.
        for (auto it = jump.globalMatch(all); it.hasNext(); ++jumps) {
            const int title = it.next().captured(1).toInt();
            EXPECT_GE(title, 1);
            EXPECT_LE(title, titles);
        }
        EXPECT_GE(jumps, titles);
        const QRegularExpression menu(QStringLiteral("menu (\\d+)"));
        // With firstMenu 1 the pages are menus 1 to N, so no menu number may exceed the page
        // count.
        for (auto it = menu.globalMatch(all); it.hasNext();)
            EXPECT_LE(it.next().captured(1).toInt(), layout.pages.size());
        // A single title has no Play all to go on with.
        EXPECT_EQ(all.contains("g4 = 1"), titles >= 2);
    }
}

TEST(DvdauthorMenusTest, AWiringThatDoesNotMatchTheDiscIsRefused)
{
    const MenuLayout layout = layOut(3);
    struct Case {
        QList<int> discTitles;
        int pages;
        int firstMenu;
        const char* error;
    };
    const Case cases[] = {
        {{1, 2}, 1, 1, "The menu has 3 titles but the disc 2"},
        {{1, 2, 4}, 1, 1, "The menu would play title 4, which the disc of 3 titles does not have once"},
        {{1, 2, 2}, 1, 1, "The menu would play title 2, which the disc of 3 titles does not have once"},
        {{0, 1, 2}, 1, 1, "The menu would play title 0, which the disc of 3 titles does not have once"},
        {{1, 2, 3}, 2, 1, "The menu has 1 pages but 2 page videos"},
        {{1, 2, 3}, 1, 0, "The menu's first page needs a menu number from 1"},
    };
    for (const Case& c : cases) {
        MenuWiring w = wiring(layout, c.discTitles, c.firstMenu);
        // Pads the page videos up to the case's count, so only the page-count case differs from
        // the layout.
        while (w.pageVideos.size() < c.pages)
            w.pageVideos << "/work/extra.mpg";
        const WiredMenus wired = WireDiscMenus(layout, w);
        EXPECT_EQ(wired.error, c.error);
        // A refused wiring returns an error and no partial menu.
        EXPECT_TRUE(wired.menus.pages.isEmpty());
        EXPECT_TRUE(wired.menus.titlePre.isEmpty());
        EXPECT_TRUE(wired.menus.titlePost.isEmpty());
    }
    // Zero titles are refused with the layout's own wording, before any disc title is checked.
    const MenuLayout refused = layOut(0);
    EXPECT_EQ(WireDiscMenus(refused, wiring(refused, {})).error, "A menu needs at least one title");
}

TEST(DvdauthorMenusTest, A169MenuAsTheDiscsAuthoringProjectWritesIt)
{
    const MenuLayout layout = layOut(3, DvdAspect::Wide16x9);
    MenuWiring w = wiring(layout, {1, 2, 3});
    // A path with an ampersand and double quotes checks that the writer escapes attribute values.
    w.pageVideos = {"/work/Tom & \"Jerry\"/menu-1.mpg"};
    const WiredMenus wired = WireDiscMenus(layout, w);
    ASSERT_FALSE(wired.failed());

    DiscPlan plan;
    plan.titleSets = {{DvdAspect::Standard4x3, 2, {0, 1, 2}, {}}};
    QList<AuthoredTitle> titles;
    for (int i = 1; i <= 3; ++i)
        titles << AuthoredTitle{QStringLiteral("/work/t%1.mpg").arg(i), 60'000};
    // Gives title 2 a shown subpicture, so its pre must carry a subtitle command after the title's
    // own commands.
    titles[1].shownSubpicture = 0;
    const QByteArray bytes =
        AuthoringXml(DiscAuthoringProject(plan, DiscSettings{}, titles, "/discs/DVD", &wired.menus));
    EXPECT_TRUE(wellFormed(bytes)) << bytes.toStdString();
    const QString xml = QString::fromUtf8(bytes);
    // Everything before the first closing vmgm tag, so the checks below see only the video
    // manager's menus.
    const QString vmgm = xml.section(QStringLiteral("</vmgm>"), 0, 0);
    EXPECT_TRUE(vmgm.contains("<video format=\"pal\" aspect=\"16:9\" widescreen=\"nopanscan\"/>"));
    EXPECT_TRUE(vmgm.contains("<stream id=\"0\" mode=\"widescreen\"/>"));
    EXPECT_TRUE(vmgm.contains("<stream id=\"1\" mode=\"letterbox\"/>"));
    EXPECT_TRUE(vmgm.contains("<vob file=\"/work/Tom &amp; &quot;Jerry&quot;/menu-1.mpg\" pause=\"inf\"/>"));
    EXPECT_TRUE(vmgm.contains("<fpc>g1 = 1; g2 = 1024; g3 = 0; g4 = 0; jump vmgm menu 1;</fpc>"));
    // No <post>: a page stands still until a button is pressed.
    EXPECT_FALSE(vmgm.contains("<post>"));

    // The title set keeps its own 4:3 format while the video manager menu is 16:9, and its root
    // pgc holds only the return to the first page.
    EXPECT_TRUE(xml.contains(" <titleset>\n"
                             "  <menus>\n"
                             "   <video format=\"pal\" aspect=\"4:3\" />\n"
                             "   <pgc entry=\"root\">\n"
                             "     <pre>g4 = 0; jump vmgm menu 1;</pre>\n"
                             "   </pgc>\n"
                             "  </menus>\n"))
        << xml.toStdString();
    // A title's own commands come before the subtitle it shows.
    EXPECT_TRUE(xml.contains("<pre>g1 = 1; g2 = 2048; if (g4 != 2) g4 = 0; subtitle = 64;</pre>")) << xml.toStdString();
    // The last title's end: Play all cleared, page 1 with button 4 lit.
    EXPECT_TRUE(
        xml.contains("<post>g1 = 1; g2 = 3072; if (g4 == 3) { g4 = 0; g1 = 1; g2 = 4096; } call vmgm menu 1;</post>"))
        << xml.toStdString();
}
