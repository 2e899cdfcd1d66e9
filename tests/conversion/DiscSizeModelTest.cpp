#include "conversion/DiscSizeModel.h"

#include "QtPrinting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr TvStandard kPal = TvStandard::Pal;
constexpr TvStandard kNtsc = TvStandard::Ntsc;

qint64 predicted(double seconds, int videoKbps, int audioKbps, TvStandard tvStandard)
{
    return PredictedImageSize({seconds, videoKbps, audioKbps, tvStandard}).total();
}

// Images made by bench/calibrate-size: 20-second noise-rich clips converted with the program's
// arguments (mencoder without sound, as it cannot encode any here), authored by dvdauthor from
// the program's project file and packed by mkisofs with the program's arguments.
struct Measurement {
    const char* encoder;
    TvStandard tvStandard;
    int videoKbps;
    int audioKbps;
    double seconds;
    qint64 imageBytes;
};

const Measurement kMeasurements[] = {
    {"ffmpeg", kPal, 2000, 192, 20, 6709248},     {"ffmpeg", kPal, 4000, 192, 20, 11722752},
    {"ffmpeg", kPal, 6000, 192, 20, 16779264},    {"ffmpeg", kPal, 8000, 192, 20, 21825536},
    {"mencoder", kPal, 2000, 0, 20, 6303744},     {"mencoder", kPal, 4000, 0, 20, 11319296},
    {"mencoder", kPal, 6000, 0, 20, 16343040},    {"mencoder", kPal, 8000, 0, 20, 21391360},
    {"ffmpeg", kNtsc, 2000, 192, 20, 6711296},    {"ffmpeg", kNtsc, 4000, 192, 20, 11755520},
    {"ffmpeg", kNtsc, 6000, 192, 20, 16809984},   {"ffmpeg", kNtsc, 8000, 192, 20, 21852160},
    {"mencoder", kNtsc, 2000, 0, 20, 6301696},    {"mencoder", kNtsc, 4000, 0, 20, 11329536},
    {"mencoder", kNtsc, 6000, 0, 20, 16365568},   {"mencoder", kNtsc, 8000, 0, 20, 21413888},
};

class MeasuredImages : public ::testing::TestWithParam<Measurement> {};

TEST_P(MeasuredImages, LandWithinTwoPercentAndNeverOnePercentAbove)
{
    const Measurement m = GetParam();
    const qint64 prediction = predicted(m.seconds, m.videoKbps, m.audioKbps, m.tvStandard);
    const double over = double(m.imageBytes - prediction) / double(prediction);
    EXPECT_LE(std::abs(over), 0.02) << m.encoder << " " << m.videoKbps << ": image " << m.imageBytes
                                     << ", predicted " << prediction;
    EXPECT_LE(over, 0.01) << m.encoder << " " << m.videoKbps;
}

INSTANTIATE_TEST_SUITE_P(CalibrationRuns, MeasuredImages, ::testing::ValuesIn(kMeasurements),
                         [](const ::testing::TestParamInfo<Measurement>& info) {
                             const Measurement& m = info.param;
                             return std::string(m.encoder) + (m.tvStandard == kPal ? "Pal" : "Ntsc")
                                    + std::to_string(m.videoKbps);
                         });

// The IFO files and the file system of long titles, measured on titles made by repeating a
// short encode (bench/calibrate-size long=1).
TEST(PredictedImageSize, NavigationAndFileSystemAsMeasured)
{
    struct Row {
        double seconds;
        int videoKbps;
        qint64 navigationBytes;
        qint64 fileSystemBytes;
    };
    const Row rows[] = {
        {10, 6000, 36864, 929792},
        {20, 2000, 36864, 929792},
        {3600, 500, 94208, 929792},
        {1200, 8000, 57344, 931840}, // 1.2 GB: dvdauthor splits the title into two VOB files
    };
    for (const Row& row : rows) {
        const ImageSize size = PredictedImageSize({row.seconds, row.videoKbps, 192, kPal});
        EXPECT_EQ(size.navigationBytes, row.navigationBytes) << row.seconds << " s";
        EXPECT_EQ(size.fileSystemBytes, row.fileSystemBytes) << row.seconds << " s";
    }
}

TEST(PredictedImageSize, AnEmptyTitleLeavesTheFixedParts)
{
    for (const double seconds : {0.0, -1.0, -7200.0}) {
        const ImageSize size = PredictedImageSize({seconds, 8000, 192, kPal});
        EXPECT_EQ(size.titleBytes, 0) << seconds;
        EXPECT_EQ(size.encoderStartBytes, 0) << seconds;
        EXPECT_EQ(size.total(), size.navigationBytes + size.fileSystemBytes) << seconds;
        EXPECT_GT(size.fileSystemBytes, 0) << seconds;
    }
}

TEST(PredictedImageSize, GrowsWithEveryInput)
{
    const qint64 base = predicted(3600, 5000, 192, kPal);
    EXPECT_GT(predicted(3601, 5000, 192, kPal), base);
    EXPECT_GT(predicted(3600, 5001, 192, kPal), base);
    EXPECT_GT(predicted(3600, 5000, 224, kPal), base);
    // The same play time holds fewer, longer VOBUs in NTSC (18 frames at 29.97) than in PAL.
    EXPECT_LT(predicted(3600, 5000, 192, kNtsc), base);
}

TEST(PredictedImageSize, AFilmSpendsAboutTwoPercentOnTheContainer)
{
    // 90 minutes at 5000 + 192 kbit/s: 3.5 GB of streams; pack and PES headers take 1.1 %,
    // a navigation pack and padding per 0.6-second VOBU 0.8 %, the rest is a few hundred KB.
    const double streams = (5000 + 192) * 125.0 * 5400;
    const double overhead = double(predicted(5400, 5000, 192, kPal)) / streams - 1;
    EXPECT_GT(overhead, 0.015);
    EXPECT_LT(overhead, 0.025);
}

