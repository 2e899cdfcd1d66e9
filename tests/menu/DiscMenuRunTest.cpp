// A disc made by the whole road with its menu, played through libdvdnav as a living-room player
// does: it starts in the menu, every button plays its own title and comes back to its page with
// that button highlighted, Play all plays the list, MENU during a title returns; ten titles page.
// lsdvd still reads the titles, and the menu's video holds its silent AC-3 and its buttons.

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "MenuDiscCheck.h"
#include "TestClips.h"

#include "disc/DiscAuthoring.h"
#include "disc/DiscMenuMaker.h"
#include "menu/DrawnDiscMenus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Titles of one second at a low fixed rate in one pass: the menu is what these tests are about.
DiscProject tinyDisc(const QTemporaryDir& folder, const QList<bool>& wide)
{
    DiscProject project;
    project.settings.name = QStringLiteral("Menu test");
    project.settings.fixedVideoKbps = 1000;
    project.settings.twoPass = false;
    for (int i = 0; i < wide.size(); ++i) {
        const ClipSpec clip = wide[i] ? ClipSpec{.width = 320, .height = 180, .seconds = 1}
                                      : ClipSpec{.width = 320, .height = 240, .seconds = 1};
        DiscTitle title = ProbedTitle(MakeClip(folder.filePath(QStringLiteral("clip %1.mp4").arg(i + 1)), clip));
        title.name = QStringLiteral("Clip number %1").arg(i + 1);
        project.titles << title;
    }
    return project;
}

DiscRunOptions menuRun(const QTemporaryDir& folder)
{
    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.menuMaker = std::make_shared<DrawnDiscMenus>();
    return options;
}

// The menu the run made, laid out again from the same project: the layout is a pure function of it.
MenuLayout layoutOf(const DiscProject& project)
{
    return DiscMenuLayout(DiscMenuRequestOf(project, PlanDisc(project), QString(), QString()));
}

QString lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n'));
}

} // namespace

TEST(DiscMenuRunTest, ThreeTitlesInThreeTitleSetsPlayFromTheMenu)
{
    QTemporaryDir folder;
    // 4:3, 16:9, 4:3: three title sets, each needing its own root menu for the MENU key.
    const DiscProject project = tinyDisc(folder, {false, true, false});
    const DiscPlan plan = PlanDisc(project);
    ASSERT_EQ(plan.titleSets.size(), 3);
    EXPECT_EQ(plan.menuPages, 1);
    EXPECT_GT(plan.menuBytes, 0);

    const DiscRunOptions options = menuRun(folder);
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString() << "\n"
                                         << lines(report.toolLines).toStdString();
    EXPECT_TRUE(report.notes.contains(QStringLiteral("The menu is made: 1 page."))) << lines(report.notes).toStdString();

    const MenuLayout layout = layoutOf(project);
    ASSERT_FALSE(layout.refused());
    EXPECT_EQ(layout.aspect, DvdAspect::Standard4x3);
    EXPECT_EQ(lines(MenuNavigationFailures(options.target, layout, DiscTitleNumbers(plan.titleSets, 3))), "");

    // Players read the titles as they did without a menu.
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 3);
    const char* aspects[] = {"4/3", "16/9", "4/3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(disc.titles[i].seconds, 1.0, 0.5) << i;
        EXPECT_EQ(disc.titles[i].aspect, aspects[i]);
        ASSERT_FALSE(disc.titles[i].audio.isEmpty());
        EXPECT_EQ(disc.titles[i].audio[0].format, "ac3");
    }

    // The menu's video: the page with silent AC-3 and the buttons' subpicture; within what the
    // plan counted for it.
    const QString menuVob = QDir(options.target).filePath(QStringLiteral("VIDEO_TS/VIDEO_TS.VOB"));
    const QMap<QString, StreamFacts> streams = StreamsByKind(menuVob);
    EXPECT_EQ(streams.value("video").value("codec_name"), "mpeg2video") << MediaFacts(menuVob).toStdString();
    EXPECT_EQ(streams.value("audio").value("codec_name"), "ac3") << MediaFacts(menuVob).toStdString();
    EXPECT_EQ(streams.value("subtitle").value("codec_name"), "dvd_subtitle") << MediaFacts(menuVob).toStdString();
    EXPECT_GT(QFileInfo(menuVob).size(), 0);
    EXPECT_LE(QFileInfo(menuVob).size(), plan.menuBytes);
    std::printf("menu video %lld bytes, the plan counted %lld for the menu\n",
                static_cast<long long>(QFileInfo(menuVob).size()), static_cast<long long>(plan.menuBytes));

    // The menu's work files went with the rest of the work folder.
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(options.target)));
}

TEST(DiscMenuRunTest, TenTitlesPageOnAWideMenu)
{
    QTemporaryDir folder;
    // Half of them 16:9: the menu is 16:9, with a letterbox stream for 4:3 screens; ten title sets.
    const DiscProject project =
        tinyDisc(folder, {true, false, true, false, true, false, true, false, true, false});
    const DiscPlan plan = PlanDisc(project);
    EXPECT_EQ(plan.menuPages, 2);

    const DiscRunOptions options = menuRun(folder);
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();

    const MenuLayout layout = layoutOf(project);
    ASSERT_EQ(layout.pages.size(), 2);
    EXPECT_EQ(layout.aspect, DvdAspect::Wide16x9);
    EXPECT_EQ(lines(MenuNavigationFailures(options.target, layout, DiscTitleNumbers(plan.titleSets, 10))), "");
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    EXPECT_EQ(disc.titles.size(), 10) << disc.output.toStdString();
}

TEST(DiscMenuRunTest, AMenuThatCannotBeMadeStopsTheRunBeforeAnyEncode)
{
    QTemporaryDir folder;
    const DiscProject project = tinyDisc(folder, {false, false});

    // A spumux that fails, found first in the program folder.
    const QString programs = folder.filePath(QStringLiteral("programs"));
    ASSERT_TRUE(QDir().mkpath(programs));
    QFile spumux(QDir(programs).filePath(QStringLiteral("spumux")));
    ASSERT_TRUE(spumux.open(QIODevice::WriteOnly));
    spumux.write("#!/bin/sh\necho 'ERR: the layers are wrong' >&2\nexit 1\n");
    spumux.close();
    spumux.setPermissions(spumux.permissions() | QFileDevice::ExeOwner);

    DiscRunOptions options = menuRun(folder);
    options.programFolder = programs + QLatin1Char('/');
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_FALSE(report.result.succeeded);
    EXPECT_TRUE(report.result.error.startsWith("The menu's video could not be made: spumux ended with exit code 1"))
        << report.result.error.toStdString();
    EXPECT_TRUE(report.result.error.contains("ERR: the layers are wrong")) << report.result.error.toStdString();
    EXPECT_TRUE(report.done.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(options.target).filePath(QStringLiteral("VIDEO_TS"))));

    // A run that should make a menu but was given nothing to draw it with says so at once.
    DiscRunOptions without;
    without.target = folder.filePath(QStringLiteral("DVD2"));
    DiscRun run(project, PlanDisc(project), without);
    DiscRun::Result result;
    QObject::connect(&run, &DiscRun::finished, [&](const DiscRun::Result& r) { result = r; });
    run.start();
    ASSERT_TRUE(WaitUntil([&] { return !run.isRunning(); }, 10000));
    EXPECT_EQ(result.error, "The disc should have a menu, but this run cannot draw one.");
}
