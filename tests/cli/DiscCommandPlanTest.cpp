/*
 * Tests the planning layer of the disc command without running any tool. DiscProjectFor merges
 * command options over an optional saved project. DvdFolderFor and DiscLogFile place the output.
 * PlanDiscCommand turns a project into a DiscCommandPlan that holds either a refusal or shown
 * lines, questions and a bitrate plan. Titles get hand-made TitleFacts, so play times, shapes and
 * sound are known exactly, and the refusal cases share one parameterised suite.
 */
#include "cli/DiscCommandPlan.h"

#include "QtPrinting.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What `tamsel disc` decides before any encoder starts, on titles whose facts are made by hand.

namespace {

// Builds facts from a play time in milliseconds. ratio and displayAspect are set equal: 16/9
// (about 1.778) for Wide16x9 and 4/3 (about 1.333) for any other aspect. An audioChannels of 0
// makes a title without sound, as the "silent" title below uses.
TitleFacts Facts(qint64 playTimeMs, DvdAspect aspect = DvdAspect::Wide16x9, int audioChannels = 2)
{
    TitleFacts facts;
    facts.playTimeMs = playTimeMs;
    facts.aspect = aspect;
    facts.ratio = aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    facts.displayAspect = facts.ratio;
    facts.audioChannels = audioChannels;
    return facts;
}

// Every test gets a fresh temporary folder. Sources are paths inside it, and none is created here,
// because planning reads only the facts passed in.
class DiscCommandPlanTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The source is the name plus ".mp4" in the fixture folder, so "wide" becomes <dir>/wide.mp4
    // while the title keeps the name "wide".
    DiscTitle title(const QString& name, const TitleFacts& facts) const
    {
        return DiscTitle{path(name + ".mp4"), name, facts};
    }
    // Defaults to single-layer capacity and the disc name "Holiday". Settings not set here keep
    // their defaults, and the fitting plan below shows these fill the disc in two passes.
    DiscProject disc(const QList<DiscTitle>& titles, qint64 capacity = kSingleLayerDvdBytes) const
    {
        DiscProject project;
        project.titles = titles;
        project.settings.capacityBytes = capacity;
        project.settings.name = QStringLiteral("Holiday");
        return project;
    }
    QTemporaryDir dir_;
};

