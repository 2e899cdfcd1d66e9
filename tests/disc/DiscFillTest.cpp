// A disc filled by the plan lands where it should: the image at most the capacity and at most 2 %
// below it, on easy, real-looking and noise-rich content alike.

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
    const double share = 100.0 * double(image) / double(project.settings.capacityBytes);
    std::printf("%s: plan %d kbit/s, image %lld bytes, %.2f %% of %lld\n", content.name, plan.videoKbps,
                static_cast<long long>(image), share, static_cast<long long>(project.settings.capacityBytes));
    for (const QString& note : report.notes)
        std::printf("  %s\n", qPrintable(note));
    EXPECT_LE(image, project.settings.capacityBytes);
    EXPECT_GE(share, 98.0);
}

INSTANTIATE_TEST_SUITE_P(Contents, DiscFillTest,
                         ::testing::Values(Content{"easy", easy}, Content{"realLooking", realLooking},
                                           Content{"noiseRich", noiseRich}),
                         [](const ::testing::TestParamInfo<Content>& info) { return std::string(info.param.name); });
