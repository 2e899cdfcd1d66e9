// The faults read from a played disc's navigation, and the report's JSON.

#include "check/DiscCheck.h"
#include "check/DiscFaults.h"
#include "QtPrinting.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// A landing on a menu page with a button lit, after the listed titles were played.
Landing toMenu(QList<int> titles, int page, int button)
{
    Landing l;
    l.kind = LandingKind::Menu;
    l.titles = std::move(titles);
    l.page = page;
    l.button = button;
    return l;
}

Landing landing(LandingKind kind, QList<int> titles = {}, const QString& detail = {})
{
    Landing l;
    l.kind = kind;
    l.titles = std::move(titles);
    l.detail = detail;
    return l;
}

// The two lists differ only in each colour's last field. kClear has it at 0 throughout, and a
// highlight made of kClear is reported as fully transparent.
const QList<SubpictureColour> kLit = {{16, 128, 128, 0}, {235, 128, 128, 15}, {16, 128, 128, 15}, {128, 90, 200, 15}};
const QList<SubpictureColour> kClear = {{16, 128, 128, 0}, {235, 128, 128, 0}, {16, 128, 128, 0}, {128, 90, 200, 0}};

// Every button starts with colour group 1 and lit highlight and select colours, so only the cases
// that change these fields bring the related faults.
CheckedButton button(int number, Landing press)
{
    CheckedButton b;
    b.number = number;
    b.colourGroup = 1;
    b.highlight = kLit;
    b.select = kLit;
    b.press = std::move(press);
    return b;
}

// A good disc: a page of two buttons, each title coming back to its own button; MENU and TOP
// MENU come back to the page.
DiscNavigation goodDisc()
{
    // The first play lands on page 1 with button 1 lit. Title t lasts 10*t seconds (10.0 and
    // 20.0); its title key and MENU come back to button t, and TOP MENU comes back to button 1.
    DiscNavigation nav;
    nav.disc = "/discs/holiday";
    nav.firstPlay = toMenu({}, 1, 1);
    CheckedPage page;
    page.page = 1;
    page.programChain = 1;
    page.reached = true;
    page.buttons = {button(1, toMenu({1}, 1, 1)), button(2, toMenu({2}, 1, 2))};
    nav.menus = {page};
    for (int t = 1; t <= 2; ++t) {
        PlayedTitle title;
        title.title = t;
        title.titleSet = 1;
        title.seconds = 10.0 * t;
        title.chapters = 2;
        title.audio = {{"en", "ac3"}};
        title.subtitles = {{"de", ""}};
        title.titleKey = toMenu({t}, 1, t);
        title.menuKey = toMenu({}, 1, t);
        title.topMenuKey = toMenu({}, 1, 1);
        nav.titles << title;
    }
    return nav;
}

// The planned lengths of 10.2 and 19.6 s are 0.2 and 0.4 s off the disc's 10.0 and 20.0 s and
// pass, while the Length case's 10.6 s, 0.6 s off, is a fault. Title 2 plans no subtitles, so the
// German subtitles it has on the disc bring no fault.
DiscCheckPlan goodPlan()
{
    DiscCheckPlan plan;
    plan.titles = {{1, "Beach", 10.2, {"en"}, {"de"}, 1, 1}, {2, "Harbour", 19.6, {"en"}, {}, 1, 2}};
    return plan;
}

TEST(DiscFaults, GoodDiscHasNone)
{
    // Good both with a plan and without one; without a plan, the plan-dependent checks are not
    // exercised.
    EXPECT_EQ(DiscFaults(goodDisc()), QStringList());
    EXPECT_EQ(DiscFaults(goodDisc(), goodPlan()), QStringList());
}