// Command-line sources are appended after the saved titles. Each new title is named for its file
// with only the last extension dropped, so "a.clip.mkv" becomes "a.clip". A saved setting survives
// unless an option sets it.
TEST_F(DiscCommandPlanTest, SourcesFollowTheSavedTitlesAndOptionsReplaceTheSavedSettings)
{
    DiscProject saved = disc({title("saved", Facts(60'000))}, kDualLayerDvdBytes);
    saved.settings.name = QStringLiteral("Saved disc");
    saved.settings.fixedVideoKbps = 3000;
    saved.settings.quality = Quality::VeryHigh;

    DiscOptions options;
    options.sources = {path("b.mp4"), path("a.clip.mkv")};
    // These options carry only sources, so the name, the dual-layer capacity and the fixed 3000
    // kbit/s all come from the saved project.
    const DiscProject kept = DiscProjectFor(options, saved);
    ASSERT_EQ(kept.titles.size(), 3);
    EXPECT_EQ(kept.titles[0].name, "saved");
    EXPECT_EQ(kept.titles[1].source, path("b.mp4"));
    EXPECT_EQ(kept.titles[1].name, "b");
    EXPECT_EQ(kept.titles[2].name, "a.clip");
    EXPECT_EQ(kept.settings.name, "Saved disc");
    EXPECT_EQ(kept.settings.capacityBytes, kDualLayerDvdBytes);
    EXPECT_EQ(kept.settings.fixedVideoKbps, 3000);

    // Each option set from here on replaces the matching saved setting.
    options.name = QStringLiteral("New name");
    options.tvStandard = TvStandard::Ntsc;
    options.capacityBytes = kMiniDvdBytes; // filling a disc replaces the saved fixed bitrate
    options.quality = Quality::Good;
    const DiscProject changed = DiscProjectFor(options, saved);
    EXPECT_EQ(changed.settings.name, "New name");
    EXPECT_EQ(changed.settings.tvStandard, TvStandard::Ntsc);
    EXPECT_EQ(changed.settings.capacityBytes, kMiniDvdBytes);
    EXPECT_TRUE(changed.settings.fillsDisc());
    EXPECT_EQ(changed.settings.quality, Quality::Good);

    // With no saved project, a fixed video bitrate together with onePass gives one-pass encodes at
    // exactly that bitrate.
    DiscOptions fixed;
    fixed.sources = {path("a.mp4")};
    fixed.videoBitrate = 5000;
    fixed.onePass = true;
    const DiscProject onePass = DiscProjectFor(fixed, std::nullopt);
    EXPECT_EQ(onePass.settings.fixedVideoKbps, 5000);
    EXPECT_FALSE(onePass.settings.usesTwoPasses());
}

TEST_F(DiscCommandPlanTest, WithoutOptionsTheDiscIsNamedForTheFirstSourceAndGoesBesideIt)
{
    DiscOptions options;
    options.sources = {path("first.mov"), path("second.mp4")};
    // With nothing saved, the defaults are: the name is the first source's base name, the capacity
    // is single-layer, the disc is filled in two passes, and the TV standard is PAL.
    const DiscProject project = DiscProjectFor(options, std::nullopt);
    EXPECT_EQ(project.settings.name, "first");
    EXPECT_EQ(project.settings.capacityBytes, kSingleLayerDvdBytes);
    EXPECT_TRUE(project.settings.fillsDisc());
    EXPECT_TRUE(project.settings.usesTwoPasses());
    EXPECT_EQ(project.settings.tvStandard, TvStandard::Pal);
    // The DVD folder defaults to "DVD" beside the first source. Its log is the folder path plus
    // ".log", a sibling file rather than one inside the folder.
    EXPECT_EQ(DvdFolderFor(options, project), dir_.path() + "/DVD");
    EXPECT_EQ(DiscLogFile(dir_.path() + "/DVD"), dir_.path() + "/DVD.log");
    // An explicit dvdFolder is taken as given, replacing the default.
    options.dvdFolder = path("elsewhere");
    EXPECT_EQ(DvdFolderFor(options, project), path("elsewhere"));
}

TEST_F(DiscCommandPlanTest, APlanThatFitsIsShownAndAsksNothing)
{
    // The titles total 60 minutes on a single layer: 20 min of 16:9 stereo, 30 min of 4:3 stereo
    // and 10 min of 4:3 with no sound. The bitrate check below expects this to fill at 2000 kbit/s
    // or more, so no low-bitrate question is raised.
    const DiscProject project =
        disc({title("wide", Facts(20 * 60'000)), title("old", Facts(30 * 60'000, DvdAspect::Standard4x3)),
              title("silent", Facts(10 * 60'000, DvdAspect::Standard4x3, 0))});
    DiscOptions options;
    const DiscCommandPlan command = PlanDiscCommand(options, project);
    // The refusal text is streamed into the failure message, so a refused plan shows its reason.
    ASSERT_TRUE(command.refusal.isEmpty()) << command.refusal.toStdString();
    EXPECT_TRUE(command.questions.isEmpty()) << command.questions.join('|').toStdString();
    EXPECT_GE(command.plan.videoKbps, 2000);
    EXPECT_LE(command.plan.predictedBytes, kSingleLayerDvdBytes);
    const QString shown = command.lines.join('\n');
    // A title line gives the 1-based number, the name, the play time as hh:mm:ss, the aspect and
    // the sound. For example, 20 minutes is shown as 00:20:00.
    EXPECT_TRUE(shown.contains("Title 1: wide (00:20:00, 16:9, stereo)")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Title 3: silent (00:10:00, 4:3, no sound (a silent track))")) << shown.toStdString();
    // A silent track is stereo, so the last two titles share their set.
    EXPECT_TRUE(shown.contains("Title set 1: 16:9, stereo: title 1\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Title set 2: 4:3, stereo: titles 2, 3")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(command.plan.summaryLine()));
    EXPECT_TRUE(shown.contains("% of the disc), video bitrate ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("filled in two passes per title, the shares settled after the first passes"))
        << shown.toStdString();
    // The target is the default DVD folder beside the sources, which lie in the fixture folder.
    EXPECT_EQ(command.target, dir_.path() + "/DVD");
}

TEST_F(DiscCommandPlanTest, MenuOptionsReplaceTheSavedMenuAndThePlanShowsIt)
{
    // A saved menu that is switched Off, with a title and theme kept, stays as it is when no menu
    // option is given. The plan line then says there is no menu.
    DiscProject saved = disc({title("a", Facts(60'000)), title("b", Facts(60'000))});
    saved.settings.menu = {MenuChoice::Off, QStringLiteral("Saved title"), QStringLiteral("paper"), QString()};
    DiscOptions options;
    const DiscProject kept = DiscProjectFor(options, saved);
    EXPECT_EQ(kept.settings.menu, saved.settings.menu);
    EXPECT_TRUE(PlanDiscCommand(options, kept).lines.contains("Menu: none; the titles play one after the other"));

    // Turning the menu on with a title, theme and background replaces all four saved values at
    // once. The plan line then names the title, the page count and a cap on the menu's size.
    options.menu = true;
    options.menuTitle = QStringLiteral("Our summer");
    options.menuTheme = QStringLiteral("forest");
    options.menuBackground = QStringLiteral("/pictures/sky.jpg");
    const DiscProject changed = DiscProjectFor(options, saved);
    EXPECT_EQ(changed.settings.menu,
              (DiscMenuSettings{MenuChoice::On, "Our summer", "forest", "/pictures/sky.jpg"}));
    const DiscCommandPlan command = PlanDiscCommand(options, changed);
    const QString shown = command.lines.join('\n');
    EXPECT_TRUE(shown.contains("Menu: \"Our summer\", 1 page, at most 1.4 MB of the disc")) << shown.toStdString();

    // A preview is of a menu, even of a single title.
    DiscOptions preview;
    preview.menuPreview = QStringLiteral("/tmp/pages");
    EXPECT_EQ(DiscProjectFor(preview, disc({title("a", Facts(60'000))})).settings.menu.choice, MenuChoice::On);
}

// One refusal case: a count of equal titles, each minutesEach minutes long, on a disc of the given
// capacity, plus a piece of text the refusal must contain.
struct RefusalRow {
    const char* name;
    int titles;
    qint64 minutesEach;
    qint64 capacity;
    const char* refusalPart;
};

// Lets gtest name a failing row by its name alone instead of dumping its bytes.
void PrintTo(const RefusalRow& row, std::ostream* out)
{
    *out << row.name;
}

// Each row runs on the plan fixture, so its titles get paths in a fresh, empty temporary folder.
class DiscRefusals : public DiscCommandPlanTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(DiscRefusals, NameTheirCauseAndAskNothing)
{
    const RefusalRow& row = GetParam();
    QList<DiscTitle> titles;
    for (int i = 0; i < row.titles; ++i)
        titles << title(QStringLiteral("t%1").arg(i), Facts(row.minutesEach * 60'000));
    // With default options the DVD folder is empty, so only the title count, the play time or the
    // capacity can cause the refusal.
    const DiscCommandPlan command = PlanDiscCommand(DiscOptions{}, disc(titles, row.capacity));
    EXPECT_TRUE(command.refusal.contains(QString::fromUtf8(row.refusalPart))) << command.refusal.toStdString();
    // A refusal comes alone: it carries no questions and no plan lines.
    EXPECT_TRUE(command.questions.isEmpty());
    EXPECT_TRUE(command.lines.isEmpty());
}

// The last row puts 30 minutes on 20,000,000 bytes. That is about 89 kbit/s for everything (20e6 ×
// 8 bits / 1800 s), so no video bitrate fits.
INSTANTIATE_TEST_SUITE_P(
    DiscCommandPlan, DiscRefusals,
    ::testing::Values(RefusalRow{"no titles", 0, 1, kSingleLayerDvdBytes, "no titles"},
                      RefusalRow{"100 titles", 100, 1, kDualLayerDvdBytes, "at most 99 titles; this disc has 100"},
                      // 6 hours: more than a mini disc holds; the refusal names a larger one
                      RefusalRow{"nothing fits a mini disc", 6, 60, kMiniDvdBytes, "-layer disc (dvd"},
                      RefusalRow{"nothing fits a few MB", 3, 10, 20'000'000, "no video bitrate fits"}));

TEST_F(DiscCommandPlanTest, ATargetThatHoldsADvdIsRefusedBeforeAnyEncode)
{
    // Creates <dir>/DVD/VIDEO_TS before planning, inside the default DVD folder beside the source.
    // Pointing dvdFolder elsewhere then clears the refusal.
    ASSERT_TRUE(QDir().mkpath(path("DVD/VIDEO_TS")));
    const DiscCommandPlan command = PlanDiscCommand(DiscOptions{}, disc({title("a", Facts(60'000))}));
    EXPECT_TRUE(command.refusal.contains(path("DVD") + " already holds a DVD (VIDEO_TS)")) << command.refusal.toStdString();

    DiscOptions elsewhere;
    elsewhere.dvdFolder = path("other");
    EXPECT_TRUE(PlanDiscCommand(elsewhere, disc({title("a", Facts(60'000))})).refusal.isEmpty());
}

TEST_F(DiscCommandPlanTest, ALowBitrateIsAQuestion)
{
    // Six hours on a single layer: the disc is filled at well under 2000 kbit/s.
    const DiscCommandPlan command =
        PlanDiscCommand(DiscOptions{}, disc({title("a", Facts(180 * 60'000)), title("b", Facts(180 * 60'000))}));
    // A low bitrate is not a refusal. It produces exactly one question, which quotes the planned
    // bitrate and ends with the yes/no prompt on its own line.
    ASSERT_TRUE(command.refusal.isEmpty()) << command.refusal.toStdString();
    EXPECT_LT(command.plan.videoKbps, 2000);
    ASSERT_EQ(command.questions.size(), 1);
    EXPECT_TRUE(command.questions[0].contains(QStringLiteral("%1 kbit/s").arg(command.plan.videoKbps)))
        << command.questions[0].toStdString();
    EXPECT_TRUE(command.questions[0].contains("the picture will suffer"));
    EXPECT_TRUE(command.questions[0].endsWith("\nMake the disc anyway?"));
}

TEST_F(DiscCommandPlanTest, AFixedBitrateTooLargeForTheDiscIsAQuestion)
{
    // One hour fixed at 8000 kbit/s is 3.6 GB of video alone (8e6 bits × 3600 s / 8). The plan
    // keeps the fixed bitrate and asks whether the titles may overflow the mini disc, rather than
    // refusing.
    DiscProject project = disc({title("a", Facts(60 * 60'000))}, kMiniDvdBytes);
    project.settings.fixedVideoKbps = 8000;
    // With twoPass off, the plan line reports one pass per title.
    project.settings.twoPass = false;
    const DiscCommandPlan command = PlanDiscCommand(DiscOptions{}, project);
    ASSERT_TRUE(command.refusal.isEmpty()) << command.refusal.toStdString();
    EXPECT_EQ(command.plan.videoKbps, 8000);
    ASSERT_EQ(command.questions.size(), 1);
    EXPECT_TRUE(command.questions[0].contains("do not fit")) << command.questions[0].toStdString();
    EXPECT_TRUE(command.lines.join('\n').contains("fixed bitrate, one pass per title"));
}

} // namespace
