/*
 * Checks PlanDisc and the size model behind it, using small helpers that build titles and
 * projects. The tests cover the video bitrate chosen to fill a disc with a one-percent margin, the
 * cap at the DVD bitrate when the disc is short, and the extra weight each title adds. They also
 * cover the grouping of neighbouring titles into title sets, refusals and warnings that name their
 * cause, and the summary line.
 */
#include "disc/DiscPlan.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinute = 60'000;

// The ratio follows the aspect, and audioChannels defaults to stereo.
DiscTitle title(qint64 playTimeMs, DvdAspect aspect = DvdAspect::Standard4x3, int audioChannels = 2)
{
    DiscTitle t;
    t.source = QStringLiteral("/videos/clip.mp4");
    t.name = QStringLiteral("clip");
    t.facts.playTimeMs = playTimeMs;
    t.facts.aspect = aspect;
    t.facts.ratio = aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    t.facts.audioChannels = audioChannels;
    return t;
}

// The capacity defaults to a single-layer DVD.
DiscProject project(const QList<DiscTitle>& titles, qint64 capacity = kSingleLayerDvdBytes)
{
    DiscProject p;
    p.titles = titles;
    p.settings.capacityBytes = capacity;
    return p;
}

TEST(DiscPlanTest, FillingTakesTheLargestBitrateThatFitsWithAMargin)
{
    for (const qint64 capacity : {kSingleLayerDvdBytes, kDualLayerDvdBytes, kMiniDvdBytes, qint64(2'000'000'000)}) {
        const DiscProject disc = project({title(40 * kMinute), title(35 * kMinute, DvdAspect::Wide16x9),
                                          title(50 * kMinute, DvdAspect::Standard4x3, 6)},
                                         capacity);
        const DiscPlan plan = PlanDisc(disc);
        ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();
        // bytes × 101 ≤ capacity × 100 keeps the prediction within capacity / 1.01; with the check
        // at the next line, one kbit/s more breaks this, so the plan has the largest bitrate that
        // fits. For example, at 2,000,000,000 bytes the limit is about 1,980,198,019 bytes.
        EXPECT_LE(PredictedDiscBytes(disc.titles, disc.settings, plan.videoKbps) * 101, capacity * 100);
        EXPECT_GT(PredictedDiscBytes(disc.titles, disc.settings, plan.videoKbps + 1) * 101, capacity * 100);
        EXPECT_EQ(plan.predictedBytes, PredictedDiscBytes(disc.titles, disc.settings, plan.videoKbps));
        EXPECT_TRUE(plan.fits());
        // Stereo titles get 192 kbit/s and the six-channel title gets the surround rate.
        EXPECT_EQ(plan.audioKbps, (QList<int>{192, 192, kSurroundAudioKbps}));
    }
}

TEST(DiscPlanTest, AShortDiscIsCappedAtTheDvdRateLessTheLargestAudio)
{
    const DiscPlan plan = PlanDisc(project({title(kMinute), title(kMinute, DvdAspect::Standard4x3, 6)}));
    // Video plus the loudest audio track must stay within the DVD maximum, so the surround track
    // sets the cap even though the other title is stereo.
    EXPECT_EQ(plan.videoKbps, kDvdMaxBitrateKbps - kSurroundAudioKbps);
    EXPECT_TRUE(plan.warnings.isEmpty());
}

TEST(DiscPlanTest, SeveralTitlesWeighMoreThanTheirSumOfSingleTitles)
{
    // Every further title has its own tables and its own encoder start: the disc model must not
    // forget them, or a disc of many short clips would overflow.
    const DiscSettings settings;
    const QList<DiscTitle> many(20, title(kMinute));
    qint64 videoAndAudio = 0;
    for (const DiscTitle& t : many) {
        const ImageSize alone = PredictedImageSize({60.0, 5000, 192, TvStandard::Pal});
        videoAndAudio += alone.titleBytes + alone.encoderStartBytes;
        (void)t;
    }
    // The sum is twenty copies of one single-minute title with its encoder start; the disc must
    // weigh more than that and more than one 20-minute title.
    EXPECT_GT(PredictedDiscBytes(many, settings, 5000), videoAndAudio);
    EXPECT_GT(PredictedDiscBytes(many, settings, 5000),
              PredictedImageSize({20 * 60.0, 5000, 192, TvStandard::Pal}).total());
}

TEST(DiscPlanTest, NeighboursOfOneShapeAndSoundShareATitleSet)
{
    const QList<DiscTitle> titles = {title(kMinute),
                                     title(kMinute, DvdAspect::Standard4x3, 0), // silent stereo track
                                     title(kMinute, DvdAspect::Wide16x9),
                                     title(kMinute, DvdAspect::Wide16x9),
                                     title(kMinute, DvdAspect::Wide16x9, 6),
                                     title(kMinute, DvdAspect::Standard4x3, 1),
                                     title(kMinute)};
    // Only neighbours with the same aspect and channels share a set; the silent title joins the
    // stereo set as a two-channel title, the mono title stands alone, and the last stereo title
    // does not rejoin set 0.
    const QList<TitleSetPlan> sets = GroupTitleSets(titles);
    ASSERT_EQ(sets.size(), 5);
    EXPECT_EQ(sets[0].titles, (QList<int>{0, 1}));
    EXPECT_EQ(sets[0].audioChannels, 2);
    EXPECT_EQ(sets[1].titles, (QList<int>{2, 3}));
    EXPECT_EQ(sets[1].aspect, DvdAspect::Wide16x9);
    EXPECT_EQ(sets[2].titles, (QList<int>{4}));
    EXPECT_EQ(sets[2].audioChannels, 6);
    EXPECT_EQ(sets[3].titles, (QList<int>{5}));
    EXPECT_EQ(sets[3].audioChannels, 1);
    EXPECT_EQ(sets[4].titles, (QList<int>{6}));
}

TEST(DiscPlanTest, RefusalsNameTheCause)
{
    struct Case {
        const char* what;
        DiscProject disc;
        const char* expected;
    };
    DiscProject unknownLength = project({title(kMinute), title(0)});
    unknownLength.titles[1].name = QStringLiteral("Broken clip");
    // The limit is 99 titles; 12 hours overflows a single layer and is pointed to dvd9, while 40
    // hours fits no disc and asks for a split.
    const Case cases[] = {
        {"no titles", project({}), "no titles"},
        {"too many", project(QList<DiscTitle>(100, title(kMinute))), "at most 99 titles; this disc has 100"},
        {"too long for a single layer", project(QList<DiscTitle>(12, title(60 * kMinute))),
         "they need "}, // the capacity it names is checked below
        {"too long for any disc", project(QList<DiscTitle>(40, title(60 * kMinute))), "split them"},
        {"unknown play time", unknownLength, "\"Broken clip\" is unknown"},
    };
    for (const Case& c : cases) {
        const DiscPlan plan = PlanDisc(c.disc);
        EXPECT_TRUE(plan.refused()) << c.what;
        EXPECT_TRUE(plan.refusal.contains(QLatin1String(c.expected))) << c.what << ": " << plan.refusal.toStdString();
    }
    // The refusal names both the disc it needs and the total play time as h:mm:ss.
    const DiscPlan twelveHours = PlanDisc(project(QList<DiscTitle>(12, title(60 * kMinute))));
    EXPECT_TRUE(twelveHours.refusal.contains(QLatin1String("dual-layer disc (dvd9)"))) << twelveHours.refusal.toStdString();
    EXPECT_TRUE(twelveHours.refusal.contains(QLatin1String("12:00:00"))) << twelveHours.refusal.toStdString();
}

TEST(DiscPlanTest, AFixedBitrateIsKeptAndWarnedAbout)
{
    DiscProject disc = project({title(30 * kMinute), title(0)}, kMiniDvdBytes);
    disc.settings.fixedVideoKbps = 1500;
    const DiscPlan low = PlanDisc(disc);
    // The title with no play time is still planned, because a fixed bitrate does not depend on
    // length.
    ASSERT_FALSE(low.refused()) << low.refusal.toStdString(); // a fixed bitrate needs no play time
    EXPECT_EQ(low.videoKbps, 1500);
    ASSERT_EQ(low.warnings.size(), 1);
    EXPECT_TRUE(low.warnings[0].contains(QLatin1String("below 2000"))) << low.warnings[0].toStdString();

    disc.settings.fixedVideoKbps = 9000;
    disc.titles = {title(60 * kMinute)};
    const DiscPlan tooBig = PlanDisc(disc);
    EXPECT_EQ(tooBig.videoKbps, 9000);
    // A fixed bitrate is kept even when the disc overflows; that is only warned about.
    EXPECT_FALSE(tooBig.fits());
    EXPECT_TRUE(tooBig.warnings.join(QLatin1Char(' ')).contains(QLatin1String("do not fit"))) << tooBig.warnings.join(QLatin1Char('\n')).toStdString();

    disc.settings.fixedVideoKbps = 9800; // beyond what the sound leaves
    // The fixed bitrate is clamped to the DVD maximum less this disc's stereo 192 kbit/s.
    EXPECT_EQ(PlanDisc(disc).videoKbps, kDvdMaxBitrateKbps - 192);
}

TEST(DiscPlanTest, SummaryLineTellsSizeShareAndBitrate)
{
    DiscPlan plan;
    plan.predictedBytes = 2'350'186'496;
    plan.capacityBytes = kSingleLayerDvdBytes;
    plan.videoKbps = 4321;
    // Sizes are in decimal megabytes, so 2,350,186,496 bytes is shown as 2350 MB.
    EXPECT_EQ(plan.summaryLine(), QStringLiteral("Predicted size: 2350 MB (50% of the disc), video bitrate 4321 kbit/s"));
}

} // namespace
