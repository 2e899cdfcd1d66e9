#pragma once

// Discs of several titles for tests: titles probed from clips, and a DiscRun driven to its end
// with everything it reported kept.

#include "TestClips.h"

#include "conversion/SourceProbe.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "disc/DiscRun.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A title of the clip as the disc window adds it: probed, named after its file.
inline DiscTitle ProbedTitle(const QString& clip)
{
    const SourceProbe probe = ProbeSource(clip);
    EXPECT_TRUE(probe.complete()) << clip.toStdString() << ": " << probe.error.toStdString();
    return {QFileInfo(clip).absoluteFilePath(), DefaultTitleName(clip), FactsOf(probe)};
}

// What a run reported.
struct DiscRunReport {
    bool ended = false;
    DiscRun::Result result;
    QStringList notes;
    QStringList toolLines;
    QList<int> reused;
    QList<int> done;
    QList<qint64> doneBytes;
    QList<int> discPercents;
    bool timeLeftTold = false;
    QMap<int, QList<int>> titlePercents;
};

// What a test does while a run goes on, with the run (to stop it there).
struct DiscRunHooks {
    std::function<void(DiscRun&, int title, int percent)> onTitleProgress;
    std::function<void(DiscRun&, int title)> onTitleDone;
    std::function<void(DiscRun&, int title)> onTitleReused;
    std::function<void(DiscRun&, const QString& line)> onToolLine;
};

// Runs the disc until it ends (or the time is up).
inline DiscRunReport RunDisc(const DiscProject& project, const DiscRunOptions& options, const DiscRunHooks& hooks = {},
                             int timeoutMs = 240000)
{
    DiscRunReport report;
    // A run without a menu maker makes no menu (the tests of titles and their sizes); the tests
    // of the menu give one, with a QGuiApplication to draw it.
    DiscProject disc = project;
    if (!options.menuMaker)
        disc.settings.menu.choice = MenuChoice::Off;
    DiscRun run(disc, PlanDisc(disc), options);
    QEventLoop loop;
    QObject::connect(&run, &DiscRun::note, [&](const QString& text) { report.notes << text; });
    QObject::connect(&run, &DiscRun::toolLine, [&](const QString& line) {
        report.toolLines << line;
        if (hooks.onToolLine)
            hooks.onToolLine(run, line);
    });
    QObject::connect(&run, &DiscRun::titleReused, [&](int title) {
        report.reused << title;
        if (hooks.onTitleReused)
            hooks.onTitleReused(run, title);
    });
    QObject::connect(&run, &DiscRun::titleProgress, [&](int title, int percent) {
        report.titlePercents[title] << percent;
        if (hooks.onTitleProgress)
            hooks.onTitleProgress(run, title, percent);
    });
    QObject::connect(&run, &DiscRun::discProgress, [&](int percent, std::optional<qint64> remaining) {
        report.discPercents << percent;
        report.timeLeftTold = report.timeLeftTold || remaining.has_value();
    });
    QObject::connect(&run, &DiscRun::titleDone, [&](int title, qint64 bytes) {
        report.done << title;
        report.doneBytes << bytes;
        if (hooks.onTitleDone)
            hooks.onTitleDone(run, title);
    });
    QObject::connect(&run, &DiscRun::finished, [&](const DiscRun::Result& result) {
        report.ended = true;
        report.result = result;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    run.start();
    loop.exec();
    EXPECT_TRUE(report.ended) << "the run did not end in time";
    return report;
}
