// The disc window's check panel and "Play the disc": a check's result as a tree with each fault
// on the item it concerns, "Check a disc..." on discs made here, and the desktop's DVD player
// found and started (through the fake starter) with the arguments that play a DVD.

#include "DiscWindowHarness.h"
#include "MenuTestDisc.h"
#include "ScopedVariable.h"
#include "TestFiles.h"
#include "XdgTestTree.h"

#include "check/DiscFaults.h"
#include "windows/DiscCheckTree.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Reads the check panel through object names: the tree, its summary label and the bottom tabs.
struct DiscCheckPanel : DiscWindowTestBase {
    DiscCheckTree* tree() const { return find<DiscCheckTree>("checkTree"); }
    QString summary() const { return find<QLabel>("checkSummaryLabel")->text(); }
    QStringList faultsOn(const QString& place) const
    {
        QTreeWidgetItem* item = tree()->placeItem(place);
        // A missing item gives a list that is not empty, so a check for "no faults here" fails
        // instead of passing on an item that does not exist.
        return item ? item->data(0, DiscCheckTree::kFaultsRole).toStringList() : QStringList{"no such item"};
    }
    // Every item that carries a fault mark, by place.
    QStringList markedPlaces() const
    {
        QStringList places;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            if (!(*it)->data(0, DiscCheckTree::kFaultsRole).toStringList().isEmpty())
                places << (*it)->data(0, DiscCheckTree::kPlaceRole).toString();
        }
        return places;
    }
    bool checkTabShown() const
    {
        auto* tabs = find<QTabWidget>("bottomTabs");
        return tabs->currentWidget() == find<QWidget>("checkPanel");
    }
};

// titles are the titles played before the menu is reached: AtMenu(1, 1, {1}) is shown as "title 1,
// then menu page 1 with button 1 lit".
Landing AtMenu(int page, int button, QList<int> titles = {})
{
    Landing landing;
    landing.kind = LandingKind::Menu;
    landing.page = page;
    landing.button = button;
    landing.titles = std::move(titles);
    return landing;
}

const QList<SubpictureColour> kShown = {{235, 128, 128, 15}, {16, 128, 128, 0}};
// Differs from kShown only in the last value of its first entry, 0 instead of 15; as a button's
// highlight it gives the fault that the highlight cannot be seen.
const QList<SubpictureColour> kHidden = {{235, 128, 128, 0}, {16, 128, 128, 0}};

// Every button is in colour group 1 and uses kShown when selected; only the highlight varies.
CheckedButton Button(int number, Landing press, const QList<SubpictureColour>& highlight = kShown)
{
    CheckedButton button;
    button.number = number;
    button.colourGroup = 1;
    button.highlight = highlight;
    button.select = kShown;
    button.press = std::move(press);
    return button;
}

// Every title is in title set 1 with two chapters, sound en (ac3) and subtitles de; end is where
// its title key leads, and MENU and TOP MENU lead to page 1 button 1.
PlayedTitle Title(int number, double seconds, Landing end)
{
    PlayedTitle title;
    title.title = number;
    title.titleSet = 1;
    title.seconds = seconds;
    title.chapters = 2;
    title.audio = {{"en", "ac3"}};
    title.subtitles = {{"de", ""}};
    title.titleKey = std::move(end);
    title.menuKey = AtMenu(1, 1);
    title.topMenuKey = AtMenu(1, 1);
    return title;
}

// A page of two buttons: the first plays title 1 and comes back; the second plays title 2 again
// and again, and nobody sees it lit. Title 3 is on the disc but nothing leads to it.
DiscNavigation FaultyNavigation(const QString& disc)
{
    DiscNavigation navigation;
    navigation.disc = disc;
    navigation.firstPlay = AtMenu(1, 1);
    CheckedPage page;
    page.page = 1;
    page.programChain = 1;
    page.reached = true;
    Landing loop;
    loop.kind = LandingKind::Loop;
    // A loop landing lists the titles it keeps playing; its detail ends the fault sentence after
    // the colon.
    loop.titles = {2, 2, 2};
    loop.detail = QStringLiteral("title 2 plays again and again");
    page.buttons = {Button(1, AtMenu(1, 1, {1})), Button(2, loop, kHidden)};
    navigation.menus = {page};
    // Title 1 lasts 61.5 s, shown in the tree as 0:01:01.5.
    navigation.titles = {Title(1, 61.5, AtMenu(1, 1, {1})), Title(2, 2.0, loop), Title(3, 3.0, AtMenu(1, 1, {3}))};
    return navigation;
}

} // namespace

