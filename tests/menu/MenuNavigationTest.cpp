// The finished menu played through libdvdnav as a living-room player does: the disc starts in
// the menu, every button plays its own title and the title's end brings back its page with its
// button highlighted, also when the remote's title or chapter key started it, MENU and TOP MENU
// return, Play all plays the list and comes back. The discs are authored by the program's own
// project and writer; discs wired wrongly on purpose must fail the same walk.

#include "DvdPlayer.h"
#include "MenuDiscCheck.h"
#include "MenuTestDisc.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList titleStreams(const QString& folder, const QStringList& aspects)
{
    QStringList streams;
    for (int i = 0; i < aspects.size(); ++i)
        streams << MakeDvdStream(QDir(folder).filePath(QStringLiteral("clip%1.mpg").arg(i + 1)), aspects[i]);
    return streams;
}

QString lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n'));
}

// Every title of the project in two chapters, the second at the start of its second VOBU.
void twoChaptersEach(AuthoringProject& project)
{
    for (AuthoredTitleSet& set : project.titleSets) {
        for (AuthoredPgc& title : set.titles)
            title.vobs[0].replace("chapters=\"00:00:00.00\"", "chapters=\"00:00:00.00,00:00:00.60\"");
    }
}

} // namespace

TEST(MenuNavigationTest, AThreeTitleDiscPlaysAsAViewerExpects)
{
    QTemporaryDir work;
    const QStringList streams = titleStreams(work.path(), {"4:3", "4:3", "4:3"});
    const MenuTestDisc disc = MakeMenuTestDisc(work.path(), streams, {{DvdAspect::Standard4x3, {0, 1, 2}}},
                                               TvStandard::Pal, DvdAspect::Standard4x3);
    ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
    EXPECT_EQ(lines(MenuNavigationFailures(disc.dvdFolder, disc.layout, disc.discTitles)), "");

    // The same walk step by step, as the issue tells it.
    DvdPlayer player(disc.dvdFolder);
    ASSERT_TRUE(player.runUntilWaiting()) << player.error().toStdString();
    EXPECT_EQ(player.domain(), DvdPlayer::Domain::VideoManagerMenu);
    EXPECT_EQ(player.menu(), 1);
    EXPECT_EQ(player.buttons().size(), 4);
    EXPECT_EQ(player.highlightedButton(), 1);
    ASSERT_TRUE(player.activate(2));
    ASSERT_TRUE(player.runUntilWaiting());
    EXPECT_EQ(player.titlesPlayed(), QList<int>({2}));
    EXPECT_EQ(player.highlightedButton(), 2);
    player.clearTitlesPlayed();
    ASSERT_TRUE(player.activate(4));
    ASSERT_TRUE(player.runUntilWaiting());
    EXPECT_EQ(player.titlesPlayed(), QList<int>({1, 2, 3}));
    EXPECT_EQ(player.menu(), 1);
    EXPECT_EQ(player.highlightedButton(), 4);
}

TEST(MenuNavigationTest, TenTitlesInTwoTitleSetsOnTwoWidescreenPages)
{
    QTemporaryDir work;
    const QStringList aspects = {"4:3", "16:9", "4:3", "16:9", "4:3", "16:9", "4:3", "16:9", "4:3", "16:9"};
    const QStringList streams = titleStreams(work.path(), aspects);
    const MenuTestDisc disc =
        MakeMenuTestDisc(work.path(), streams,
                         {{DvdAspect::Standard4x3, {0, 2, 4, 6, 8}}, {DvdAspect::Wide16x9, {1, 3, 5, 7, 9}}},
                         TvStandard::Pal, DvdAspect::Wide16x9);
    ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
    ASSERT_EQ(disc.layout.pages.size(), 2);
    EXPECT_EQ(disc.discTitles, QList<int>({1, 6, 2, 7, 3, 8, 4, 9, 5, 10}));
    EXPECT_EQ(lines(MenuNavigationFailures(disc.dvdFolder, disc.layout, disc.discTitles)), "");
}

