// The whole road of a disc with the real tools: clips of different shapes, rates, lengths and
// sound made into one DVD, read back by lsdvd as a player reads it.

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "MpegGroups.h"
#include "TestClips.h"

#include "authoring/AuthoringCommands.h"
#include "disc/DiscPlan.h"
#include "disc/DiscRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct ClipCase {
    const char* name;
    ClipSpec clip;
    const char* aspect;  // as lsdvd names it
    int channels;        // of the title's AC-3 track
};

DiscProject projectOf(const QTemporaryDir& folder, const QList<ClipCase>& cases)
{
    DiscProject project;
    project.settings.name = QStringLiteral("Holiday 2026");
    for (const ClipCase& c : cases)
        project.titles << ProbedTitle(MakeClip(folder.filePath(QLatin1String(c.name)), c.clip));
    return project;
}

bool mentionsAttemptToUpdate(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("attempt to update"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// Square 4:3 with stereo, wide 30 fps with 5.1, an upright phone clip at 30 fps and a 24 fps clip
// without sound: four title sets' worth of differences on one PAL disc, two encoded at once.
TEST(DiscRunTest, EveryTitlePlaysWithItsLengthAspectAndAnAc3Track)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ClipSpec wide{.width = 640, .height = 360, .seconds = 2.5, .frameRate = 30, .audioChannels = 6};
    ClipSpec upright = UprightPhoneClip(90, 2);
    upright.frameRate = 30;
    const QList<ClipCase> cases = {
        {"square.mp4", {.width = 320, .height = 240, .seconds = 3, .audioChannels = 2}, "4/3", 2},
        {"wide.mp4", wide, "16/9", 6},
        {"upright.mp4", upright, "4/3", 2},
        {"film.mp4", {.width = 320, .height = 240, .seconds = 3.5, .frameRate = 24}, "4/3", 2},
    };
    DiscProject project = projectOf(folder, cases);
    // A fixed bitrate in one pass: this test is about what the disc holds, not how full it is.
    project.settings.fixedVideoKbps = 2500;
    project.settings.twoPass = false;
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();

    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.parallelEncodes = 2;
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    EXPECT_EQ(report.result.made, QFileInfo(options.target).absoluteFilePath());
    EXPECT_FALSE(mentionsAttemptToUpdate(report.toolLines)) << report.toolLines.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(options.target))) << "the work folder goes with a made disc";
    // Progress: every title to 100, the disc's never back, to 100, with the time left told.
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(report.titlePercents.value(int(i)).value(report.titlePercents.value(int(i)).size() - 1), 100);
    EXPECT_TRUE(std::is_sorted(report.discPercents.cbegin(), report.discPercents.cend()));
    ASSERT_FALSE(report.discPercents.isEmpty());
    EXPECT_EQ(report.discPercents.last(), 100);
    EXPECT_TRUE(report.timeLeftTold);

    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), cases.size()) << disc.output.toStdString();
    // The title sets as planned; the neighbours that agree share one.
    QList<int> planned(cases.size());
    for (qsizetype set = 0; set < plan.titleSets.size(); ++set)
        for (const int title : plan.titleSets[set].titles)
            planned[title] = int(set) + 1;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const LsdvdTitle& title = disc.titles[i];
        EXPECT_NEAR(title.seconds, double(project.titles[i].facts.playTimeMs) / 1000.0, 0.5);
        EXPECT_EQ(title.aspect, QLatin1String(cases[i].aspect));
        EXPECT_EQ(title.format, QStringLiteral("PAL"));
        EXPECT_EQ(title.titleSet, planned[i]);
        ASSERT_EQ(title.audio.size(), 1);
        EXPECT_EQ(title.audio[0].format, QStringLiteral("ac3"));
        EXPECT_EQ(title.audio[0].channels, cases[i].channels);
        EXPECT_EQ(title.audio[0].frequency, 48000);
    }
    EXPECT_EQ(plan.titleSets.size(), 3) << "4:3 stereo, 16:9 5.1, then the upright and the silent clip together";
}

