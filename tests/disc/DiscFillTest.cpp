// A disc filled by the plan lands where it should: the image at most the capacity and at most 2 %
// below it, on easy, real-looking and noise-rich content alike, and on a mix of them, where the
// hard titles get more of the disc than the easy ones.

#include "DiscRunSupport.h"
#include "TestClips.h"

#include "disc/DiscPlan.h"
#include "disc/DiscRun.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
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

// Titles of 5, 3 and 4 s on 10 MB: about 5.5 Mbit/s, what a single-layer DVD of 100 minutes is
// filled with; asked for as a number of bytes, as a user may.
constexpr double kLengths[] = {5, 3, 4};
constexpr qint64 kCapacity = 10'000'000;

// Fills the disc with a title of each content, into an image that must land within 2 % below
// the capacity.
void fillDisc(const QTemporaryDir& folder, const char* name, const std::array<Content, 3>& contents,
              DiscRunReport* report)
{
    DiscProject project;
    project.settings.name = QLatin1String(name);
    project.settings.capacityBytes = kCapacity;
    for (int i = 0; i < 3; ++i)
        project.titles << ProbedTitle(MakeClip(
            folder.filePath(QStringLiteral("%1-%2.mp4").arg(QLatin1String(contents[i].name)).arg(i)),
            contents[i].clip(kLengths[i])));
    ASSERT_EQ(project.settings.quality, Quality::Good);
    ASSERT_TRUE(project.settings.fillsDisc());
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();

    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.makeIso = true;
    *report = RunDisc(project, options);
    ASSERT_TRUE(report->result.succeeded) << report->result.error.toStdString();
    const qint64 image = QFileInfo(report->result.made).size();
    const double share = 100.0 * double(image) / double(kCapacity);
    std::printf("%s: image %lld bytes, %.2f %% of %lld\n", name, static_cast<long long>(image), share,
                static_cast<long long>(kCapacity));
    for (const QString& note : report->notes)
        std::printf("  %s\n", qPrintable(note));
    EXPECT_LE(image, kCapacity);
    EXPECT_GE(share, 98.0);
}

} // namespace

TEST_P(DiscFillTest, TheImageLandsWithinTwoPercentBelowTheCapacity)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Content content = GetParam();
    DiscRunReport report;
    fillDisc(folder, content.name, {content, content, content}, &report);
}

TEST(DiscFillMixTest, HardTitlesGetMoreOfTheDiscAndItStillLandsWithinTwoPercent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscRunReport report;
    fillDisc(folder, "mix", {Content{"easy", easy}, Content{"noiseRich", noiseRich}, Content{"realLooking", realLooking}},
             &report);
    if (HasFatalFailure())
        return;
    // Bytes per second of each title's MPEG: the grain takes the most, the flat pattern the least.
    QMap<int, double> rate;
    for (qsizetype k = 0; k < report.done.size(); ++k)
        rate[report.done[k]] = double(report.doneBytes[k]) / kLengths[report.done[k]];
    ASSERT_EQ(rate.size(), 3);
    EXPECT_GT(rate[1], rate[2]);
    EXPECT_GT(rate[2], rate[0]);
    EXPECT_GT(rate[1], 1.5 * rate[0]);
}

INSTANTIATE_TEST_SUITE_P(Contents, DiscFillTest,
                         ::testing::Values(Content{"easy", easy}, Content{"realLooking", realLooking},
                                           Content{"noiseRich", noiseRich}),
                         [](const ::testing::TestParamInfo<Content>& info) { return std::string(info.param.name); });
