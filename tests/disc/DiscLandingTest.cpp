// Where a filled disc lands: bitrates carried from title to title, and a title whose result
// would put the image outside its window encoded again at a bitrate scaled by its miss.

#include "disc/DiscLanding.h"

#include "disc/DiscPlan.h"

#include <gtest/gtest.h>

namespace {

DiscProject threeTitles()
{
    DiscProject project;
    project.settings.capacityBytes = 100'000'000;
    for (const qint64 seconds : {60, 40, 50}) {
        DiscTitle title;
        title.facts.playTimeMs = seconds * 1000;
        title.facts.ratio = 4.0 / 3.0;
        title.facts.audioChannels = 2;
        project.titles << title;
    }
    return project;
}

struct Landing {
    DiscProject project = threeTitles();
    DiscPlan plan = PlanDisc(project);
    DiscLanding landing{project.titles, project.settings, plan.videoKbps};

    qint64 capacity() const { return project.settings.capacityBytes; }
    // The MPEG that makes the image the given share of the capacity, the others as they are.
    qint64 bytesForImage(double share, qint64 others) const
    {
        return qint64(double(capacity()) * share) - landing.overheadBytes() - others;
    }
};

} // namespace

TEST(DiscLandingTest, TheFirstTitleGetsThePlansBitrate)
{
    Landing l;
    EXPECT_NEAR(l.landing.rateForNext(0), l.plan.videoKbps, 2);
}

TEST(DiscLandingTest, WhatATitleMissedIsCarriedToTheTitlesAfterIt)
{
    Landing over;
    over.landing.setFinished(0, over.landing.predictedBytes(0, over.plan.videoKbps) * 105 / 100);
    EXPECT_LT(over.landing.rateForNext(1), over.plan.videoKbps - 50);

    Landing under;
    under.landing.setFinished(0, under.landing.predictedBytes(0, under.plan.videoKbps) * 90 / 100);
    EXPECT_GT(under.landing.rateForNext(1), under.plan.videoKbps + 100);

    // Carried forward, the disc is still aimed at the same place.
    EXPECT_NEAR(double(over.landing.projectedImageBytes()), double(over.landing.aimBytes()), 0.001 * over.capacity());
}

TEST(DiscLandingTest, TheLastTitleIsEncodedAgainWhenTheImageLeavesItsWindow)
{
    struct Case {
        double imageShare;   // of the capacity, with the last title's result
        int expected;        // -1: smaller, 0: taken, +1: larger
    };
    const Case cases[] = {{1.02, -1}, {0.999, -1}, {0.99, 0}, {0.985, 0}, {0.975, +1}, {0.90, +1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageShare);
        Landing l;
        const int kbps = l.plan.videoKbps;
        const qint64 first = l.landing.predictedBytes(0, kbps);
        const qint64 second = l.landing.predictedBytes(1, kbps);
        l.landing.setFinished(0, first);
        l.landing.setFinished(1, second);
        l.landing.setRunning(2, kbps);
        const qint64 last = l.bytesForImage(c.imageShare, first + second);
        const std::optional<int> again = l.landing.correction(2, kbps, last, 0, 0);
        if (c.expected == 0) {
            EXPECT_FALSE(again.has_value());
            continue;
        }
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again < kbps, c.expected < 0);
        // The new bitrate aims the image at the middle of the window: a video part scaled by the miss.
        const double scaledVideo = double(*again) / kbps;
        const qint64 fixed = l.landing.predictedBytes(2, 0);
        const double wanted = double(l.landing.aimBytes() - l.landing.overheadBytes() - first - second - fixed);
        EXPECT_NEAR(scaledVideo, wanted / double(last - fixed), 0.002);
    }
}

TEST(DiscLandingTest, AnEncoderAtItsQualityFloorIsNotAskedAgainAndAgain)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    const qint64 first = l.landing.predictedBytes(0, kbps);
    const qint64 second = l.landing.predictedBytes(1, kbps);
    l.landing.setFinished(0, first);
    l.landing.setFinished(1, second);
    const qint64 small = l.bytesForImage(0.95, first + second);
    // Asked for more, it gave 1 % more: the picture needs no more bits.
    EXPECT_FALSE(l.landing.correction(2, kbps + 500, small * 101 / 100, 1, small).has_value());
    // Asked for more, it gave clearly more but not enough yet: once more.
    EXPECT_TRUE(l.landing.correction(2, kbps + 500, l.bytesForImage(0.975, first + second), 1, small).has_value());
}

TEST(DiscLandingTest, AnOvershootTheLaterTitlesCanTakeIsKeptUnlessItIsLarge)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    l.landing.setRunning(0, kbps);
    const qint64 share = l.landing.predictedBytes(0, kbps);
    EXPECT_FALSE(l.landing.correction(0, kbps, share * 103 / 100, 0, 0).has_value());
    EXPECT_FALSE(l.landing.correction(0, kbps, share * 90 / 100, 0, 0).has_value()) << "the rest take up a shortfall";
    const std::optional<int> again = l.landing.correction(0, kbps, share * 110 / 100, 0, 0);
    ASSERT_TRUE(again.has_value());
    EXPECT_LT(*again, kbps);
}

TEST(DiscLandingTest, AnImageThatWouldNotFitIsTriedBeyondTheUsualNumberOfCorrections)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    const qint64 first = l.landing.predictedBytes(0, kbps);
    const qint64 second = l.landing.predictedBytes(1, kbps);
    l.landing.setFinished(0, first);
    l.landing.setFinished(1, second);
    const qint64 tooLarge = l.bytesForImage(1.01, first + second);
    EXPECT_TRUE(l.landing.correction(2, kbps, tooLarge, kMostCorrections, tooLarge).has_value());
    const qint64 slightlyLow = l.bytesForImage(0.978, first + second);
    EXPECT_FALSE(l.landing.correction(2, kbps, slightlyLow, kMostCorrections, 0).has_value());
}

// Made smaller once (its result over its share), the last title came out below the window:
// it is made larger again, not taken for an encoder at its floor.
TEST(DiscLandingTest, ACorrectionDownwardsDoesNotStopOneUpwards)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    const qint64 first = l.landing.predictedBytes(0, kbps);
    const qint64 second = l.landing.predictedBytes(1, kbps);
    l.landing.setFinished(0, first);
    l.landing.setFinished(1, second);
    const qint64 before = l.bytesForImage(1.01, first + second);
    const qint64 after = l.bytesForImage(0.975, first + second);
    const std::optional<int> again = l.landing.correction(2, kbps - 300, after, 1, before);
    ASSERT_TRUE(again.has_value());
    EXPECT_GT(*again, kbps - 300);
}
