// A disc filled by the plan lands where it should: the image at most the capacity and at most 2 %
// below it, on easy, real-looking and noise-rich content alike, and on a mix of them, where the
// hard titles get more of the disc than the easy ones.

#include "DiscRunSupport.h"
#include "TestClips.h"

#include "disc/DiscPlan.h"
#include "disc/DiscRun.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Content {
    const char* name;
    ClipSpec (*clip)(double seconds);
};

// Flat colours and a moving pattern: the encoder needs little and easily gives back too little.
ClipSpec easy(double seconds)
{
    return {.width = 320, .height = 240, .seconds = seconds, .audioChannels = 2};
}

// A phone's HD clip: moving detail with a little sensor grain.
ClipSpec realLooking(double seconds)
{
    return {.width = 1280, .height = 720, .seconds = seconds, .frameRate = 30, .audioChannels = 2, .noise = 6};
}

ClipSpec noiseRich(double seconds)
{
    return NoiseRichClip(seconds);
}

class DiscFillTest : public ::testing::TestWithParam<Content> {};

void printRun(const char* name, const DiscPlan& plan, qint64 image, qint64 capacity, const DiscRunReport& report)
{
    std::printf("%s: plan %d kbit/s, image %lld bytes, %.2f %% of %lld\n", name, plan.videoKbps,
                static_cast<long long>(image), 100.0 * double(image) / double(capacity),
                static_cast<long long>(capacity));
    for (const QString& note : report.notes)
        std::printf("  %s\n", qPrintable(note));
}

} // namespace

TEST_P(DiscFillTest, TheImageLandsWithinTwoPercentBelowTheCapacity)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Content content = GetParam();
    DiscProject project;
    project.settings.name = QStringLiteral("fill");
    // 10 MB for 12 s: about 5.5 Mbit/s, what a single-layer DVD of 100 minutes is filled with;
    // asked for as a number of bytes, as a user may.
    project.settings.capacityBytes = 10'000'000;
    const double lengths[] = {5, 3, 4};
    for (int i = 0; i < 3; ++i)
        project.titles << ProbedTitle(
            MakeClip(folder.filePath(QStringLiteral("%1-%2.mp4").arg(QLatin1String(content.name)).arg(i)),
                     content.clip(lengths[i])));
    ASSERT_EQ(project.settings.quality, Quality::VeryHigh);
    ASSERT_TRUE(project.settings.fillsDisc());
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();

    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.makeIso = true;
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    const qint64 image = QFileInfo(report.result.made).size();
    printRun(content.name, plan, image, project.settings.capacityBytes, report);
    EXPECT_LE(image, project.settings.capacityBytes);
    EXPECT_GE(100.0 * double(image) / double(project.settings.capacityBytes), 98.0);
}

TEST(DiscFillMixTest, HardTitlesGetMoreOfTheDiscAndItStillLandsWithinTwoPercent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscProject project;
    project.settings.name = QStringLiteral("mix");
    project.settings.capacityBytes = 10'000'000;
    const Content contents[] = {{"easy", easy}, {"noiseRich", noiseRich}, {"realLooking", realLooking}};
    const double lengths[] = {5, 3, 4};
    for (int i = 0; i < 3; ++i)
        project.titles << ProbedTitle(MakeClip(folder.filePath(QLatin1String(contents[i].name) + ".mp4"),
                                               contents[i].clip(lengths[i])));
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();

    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.makeIso = true;
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    const qint64 image = QFileInfo(report.result.made).size();
    printRun("mix", plan, image, project.settings.capacityBytes, report);
    EXPECT_LE(image, project.settings.capacityBytes);
    EXPECT_GE(100.0 * double(image) / double(project.settings.capacityBytes), 98.0);

    // Bytes per second of each title's MPEG: the grain takes the most, the flat pattern the least.
    QMap<int, double> rate;
    for (qsizetype k = 0; k < report.done.size(); ++k)
        rate[report.done[k]] = double(report.doneBytes[k]) / lengths[report.done[k]];
    ASSERT_EQ(rate.size(), 3);
    EXPECT_GT(rate[1], rate[2]);
    EXPECT_GT(rate[2], rate[0]);
    EXPECT_GT(rate[1], 1.5 * rate[0]);
}

INSTANTIATE_TEST_SUITE_P(Contents, DiscFillTest,
                         ::testing::Values(Content{"easy", easy}, Content{"realLooking", realLooking},
                                           Content{"noiseRich", noiseRich}),
                         [](const ::testing::TestParamInfo<Content>& info) { return std::string(info.param.name); });