TEST_F(DiscCheckPanel, TheTreeShowsTheDiscAndMarksEachFaultOnItsItem)
{
    DiscCheckReport report;
    report.navigation = FaultyNavigation(work.path());
    // The faults as the check words them, with a plan the disc differs from.
    DiscCheckPlan plan;
    // The plan gives title 1 sound in en and fr while the disc has only en, and lists two titles
    // against the disc's three: these give the french and count faults.
    plan.titles = {{1, "Beach", 61.5, {"en", "fr"}, {}, 1, 1}, {2, "Harbour", 2.0, {}, {}, 1, 2}};
    report.faults = DiscFaults(report.navigation, plan);
    const QString loop = "Button 2 of menu page 1 never comes to rest: title 2 plays again and again";
    const QString hidden = "Button 2 of menu page 1: its highlight cannot be seen (fully transparent)";
    const QString unreached = "Title 3 is reached by no menu and not by the first play";
    const QString french = "Title 1 (\"Beach\") lacks its sound in fr";
    const QString count = "The disc has 3 titles; its plan has 2";
    // Asserted before the window is involved, so each check below rests on a sentence known to be
    // in the report.
    for (const QString& fault : {loop, hidden, unreached, french, count})
        ASSERT_TRUE(report.faults.contains(fault)) << report.faults.join('\n').toStdString();

    window->showCheckReport(report);

    // With faults the summary is only their count.
    EXPECT_EQ(summary(), QStringLiteral("%1 faults").arg(report.faults.size()));
    EXPECT_TRUE(checkTabShown());
    ASSERT_NE(tree(), nullptr);
    // Each fault on the item it concerns; one of the disc as a whole on the disc.
    EXPECT_TRUE(faultsOn("page 1 button 2").contains(loop));
    EXPECT_TRUE(faultsOn("page 1 button 2").contains(hidden));
    EXPECT_TRUE(faultsOn("title 3").contains(unreached));
    EXPECT_TRUE(faultsOn("title 1 sound").contains(french));
    EXPECT_TRUE(faultsOn("disc").contains(count));
    EXPECT_TRUE(faultsOn("page 1 button 1").isEmpty());
    EXPECT_TRUE(faultsOn("title 1").isEmpty());
    // Marked by an icon of their own, the same on every marked item.
    QTreeWidgetItem* marked = tree()->placeItem("page 1 button 2");
    // cacheKey tells whether two items show the same icon.
    const qint64 mark = marked->icon(0).cacheKey();
    EXPECT_FALSE(marked->icon(0).isNull());
    EXPECT_NE(tree()->placeItem("page 1 button 1")->icon(0).cacheKey(), mark);
    EXPECT_EQ(tree()->placeItem("title 3")->icon(0).cacheKey(), mark);
    EXPECT_TRUE(marked->toolTip(0).contains(hidden));
    // The parent of a marked item is expanded, so the mark can be seen without opening it.
    EXPECT_TRUE(marked->parent()->isExpanded());

    // The faults listed under their node, each marked too.
    QTreeWidgetItem* faults = tree()->placeItem("faults");
    ASSERT_NE(faults, nullptr);
    EXPECT_EQ(faults->text(0), QStringLiteral("Faults (%1)").arg(report.faults.size()));
    // One child per fault, in the report's order, with the sentence in column 1.
    ASSERT_EQ(faults->childCount(), report.faults.size());
    for (int i = 0; i < faults->childCount(); ++i) {
        EXPECT_EQ(faults->child(i)->text(1), report.faults[i]);
        EXPECT_EQ(faults->child(i)->icon(0).cacheKey(), mark);
    }

    // The navigation: where the first play and each button go, each title's facts and end.
    EXPECT_EQ(tree()->placeItem("first play")->text(1), "menu page 1 with button 1 lit");
    // The page is described with its owner, its program chain and its button count.
    EXPECT_EQ(tree()->placeItem("page 1")->text(1), "video manager, program chain 1, 2 buttons");
    EXPECT_EQ(tree()->placeItem("page 1 button 1")->text(1), "title 1, then menu page 1 with button 1 lit");
    EXPECT_EQ(tree()->placeItem("titles")->text(0), "Titles (3)");
    EXPECT_EQ(tree()->placeItem("title 1")->text(1), "0:01:01.5, 2 chapters, sound en (ac3), subtitles de");
    EXPECT_EQ(tree()->placeItem("title 1 length")->text(1), "0:01:01.5");
    EXPECT_EQ(tree()->placeItem("title 1 chapters")->text(1), "2");
    EXPECT_EQ(tree()->placeItem("title 1 sound")->text(1), "en (ac3)");
    EXPECT_EQ(tree()->placeItem("title 1 subtitles")->text(1), "de");
    EXPECT_EQ(tree()->placeItem("title 1 end")->text(1), "title 1, then menu page 1 with button 1 lit");
    EXPECT_EQ(tree()->placeItem("title 2 menu")->text(1), "menu page 1 with button 1 lit");
    // A checked disc that could be read can be played.
    EXPECT_EQ(window->playableDisc(), work.path());
    EXPECT_TRUE(find<QPushButton>("playDiscButton")->isEnabled());
}