TEST(MenuNavigationTest, AMiswiredDiscFailsTheWalk)
{
    struct Case {
        const char* what;
        std::function<void(AuthoringProject&)> tamper;
        const char* failure;
    };
    const Case cases[] = {
        {"a button to another title",
         [](AuthoringProject& p) { p.menus[0].buttons[1].replace("jump title 2;", "jump title 3;"); },
         "Button 2 of page 1 played titles 3; it should play title 2"},
        {"a title that ends the disc",
         [](AuthoringProject& p) { p.titleSets[0].titles[0].post.clear(); },
         "After title 1: expected menu page 1 with button 1 highlighted, found stopped"},
        {"a title whose end highlights another button",
         [](AuthoringProject& p) { p.titleSets[0].titles[1].post.replace("g2 = 2048;", "g2 = 1024;"); },
         "After title 2: expected menu page 1 with button 2 highlighted, found video manager menu 1 (title 0) with "
         "button 1 highlighted"},
        {"Play all that stops after the first title",
         [](AuthoringProject& p) { p.titleSets[0].titles[0].post = "call vmgm menu 1;"; },
         "Play all played titles 1; it should play 1, 2, 3"},
    };
    QTemporaryDir clips;
    const QStringList streams = titleStreams(clips.path(), {"4:3", "4:3", "4:3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir work;
        const MenuTestDisc disc = MakeMenuTestDisc(work.path(), streams, {{DvdAspect::Standard4x3, {0, 1, 2}}},
                                                   TvStandard::Pal, DvdAspect::Standard4x3, c.tamper);
        ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
        const QStringList failures = MenuNavigationFailures(disc.dvdFolder, disc.layout, disc.discTitles);
        ASSERT_FALSE(failures.isEmpty());
        EXPECT_TRUE(failures.constFirst().startsWith(c.failure)) << lines(failures).toStdString();
    }
}

TEST(MenuNavigationTest, WithoutATitleSetRootMenuTheMenuKeyFails)
{
    QTemporaryDir work;
    const QStringList streams = titleStreams(work.path(), {"4:3", "4:3"});
    const MenuTestDisc disc = MakeMenuTestDisc(work.path(), streams, {{DvdAspect::Standard4x3, {0, 1}}}, TvStandard::Pal,
                                               DvdAspect::Standard4x3,
                                               [](AuthoringProject& p) {
                                                   for (AuthoredTitleSet& set : p.titleSets) {
                                                       set.menuFormat.clear();
                                                       set.menus.clear();
                                                   }
                                               });
    ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
    const QStringList failures = MenuNavigationFailures(disc.dvdFolder, disc.layout, disc.discTitles);
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures.constFirst().startsWith("MENU during title 1")) << lines(failures).toStdString();
}

TEST(MenuNavigationTest, TitlesStartedByTheRemotesKeysComeBackToTheirOwnButtons)
{
    QTemporaryDir work;
    const QStringList aspects = {"4:3", "16:9", "4:3", "16:9", "4:3", "16:9", "4:3", "16:9", "4:3", "16:9"};
    const MenuTestDisc disc =
        MakeMenuTestDisc(work.path(), titleStreams(work.path(), aspects),
                         {{DvdAspect::Standard4x3, {0, 2, 4, 6, 8}}, {DvdAspect::Wide16x9, {1, 3, 5, 7, 9}}},
                         TvStandard::Pal, DvdAspect::Wide16x9, twoChaptersEach);
    ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
    DvdPlayer player(disc.dvdFolder);
    ASSERT_TRUE(player.runUntilWaiting()) << player.error().toStdString();
    ASSERT_EQ(player.highlightedButton(), 1);

    // From the first page, the title key 10 (the list's 10th, button 2 of page 2): its end shows
    // page 2 with that button lit, although nothing on page 2 was pressed.
    ASSERT_TRUE(player.playTitle(10)) << player.error().toStdString();
    ASSERT_TRUE(player.runUntilWaiting()) << player.error().toStdString();
    EXPECT_EQ(player.titlesPlayed(), QList<int>({10}));
    EXPECT_EQ(player.domain(), DvdPlayer::Domain::VideoManagerMenu);
    EXPECT_EQ(player.menu(), 2);
    EXPECT_EQ(player.highlightedButton(), 2);

    // From there, the second chapter of title 6 (the list's 2nd, page 1): back to page 1, button 2.
    player.clearTitlesPlayed();
    ASSERT_TRUE(player.playChapter(6, 2)) << player.error().toStdString();
    ASSERT_TRUE(player.runUntilWaiting()) << player.error().toStdString();
    EXPECT_EQ(player.titlesPlayed(), QList<int>({6}));
    EXPECT_EQ(player.menu(), 1);
    EXPECT_EQ(player.highlightedButton(), 2);

    // The title key while a title plays: the one picked comes back to its own button.
    player.clearTitlesPlayed();
    ASSERT_TRUE(player.activate(1));
    ASSERT_TRUE(player.runUntilTitlePlays()) << player.error().toStdString();
    ASSERT_TRUE(player.playTitle(5)) << player.error().toStdString();
    ASSERT_TRUE(player.runUntilWaiting()) << player.error().toStdString();
    EXPECT_EQ(player.titlesPlayed(), QList<int>({1, 5}));
    EXPECT_EQ(player.menu(), 2);
    EXPECT_EQ(player.highlightedButton(), 1);
}