// The disc's default quality in two passes, in each TV standard: B-frames in closed groups of
// pictures no longer than a disc allows, which dvdauthor takes and libdvdread reads.
TEST(DiscRunTest, TheDefaultQualityMakesClosedGroupsWithBFramesThatPlayersRead)
{
    struct StandardCase {
        TvStandard tvStandard;
        const char* format;
        int longestGroup;
    };
    for (const StandardCase c : {StandardCase{TvStandard::Pal, "PAL", 15}, StandardCase{TvStandard::Ntsc, "NTSC", 18}}) {
        SCOPED_TRACE(c.format);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        DiscProject project = projectOf(folder, {{"a.mp4", {.seconds = 3, .audioChannels = 2}, "4/3", 2}});
        project.settings.tvStandard = c.tvStandard;
        project.settings.fixedVideoKbps = 4000;
        ASSERT_EQ(project.settings.quality, Quality::Good);
        ASSERT_TRUE(project.settings.usesTwoPasses());
        DiscRunOptions options;
        options.target = folder.filePath(QStringLiteral("DVD"));
        const DiscRunReport report = RunDisc(project, options);
        ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();

        const MpegGroups groups = ReadMpegGroups(options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
        ASSERT_FALSE(groups.pictures.isEmpty());
        EXPECT_TRUE(groups.types.contains(QLatin1Char('B'))) << groups.types.toStdString();
        EXPECT_EQ(groups.closed, groups.pictures.size());
        EXPECT_LE(groups.longest(), c.longestGroup);
        EXPECT_EQ(groups.longest(), EncodedGopPictures(Quality::Good, EncodePass::Second, c.longestGroup));

        const LsdvdReport disc = ReadDiscAsPlayer(options.target);
        ASSERT_TRUE(disc.read) << disc.output.toStdString();
        ASSERT_EQ(disc.titles.size(), 1);
        EXPECT_EQ(disc.titles[0].format, QLatin1String(c.format));
        EXPECT_NEAR(disc.titles[0].seconds, 3.0, 0.5);
    }
}

// An NTSC disc made into an image: the image holds the titles, the DVD folder it was packed from
// goes, and the disc's name is the volume's.
TEST(DiscRunTest, AnImageOfAnNtscDiscNamedAfterTheDisc)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscProject project = projectOf(folder, {{"a.mp4", {.seconds = 2, .audioChannels = 2}, "4/3", 2},
                                             {"b.mp4", {.seconds = 2.5, .frameRate = 25}, "4/3", 2}});
    project.settings.tvStandard = TvStandard::Ntsc;
    project.settings.fixedVideoKbps = 2000;
    project.settings.twoPass = false;
    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.makeIso = true;
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    const QString image = IsoImageName(QFileInfo(options.target).absoluteFilePath());
    EXPECT_EQ(report.result.made, image);
    EXPECT_EQ(report.result.imageBytes, QFileInfo(image).size());
    EXPECT_FALSE(QFileInfo::exists(options.target + QStringLiteral("/VIDEO_TS")));

    const LsdvdReport disc = ReadDiscAsPlayer(image);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 2);
    for (const LsdvdTitle& title : disc.titles)
        EXPECT_EQ(title.format, QStringLiteral("NTSC"));
    QString volume;
    RunProgram(QStringLiteral("isoinfo"), {"-d", "-i", image}, &volume);
    EXPECT_TRUE(volume.contains(QStringLiteral("Volume id: HOLIDAY_2026"))) << volume.toStdString();
}

// A target that holds a DVD already is refused before anything is encoded.
TEST(DiscRunTest, RefusesATargetThatHoldsADvd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscProject project = projectOf(folder, {{"a.mp4", {.seconds = 1}, "4/3", 2}});
    const QString target = folder.filePath(QStringLiteral("DVD"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/VIDEO_TS")));
    DiscRunOptions options;
    options.target = target;
    const DiscRunReport report = RunDisc(project, options);
    EXPECT_FALSE(report.result.succeeded);
    EXPECT_TRUE(report.result.error.contains(QStringLiteral("VIDEO_TS"))) << report.result.error.toStdString();
    EXPECT_TRUE(report.toolLines.isEmpty()) << "no tool ran";
}