struct FaultCase {
    const char* name;
    std::function<void(DiscNavigation&, DiscCheckPlan&)> change;
    QString fault;
    // Left empty when the change brings only one fault.
    QString alsoFault{}; // a second fault the first brings with it
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiscFaultCase : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DiscFaultCase, IsNamed)
{
    DiscNavigation nav = goodDisc();
    DiscCheckPlan plan = goodPlan();
    GetParam().change(nav, plan);
    // The list must equal the expected one exactly, so both order and the absence of any other
    // fault are checked.
    const QStringList faults = DiscFaults(nav, plan);
    QStringList expected{GetParam().fault};
    if (!GetParam().alsoFault.isEmpty())
        expected << GetParam().alsoFault;
    EXPECT_EQ(faults, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, DiscFaultCase,
    ::testing::Values(
        FaultCase{"Unreached",
                  [](DiscNavigation& n, DiscCheckPlan& p) {
                      // Without button 2, nothing leads to title 2.
                      n.menus[0].buttons.removeLast();
                      // The plan no longer puts title 2 on a button, so the button's absence
                      // brings no second fault.
                      p.titles[1].page = 0;
                  },
                  "Title 2 is reached by no menu and not by the first play"},
        FaultCase{"Aborted",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      // The landing's detail is quoted at the end of the fault.
                      n.titles[1].menuKey = landing(LandingKind::Aborted, {}, "Assertion failed");
                  },
                  "MENU during title 2 makes the player abort: it goes to something the disc lacks (Assertion failed)"},
        FaultCase{"Error",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      n.titles[0].topMenuKey = landing(LandingKind::Error, {}, "libdvdnav: no such menu");
                  },
                  "TOP MENU during title 1 goes to something the disc lacks (libdvdnav: no such menu)"},
        FaultCase{"Hang",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      n.firstPlay = landing(LandingKind::Hang, {}, "the player did not come back within 60 s");
                  },
                  "The first play never comes to rest: the disc's commands jump on for ever (the player did not "
                  "come back within 60 s)"},
        FaultCase{"TitleLoop",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      // A title key that only ever replays title 1 is reported twice: once as a
                      // loop, and once against the plan's expected return to button 1.
                      n.titles[0].titleKey = landing(LandingKind::Loop, {1, 1, 1}, "title 1 plays again and again");
                      n.titles[0].titleKey.titles = {1, 1, 1};
                  },
                  "Title 1, started by its title key, never comes to rest: title 1 plays again and again",
                  "Title 1 (\"Beach\"), started by its title key, ends in no rest: title 1 plays again and again, "
                  "not on button 1 of menu page 1 lit"},
        FaultCase{"PageWithoutButtons",
                  [](DiscNavigation& n, DiscCheckPlan& p) {
                      // A reached page with no buttons; the MENU key of title 2 lands on it with
                      // button 0, so no button is lit.
                      CheckedPage empty;
                      empty.page = 2;
                      empty.reached = true;
                      n.menus << empty;
                      n.titles[1].menuKey = toMenu({}, 2, 0);
                      p = goodPlan();
                  },
                  "Menu page 2 waits with no button to press (reached by MENU during title 2): the viewer is stuck"},
        FaultCase{"PageThatGoesOn",
                  [](DiscNavigation& n, DiscCheckPlan&) { n.firstPlay.pagesPassed = {1}; },
                  "Menu page 1 has buttons but does not wait for the viewer: playback goes on by itself"},
        FaultCase{"FirstPlayShowsNothing",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      // An End landing with no titles: the first play shows nothing before the
                      // disc stops.
                      n.firstPlay = landing(LandingKind::End);
                  },
                  "The first play shows nothing: the disc stops at once"},
        FaultCase{"TransparentHighlight",
                  [](DiscNavigation& n, DiscCheckPlan&) { n.menus[0].buttons[1].highlight = kClear; },
                  "Button 2 of menu page 1: its highlight cannot be seen (fully transparent)"},
        FaultCase{"NoColourGroup",
                  [](DiscNavigation& n, DiscCheckPlan&) { n.menus[0].buttons[0].colourGroup = 0; },
                  "Button 1 of menu page 1 has no highlight colours: nobody can see it lit"},
        FaultCase{"WrongTitle",
                  [](DiscNavigation& n, DiscCheckPlan&) {
                      // Button 1 now plays title 2, which leaves title 1 unreached and the
                      // button's label wrong, in that order.
                      n.menus[0].buttons[0].press = toMenu({2}, 1, 1);
                  },
                  "Title 1 is reached by no menu and not by the first play",
                  "Button 1 of menu page 1 plays title 2; its label is title 1 (\"Beach\")"},
        FaultCase{"Length",
                  [](DiscNavigation&, DiscCheckPlan& p) { p.titles[0].seconds = 10.6; },
                  "Title 1 (\"Beach\") lasts 10.0 s on the disc; its encode lasts 10.6 s"},
        FaultCase{"Subtitles",
                  [](DiscNavigation& n, DiscCheckPlan&) { n.titles[0].subtitles.clear(); },
                  "Title 1 (\"Beach\") lacks its subtitles in de"},
        FaultCase{"ComesBackElsewhere",
                  [](DiscNavigation& n, DiscCheckPlan&) { n.titles[1].titleKey = toMenu({2}, 1, 1); },
                  "Title 2 (\"Harbour\"), started by its title key, ends in menu page 1 with button 1 lit, not on "
                  "button 2 of menu page 1 lit"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(DiscFaults, UnreadableDiscIsOneFault)
{
    DiscNavigation nav;
    // An unreadable disc yields its error as the only fault, with no navigation faults added.
    nav.error = "/tmp holds no DVD-Video: its VIDEO_TS.IFO cannot be read";
    EXPECT_EQ(DiscFaults(nav), QStringList{nav.error});
}

TEST(DiscFaults, MenuKeysOfDiscWithoutMenusAreNoFault)
{
    DiscNavigation nav = goodDisc();
    // With no menus, the first play plays titles 1 and 2 and ends; MENU and TOP MENU finding no
    // menu are then not faults.
    nav.menus.clear();
    nav.firstPlay = landing(LandingKind::End, {1, 2});
    for (PlayedTitle& t : nav.titles) {
        t.titleKey = landing(LandingKind::End, {t.title});
        t.menuKey = landing(LandingKind::Error, {}, "libdvdnav: No such menu");
        t.topMenuKey = t.menuKey;
    }
    EXPECT_EQ(DiscFaults(nav), QStringList());
}

TEST(DiscCheckJson, HoldsTitlesMenusAndFaultsAndReadsBack)
{
    DiscCheckReport report;
    report.navigation = goodDisc();
    report.faults = {"Title 2 is reached by no menu and not by the first play"};
    // The JSON holds the titles, the menus with each button's target, and the faults as given.
    const QJsonObject json = DiscCheckJson(report);
    ASSERT_EQ(json["titles"].toArray().size(), 2);
    const QJsonObject title = json["titles"].toArray().at(1).toObject();
    EXPECT_EQ(title["title"].toInt(), 2);
    EXPECT_EQ(title["seconds"].toDouble(), 20.0);
    EXPECT_EQ(title["audio"].toArray().at(0).toObject()["language"].toString(), "en");
    EXPECT_EQ(title["subtitles"].toArray().at(0).toObject()["language"].toString(), "de");
    EXPECT_EQ(title["titleKey"].toObject()["to"].toString(), "menu");
    const QJsonObject button = json["menus"].toArray().at(0).toObject()["buttons"].toArray().at(1).toObject();
    EXPECT_EQ(button["goesTo"].toObject()["titles"].toArray(), QJsonArray{2});
    EXPECT_EQ(button["goesTo"].toObject()["button"].toInt(), 2);
    EXPECT_EQ(json["faults"].toArray(), QJsonArray{report.faults.first()});

    // Reading the JSON back and writing it again must give the same navigation JSON, so nothing is
    // lost on the way round.
    const DiscNavigation back = NavigationFromJson(json);
    EXPECT_EQ(NavigationJson(back), NavigationJson(report.navigation));
}

} // namespace
