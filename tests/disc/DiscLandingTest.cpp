// Where a filled disc lands: bitrates carried from title to title, shared by what the titles'
// first passes measured, and a title whose result would put the image outside its window
// encoded again at a bitrate scaled by its miss.

#include "MadeUpDemand.h"

#include "disc/DiscLanding.h"
#include "disc/DiscPlan.h"

#include <gtest/gtest.h>

namespace {

DiscProject titlesOf(const QList<int>& seconds, qint64 capacity)
{
    DiscProject project;
    project.settings.capacityBytes = capacity;
    for (const int s : seconds) {
        DiscTitle title;
        title.facts.playTimeMs = s * 1000;
        title.facts.ratio = 4.0 / 3.0;
        title.facts.audioChannels = 2;
        project.titles << title;
    }
    return project;
}

struct Landing {
    DiscProject project = titlesOf({60, 40, 50}, 100'000'000);
    DiscPlan plan = PlanDisc(project);
    DiscLanding landing{project.titles, project.settings, plan.videoKbps};

    qint64 capacity() const { return project.settings.capacityBytes; }
    // The first two titles finished as predicted at the plan's bitrate; returns their bytes.
    qint64 finishFirstTwo()
    {
        const qint64 first = landing.predictedBytes(0, plan.videoKbps);
        const qint64 second = landing.predictedBytes(1, plan.videoKbps);
        landing.setFinished(0, first);
        landing.setFinished(1, second);
        return first + second;
    }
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
        const qint64 firstTwo = l.finishFirstTwo();
        l.landing.setRunning(2, kbps);
        const qint64 last = l.bytesForImage(c.imageShare, firstTwo);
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
        const double wanted = double(l.landing.aimBytes() - l.landing.overheadBytes() - firstTwo - fixed);
        EXPECT_NEAR(scaledVideo, wanted / double(last - fixed), 0.002);
    }
}

TEST(DiscLandingTest, AnEncoderAtItsQualityFloorIsNotAskedAgainAndAgain)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    const qint64 firstTwo = l.finishFirstTwo();
    const qint64 small = l.bytesForImage(0.95, firstTwo);
    // Asked for more, it gave 1 % more: the picture needs no more bits.
    EXPECT_FALSE(l.landing.correction(2, kbps + 500, small * 101 / 100, 1, small).has_value());
    // Asked for more, it gave clearly more but not enough yet: once more.
    EXPECT_TRUE(l.landing.correction(2, kbps + 500, l.bytesForImage(0.975, firstTwo), 1, small).has_value());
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
    const qint64 firstTwo = l.finishFirstTwo();
    const qint64 tooLarge = l.bytesForImage(1.01, firstTwo);
    EXPECT_TRUE(l.landing.correction(2, kbps, tooLarge, kMostCorrections, tooLarge).has_value());
    const qint64 slightlyLow = l.bytesForImage(0.978, firstTwo);
    EXPECT_FALSE(l.landing.correction(2, kbps, slightlyLow, kMostCorrections, 0).has_value());
}

// Made smaller once (its result over its share), the last title came out below the window:
// it is made larger again, not taken for an encoder at its floor.
TEST(DiscLandingTest, ACorrectionDownwardsDoesNotStopOneUpwards)
{
    Landing l;
    const int kbps = l.plan.videoKbps;
    const qint64 firstTwo = l.finishFirstTwo();
    const qint64 before = l.bytesForImage(1.01, firstTwo);
    const qint64 after = l.bytesForImage(0.975, firstTwo);
    const std::optional<int> again = l.landing.correction(2, kbps - 300, after, 1, before);
    ASSERT_TRUE(again.has_value());
    EXPECT_GT(*again, kbps - 300);
}

TEST(DiscLandingTest, AFilledDiscGivesHardTitlesMoreAndEasyOnesWhatTheyUse)
{
    const DiscProject project = titlesOf({60, 60, 60}, 100'000'000);
    const DiscPlan plan = PlanDisc(project);
    DiscLanding landing(project.titles, project.settings, plan.videoKbps);
    landing.setDemand(0, MadeUpDemand(1500, 100'000)); // hard
    landing.setDemand(1, MadeUpDemand(1500, 60'000));  // middling
    landing.setDemand(2, MadeUpDemand(1500, 400));     // nearly still: little to spend bits on

    const int hard = landing.rateForNext(0);
    const int middling = landing.rateForNext(1);
    const int easy = landing.rateForNext(2);
    EXPECT_GT(hard, middling);
    EXPECT_GT(middling, easy);
    EXPECT_LT(easy, plan.videoKbps / 4);
    EXPECT_GT(hard, plan.videoKbps);
    // The easy title is given no more than it takes at the finest quantizer.
    const FirstPassDemand easyDemand = MadeUpDemand(1500, 400);
    EXPECT_LE(easy, easyDemand.kbpsAt(1e9, kMadeUpFramesPerSecond, MadeUpQcompress()));
    EXPECT_NEAR(double(landing.projectedImageBytes()), double(landing.aimBytes()), 0.002 * 100'000'000);

    // The first one started and came out as aimed: the others keep their shares.
    landing.setRunning(0, hard);
    landing.setFinished(0, landing.predictedBytes(0, hard));
    EXPECT_NEAR(landing.rateForNext(1), middling, 2);
}

TEST(DiscLandingTest, WithoutEveryWaitingTitlesDemandTheyShareOneBitrate)
{
    const DiscProject project = titlesOf({60, 60}, 120'000'000);
    const DiscPlan plan = PlanDisc(project);
    DiscLanding landing(project.titles, project.settings, plan.videoKbps);
    landing.setDemand(0, MadeUpDemand(1500, 100'000));
    EXPECT_NEAR(landing.rateForNext(0), plan.videoKbps, 2);
    EXPECT_EQ(landing.rateForNext(0), landing.rateForNext(1));
}

// A title 10 % over its share is encoded again only when that would take bits from a title to
// come: one whose pictures are at the finest quantizer already loses nothing to it.
TEST(DiscLandingTest, AnOvershootIsKeptWhenTheTitlesToComeLoseNothingByIt)
{
    const DiscProject project = titlesOf({60, 60}, 100'000'000);
    const DiscPlan plan = PlanDisc(project);
    for (const bool secondIsStill : {true, false}) {
        SCOPED_TRACE(secondIsStill);
        DiscLanding landing(project.titles, project.settings, plan.videoKbps);
        landing.setDemand(0, MadeUpDemand(1500, 100'000));
        landing.setDemand(1, MadeUpDemand(1500, secondIsStill ? 400 : 100'000));
        const int rate = landing.rateForNext(0);
        landing.setRunning(0, rate);
        const qint64 share = landing.predictedBytes(0, rate);
        EXPECT_EQ(landing.correction(0, rate, share * 110 / 100, 0, 0).has_value(), !secondIsStill);
    }
}