// The largest bitrate fits with its 1 % on top, one more does not (unless capped).
void expectLargestFit(double seconds, int audioKbps, TvStandard tvStandard, qint64 capacity)
{
    const std::optional<int> k = LargestFittingVideoBitrate(seconds, audioKbps, tvStandard, capacity);
    ASSERT_TRUE(k.has_value()) << seconds << " s";
    EXPECT_LE(predicted(seconds, *k, audioKbps, tvStandard) * 101, capacity * 100) << seconds << " s";
    if (*k < kDvdMaxBitrateKbps - audioKbps) {
        EXPECT_GT(predicted(seconds, *k + 1, audioKbps, tvStandard) * 101, capacity * 100) << seconds << " s";
    }
}

TEST(LargestFittingVideoBitrate, KeepsTheMargin)
{
    expectLargestFit(5400, 192, kPal, kSingleLayerDvdBytes);
    expectLargestFit(7200, 192, kPal, kSingleLayerDvdBytes);
    expectLargestFit(7200, 384, kNtsc, kSingleLayerDvdBytes);
    expectLargestFit(10800, 128, kPal, kSingleLayerDvdBytes);
    expectLargestFit(14400, 192, kPal, kDualLayerDvdBytes);
}

TEST(LargestFittingVideoBitrate, ShortTitlesStopAtTheDvdMaximumLessTheAudio)
{
    EXPECT_EQ(LargestFittingVideoBitrate(60, 192, kPal), 9608);
    EXPECT_EQ(LargestFittingVideoBitrate(3600, 384, kNtsc), 9416);
    EXPECT_EQ(LargestFittingVideoBitrate(3600, 0, kPal), 9800);
    // No play time: only the fixed parts, which always fit.
    EXPECT_EQ(LargestFittingVideoBitrate(0, 192, kPal), 9608);
    EXPECT_EQ(LargestFittingVideoBitrate(-30, 192, kPal), 9608);
}

TEST(LargestFittingVideoBitrate, LongTitles)
{
    // Two hours: about what the probe recommends, 4876.
    const std::optional<int> twoHours = LargestFittingVideoBitrate(7200, 192, kPal);
    ASSERT_TRUE(twoHours.has_value());
    EXPECT_NEAR(*twoHours, 4876, 50);
    // Three hours: below the probe's 3174, which leaves no room for the container.
    const std::optional<int> threeHours = LargestFittingVideoBitrate(10800, 192, kPal);
    ASSERT_TRUE(threeHours.has_value());
    EXPECT_LT(*threeHours, 3174);
    EXPECT_GT(*threeHours, 3000);
    // A dual-layer disc takes more, a single one ever less as the title grows.
    EXPECT_GT(LargestFittingVideoBitrate(10800, 192, kPal, kDualLayerDvdBytes).value_or(0), 5500);
    EXPECT_LT(LargestFittingVideoBitrate(14400, 192, kPal).value_or(0), *threeHours);
}

TEST(LargestFittingVideoBitrate, NothingFits)
{
    // Fifty hours: the sound and the navigation packs alone overflow the disc.
    EXPECT_EQ(LargestFittingVideoBitrate(180000, 192, kPal), std::nullopt);
    // The sound takes the whole DVD bitrate.
    EXPECT_EQ(LargestFittingVideoBitrate(60, 9800, kPal), std::nullopt);
    EXPECT_EQ(LargestFittingVideoBitrate(60, 12000, kPal), std::nullopt);
    // A disc smaller than the file system.
    EXPECT_EQ(LargestFittingVideoBitrate(60, 192, kPal, 500'000), std::nullopt);
}

TEST(SizeLines, WholeMegabytesAndPercentRoundedHalfToEven)
{
    struct Row {
        qint64 bytes;
        const char* predicted;
        const char* image;
    };
    const Row rows[] = {
        {kSingleLayerDvdBytes, "Predicted size: 4700 MB (100% of a single-layer DVD)",
         "Image size: 4700 MB (100% of a single-layer DVD)"},
        {kDualLayerDvdBytes, "Predicted size: 8544 MB (182% of a single-layer DVD)",
         "Image size: 8544 MB (182% of a single-layer DVD)"},
        // An eighth of the disc: 587.546624 MB and 12.5 %, which goes to 12.
        {kSingleLayerDvdBytes / 8, "Predicted size: 588 MB (12% of a single-layer DVD)",
         "Image size: 588 MB (12% of a single-layer DVD)"},
        // Three eighths: 37.5 % goes to 38.
        {kSingleLayerDvdBytes / 8 * 3, "Predicted size: 1763 MB (38% of a single-layer DVD)",
         "Image size: 1763 MB (38% of a single-layer DVD)"},
        {2'500'000, "Predicted size: 2 MB (0% of a single-layer DVD)", "Image size: 2 MB (0% of a single-layer DVD)"},
        {3'500'000, "Predicted size: 4 MB (0% of a single-layer DVD)", "Image size: 4 MB (0% of a single-layer DVD)"},
        {0, "Predicted size: 0 MB (0% of a single-layer DVD)", "Image size: 0 MB (0% of a single-layer DVD)"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PredictedSizeLine(row.bytes), QString::fromLatin1(row.predicted));
        EXPECT_EQ(ImageSizeLine(row.bytes), QString::fromLatin1(row.image));
    }
}

TEST(SizeLines, Fit)
{
    EXPECT_EQ(FitLine(4876), "Fits a single-layer DVD up to video bitrate 4876");
    EXPECT_EQ(FitLine(9608), "Fits a single-layer DVD up to video bitrate 9608");
}

} // namespace