// Each kind of sentence the check writes marks its own item.
TEST(DiscCheckTreeFaults, EachFaultSentenceNamesItsPlace)
{
    // One sentence can name two places, the title and the button that started it; sentences about
    // the whole disc or an unreadable folder name none, and in the tree such a fault sits on the
    // disc item.
    const struct {
        QString fault;
        QStringList places;
    } cases[] = {
        {"Button 3 of menu page 2 makes the player abort: it goes to something the disc lacks (x)", {"page 2 button 3"}},
        {"Menu page 4 waits with no button to press (reached by the first play): the viewer is stuck", {"page 4"}},
        {"MENU during title 5 goes to something the disc lacks (x)", {"title 5 menu"}},
        {"TOP MENU during title 5 never comes to rest: x", {"title 5 top menu"}},
        {"The first play shows nothing: the disc stops at once", {"first play"}},
        {"Title 2, started by its title key, never comes to rest: x", {"title 2 end"}},
        {"Title 2 (\"Harbour\"), started by its title key, ends in the disc stops, not on button 2 of menu page 1 lit",
         {"title 2 end"}},
        {"Title 2 (\"Harbour\"), started by button 2 of menu page 1, ends in the disc stops, not on its own page and "
         "button",
         {"title 2", "page 1 button 2"}},
        {"Title 2 (\"Harbour\") lasts 1.0 s on the disc; its encode lasts 9.0 s", {"title 2 length"}},
        {"Title 2 (\"Harbour\") lacks its subtitles in de", {"title 2 subtitles"}},
        {"Play all (button 1 of menu page 1) plays titles 1; the plan's order is 1, 2", {"page 1 button 1"}},
        {"The disc has 3 titles; its plan has 2", {}},
        {"/tmp/x holds no DVD-Video: its VIDEO_TS.IFO cannot be read", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultPlaces(c.fault), c.places) << c.fault.toStdString();
}

TEST_F(DiscCheckPanel, ADiscThatPlaysAsPlannedSaysSoAndMarksNothing)
{
    DiscCheckReport report;
    report.navigation = FaultyNavigation(work.path());
    // One button and one title that both come back to the page: without a plan, DiscFaults finds
    // nothing.
    report.navigation.menus[0].buttons = {Button(1, AtMenu(1, 1, {1}))};
    report.navigation.titles = {Title(1, 1.0, AtMenu(1, 1, {1}))};
    ASSERT_TRUE(DiscFaults(report.navigation).isEmpty()) << DiscFaults(report.navigation).join('\n').toStdString();

    window->showCheckReport(report);
    EXPECT_EQ(summary(), "The disc plays as planned");
    EXPECT_EQ(markedPlaces(), QStringList());
    EXPECT_EQ(tree()->placeItem("faults")->text(0), "Faults (0)");
    // With no faults the node still exists and says "none".
    EXPECT_EQ(tree()->placeItem("faults")->text(1), "none");
}

// A good disc made here as a run makes one (a menu, two titles), picked by its VIDEO_TS.IFO.
TEST_F(DiscCheckPanel, CheckADiscOnAGoodDiscShowsNoFault)
{
    const QStringList streams = {MakeDvdStream(path("one.mpg")), MakeDvdStream(path("two.mpg"))};
    const MenuTestDisc disc =
        MakeMenuTestDisc(path("made"), streams, {{DvdAspect::Standard4x3, {0, 1}}}, TvStandard::Pal, DvdAspect::Standard4x3);
    ASSERT_TRUE(disc.failure.isEmpty()) << disc.failure.toStdString();
    // Cleaned, so that it compares equal to the folder the tree and playableDisc give back.
    const QString folder = QDir::cleanPath(disc.dvdFolder);
    auto* checkButton = find<QWidget>("checkDiscButton");
    ASSERT_NE(checkButton, nullptr);
    // Nothing is playable before a check has read a disc.
    EXPECT_FALSE(find<QPushButton>("playDiscButton")->isEnabled());

    // Stopped at once, nothing is reported later.
    dialogs.filesToOpen << folder + "/VIDEO_TS/VIDEO_TS.IFO";
    QTest::mouseClick(checkButton, Qt::LeftButton);
    ASSERT_TRUE(window->isChecking()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.openFilters.last(), kDiscToCheckFilter);
    // The action stays disabled while a check runs, so no second check can start.
    EXPECT_FALSE(find<QAction>("checkDiscAction")->isEnabled());
    QTest::mouseClick(find<QPushButton>("stopCheckButton"), Qt::LeftButton);
    EXPECT_FALSE(window->isChecking());
    EXPECT_EQ(summary(), "The check was stopped.");
    // After a wait the summary is unchanged: the stopped check reports nothing late.
    QTest::qWait(300);
    EXPECT_EQ(summary(), "The check was stopped.");

    // filesToOpen was used up by the first check, so the disc is given again.
    dialogs.filesToOpen << folder + "/VIDEO_TS/VIDEO_TS.IFO";
    find<QAction>("checkDiscAction")->trigger();
    ASSERT_TRUE(window->isChecking());
    // The check runs in the background: the window goes on answering meanwhile.
    EXPECT_TRUE(find<QPushButton>("stopCheckButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("makeDiscButton")->isEnabled());
    // Up to two minutes for the check of a real disc.
    ASSERT_TRUE(WaitUntil([&] { return !window->isChecking(); }, 120000)) << summary().toStdString();

    EXPECT_EQ(summary(), "The disc plays as planned");
    EXPECT_EQ(markedPlaces(), QStringList());
    EXPECT_EQ(tree()->placeItem("disc")->text(1), folder);
    EXPECT_EQ(tree()->placeItem("titles")->text(0), "Titles (2)");
    ASSERT_NE(tree()->placeItem("page 1 button 1"), nullptr);
    EXPECT_NE(tree()->placeItem("title 2 end"), nullptr);
    EXPECT_TRUE(checkTabShown());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(window->playableDisc(), folder);
    EXPECT_TRUE(find<QPushButton>("playDiscButton")->isEnabled());
    EXPECT_TRUE(find<QAction>("checkDiscAction")->isEnabled());
}

TEST_F(DiscCheckPanel, CheckADiscOnAFolderThatIsNoDvdShowsTheError)
{
    const QString folder = path("not a disc");
    ASSERT_TRUE(QDir().mkpath(folder + "/VIDEO_TS"));
    QFile ifo(folder + "/VIDEO_TS/VIDEO_TS.IFO");
    ASSERT_TRUE(ifo.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter, which cannot be read as an IFO file.
    ifo.write(QByteArray(4096, 'x'));
    ifo.close();

    dialogs.filesToOpen << ifo.fileName();
    find<QAction>("checkDiscAction")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !window->isChecking(); }, 60000));

    EXPECT_TRUE(summary().startsWith("The disc cannot be read: " + folder + " holds no DVD-Video"))
        << summary().toStdString();
    // The unreadable disc marks the disc item and its one fault, and no titles node is made.
    EXPECT_EQ(markedPlaces(), (QStringList{"disc", "fault 1"}));
    EXPECT_EQ(tree()->placeItem("titles"), nullptr);
    EXPECT_TRUE(checkTabShown());
    EXPECT_TRUE(window->playableDisc().isEmpty());
    EXPECT_FALSE(find<QPushButton>("playDiscButton")->isEnabled());
}

// filesToOpen is empty, so the open dialog is answered with no file: one dialog was shown and the
// tree stays empty.
TEST_F(DiscCheckPanel, CheckADiscCancelledChecksNothing)
{
    find<QAction>("checkDiscAction")->trigger();
    EXPECT_FALSE(window->isChecking());
    EXPECT_EQ(dialogs.openFilters.size(), 1);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
}

namespace {

// How the parent hands the child the disc and the file for what happened.
const char* const kDiscVariable = "TAMSEL_PLAY_DISC";
// The parent test sets both variables; the child's run is skipped when the answer file's variable
// is unset.
const char* const kAnswerVariable = "TAMSEL_PLAY_ANSWER";

struct PlayCase {
    const char* name;
    QStringList onPath;     // players in the only folder on PATH
    QString handler;        // the desktop entry's Exec for dvd:// ("@" the tree's root); empty: none
    QString program;        // what is started ("@" the tree's root); empty: nothing
    QStringList arguments;  // "%" stands for the disc
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const PlayCase& c, std::ostream* out)
{
    *out << c.name;
}

const PlayCase kPlayCases[] = {
    {"TheProgramOnRecordForDvdUrls", {"mpv", "vlc"}, "\"@/my players/dvd player\" %U", "@/my players/dvd player",
     {"dvd://%"}},
    {"MpvOnRecordTakesTheDiscAsItsDevice", {}, "@/bin/mpv --player-operation-mode=pseudo-gui -- %U", "@/bin/mpv",
     {"dvd://", "--dvd-device=%"}},
    {"MpvOnThePath", {"mpv", "vlc"}, "", "@/bin/mpv", {"dvd://", "--dvd-device=%"}},
    {"VlcOnThePath", {"vlc"}, "", "@/bin/vlc", {"dvd://%"}},
    {"NoPlayerAtAll", {}, "", "", {}},
};

class PlayTheDisc : public ::testing::TestWithParam<PlayCase> {};

} // namespace

// "Play the disc" in a window of a child process whose desktop is a tree of the test's own (see
// XdgTestTree): what the fake starter was asked to start, or the messages shown.
TEST_F(DiscCheckPanel, DISABLED_PlayTheDiscChild)
{
    const QString answerFile = qEnvironmentVariable(kAnswerVariable);
    // DISABLED_ keeps it out of an ordinary gtest run.
    if (answerFile.isEmpty())
        GTEST_SKIP() << "started by the PlayTheDisc tests in a tree of their own";
    DiscCheckReport report;
    report.navigation.disc = qEnvironmentVariable(kDiscVariable);
    // A report with only a disc is enough to enable "Play the disc".
    window->showCheckReport(report);
    QTest::mouseClick(find<QPushButton>("playDiscButton"), Qt::LeftButton);

    QJsonArray starts;
    for (const FakeStarter::Start& start : starter.starts)
        starts.append(QJsonObject{{"program", start.program}, {"arguments", QJsonArray::fromStringList(start.arguments)}});
    QFile file(answerFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The parent reads this JSON: each start's program and arguments, and every message text
    // shown.
    file.write(QJsonDocument(QJsonObject{{"starts", starts}, {"messages", QJsonArray::fromStringList(dialogs.texts())}})
                   .toJson());
}

TEST_P(PlayTheDisc, StartsThePlayerWithTheDiscOrSaysThereIsNone)
{
    const PlayCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    XdgTestTree tree(folder.path());
    // Puts the tree's root in place of each "@" in a case's text.
    const auto rooted = [&](QString text) { return text.replace(QLatin1Char('@'), tree.root()); };
    for (const QString& player : c.onPath)
        ASSERT_TRUE(XdgTestTree::writeScript(tree.binFolder() + "/" + player, "#!/bin/sh\nexit 1\n"));
    if (!c.handler.isEmpty()) {
        // With a handler, an mpv is also put on the path, so the first case shows that the handler
        // is chosen over mpv.
        ASSERT_TRUE(XdgTestTree::writeScript(tree.root() + "/my players/dvd player", "#!/bin/sh\nexit 1\n"));
        ASSERT_TRUE(XdgTestTree::writeScript(tree.binFolder() + "/mpv", "#!/bin/sh\nexit 1\n"));
        tree.addEntry(XdgTestTree::Place::System, "dvd-player.desktop", rooted(c.handler), {"x-scheme-handler/dvd"});
    }
    // A disc whose name has a blank, beside the tree.
    const QString disc = tree.root() + "/My Disc/tamsel.iso";
    ASSERT_TRUE(QDir().mkpath(tree.root() + "/My Disc"));
    QFile image(disc);
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.close();

    const QString answerFile = tree.root() + "/answer.json";
    QString output;
    // The child runs with the tree as its desktop; a nonzero exit fails with the child's output.
    ASSERT_EQ(tree.runChild("DiscCheckPanel.DISABLED_PlayTheDiscChild", {{kDiscVariable, disc}, {kAnswerVariable, answerFile}},
                            &output),
              0)
        << output.toStdString();
    QFile answer(answerFile);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << output.toStdString();
    const QJsonObject what = QJsonDocument::fromJson(answer.readAll()).object();
    const QJsonArray starts = what["starts"].toArray();
    const QStringList messages = what["messages"].toVariant().toStringList();

    if (c.program.isEmpty()) {
        EXPECT_TRUE(starts.isEmpty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("No DVD player was found to play " + disc)) << messages[0].toStdString();
        // The message names the disc and the two players that were looked for.
        EXPECT_TRUE(messages[0].contains("neither mpv nor VLC")) << messages[0].toStdString();
        return;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0]["program"].toString(), rooted(c.program));
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments << QString(argument).replace(QLatin1Char('%'), disc);
    EXPECT_EQ(starts[0]["arguments"].toVariant().toStringList(), arguments);
}

INSTANTIATE_TEST_SUITE_P(Players, PlayTheDisc, ::testing::ValuesIn(kPlayCases),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// In this process: a disc that is gone, and a player that does not start, are said so.
TEST_F(DiscCheckPanel, PlayTheDiscSaysWhenTheDiscIsGoneOrThePlayerDoesNotStart)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    ASSERT_TRUE(XdgTestTree::writeScript(bin.filePath("vlc"), "#!/bin/sh\nexit 1\n"));
    // The only folder on PATH holds vlc, so vlc is the player chosen.
    const ScopedVariable onlyVlc("PATH", QFile::encodeName(bin.path()));
    const QString disc = path("DVD");
    ASSERT_TRUE(QDir().mkpath(disc + "/VIDEO_TS"));
    DiscCheckReport report;
    report.navigation.disc = disc;
    window->showCheckReport(report);

    // The fake starter reports failure, and its message is shown.
    starter.startResult = false;
    find<QAction>("playDiscAction")->trigger();
    ASSERT_EQ(starter.starts.size(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("could not be started: No such file or directory"))
        << dialogs.shown[0].text.toStdString();

    // With the disc's folder gone, no start is attempted, the count stays at 1, and play is
    // disabled.
    ASSERT_TRUE(QDir(disc).removeRecursively());
    dialogs.shown.clear();
    find<QAction>("playDiscAction")->trigger();
    EXPECT_EQ(starter.starts.size(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, disc + " is gone: there is no disc to play.");
    EXPECT_FALSE(find<QPushButton>("playDiscButton")->isEnabled());
}

TEST_F(DiscCheckPanel, TheNewActionsSitInTheMenusAndPlayWaitsForADisc)
{
    // For an action, the title of each menu that holds it and "tool bar" for each tool bar.
    const auto holders = [this](const char* name) {
        QStringList names;
        for (QObject* holder : find<QAction>(name)->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(holder))
                names << menu->title();
            else if (qobject_cast<QToolBar*>(holder))
                names << "tool bar";
        }
        return names;
    };
    EXPECT_TRUE(holders("checkDiscAction").contains("&Project")) << holders("checkDiscAction").join(',').toStdString();
    EXPECT_TRUE(holders("checkDiscAction").contains("tool bar")) << holders("checkDiscAction").join(',').toStdString();
    EXPECT_TRUE(holders("playDiscAction").contains("&Disc")) << holders("playDiscAction").join(',').toStdString();
    EXPECT_EQ(find<QAction>("checkDiscAction")->text(), "&Check a disc...");
    EXPECT_EQ(find<QPushButton>("playDiscButton")->text(), "Play the disc");
    // Play stays disabled until a check has read a disc.
    EXPECT_FALSE(find<QAction>("playDiscAction")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("playDiscButton")->isEnabled());
    EXPECT_EQ(tree()->headerItem()->text(0), "Part of the disc");
}
