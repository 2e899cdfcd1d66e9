#include "conversion/DiscSizeModel.h"
#include "conversion/SizeForecast.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

constexpr TvStandard kPal = TvStandard::Pal;
constexpr TvStandard kNtsc = TvStandard::Ntsc;

struct Row {
    const char* what;
    std::optional<qint64> playTimeMilliseconds;
    int videoKbps;
    int audioKbps;
    TvStandard tvStandard;
    const char* sizeLine;
    const char* fitLine;
    bool fits;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.what;
}

class ForecastRows : public ::testing::TestWithParam<Row> {};

TEST_P(ForecastRows, Lines)
{
    const Row& row = GetParam();
    const SizeForecast forecast = ForecastSize(row.playTimeMilliseconds, row.videoKbps, row.audioKbps, row.tvStandard);
    EXPECT_EQ(forecast.sizeLine(), QString::fromLatin1(row.sizeLine));
    EXPECT_EQ(forecast.fitLine(), QString::fromLatin1(row.fitLine));
    EXPECT_EQ(forecast.fitsSingleLayer(), row.fits);
    const QStringList lines = forecast.memoLines();
    EXPECT_EQ(lines.first(), forecast.sizeLine());
    EXPECT_EQ(lines.size(), forecast.known() ? 2 : 1);
    EXPECT_EQ(lines.last(), forecast.known() ? forecast.fitLine() : forecast.sizeLine());
}

// 3 hours of 3174 + 192 kbit/s: 4.28 GB of video and 0.26 GB of sound, in 2048-byte packs that
// carry 2025 and 2016 bytes, 18,000 VOBUs of 3248 bytes beyond them, and a few MB of encoder
// start, IFO files and file system: 4,656,609,280 bytes.
INSTANTIATE_TEST_SUITE_P(
    Titles, ForecastRows,
    ::testing::Values(
        // The recommendation for 3 hours lies just above the largest bitrate that keeps its 1 %.
        Row{"3 h at its recommended bitrate", 10800000, 3174, 192, kPal,
            "Predicted size: 4657 MB (99% of a single-layer DVD)", "Fits a single-layer DVD up to video bitrate 3171",
            true},
        Row{"3 h at 8000", 10800000, 8000, 192, kPal, "Predicted size: 11246 MB (239% of a single-layer DVD)",
            "Fits a single-layer DVD up to video bitrate 3171", false},
        Row{"3 h NTSC", 10800000, 3174, 192, kNtsc, "Predicted size: 4657 MB (99% of a single-layer DVD)",
            "Fits a single-layer DVD up to video bitrate 3172", true},
        Row{"3 h with less sound", 10800000, 3174, 128, kPal, "Predicted size: 4569 MB (97% of a single-layer DVD)",
            "Fits a single-layer DVD up to video bitrate 3236", true},
        Row{"90 minutes", 5400000, 6576, 192, kPal, "Predicted size: 4651 MB (99% of a single-layer DVD)",
            "Fits a single-layer DVD up to video bitrate 6579", true},
        // Short titles are capped by the DVD's 9800 kbit/s, less the sound.
        Row{"6 seconds", 6000, 8000, 128, kPal, "Predicted size: 7 MB (0% of a single-layer DVD)",
            "Fits a single-layer DVD up to video bitrate 9672", true},
        Row{"100 hours: the sound alone is too much", 360000000, 0, 384, kPal,
            "Predicted size: 19509 MB (415% of a single-layer DVD)",
            "Does not fit a single-layer DVD at any video bitrate with audio bitrate 384", false},
        // Without a play time nothing can be said, and nothing is held against the settings.
        Row{"no play time", std::nullopt, 8000, 192, kPal, "Predicted size: n/a", "", true},
        Row{"a play time of 0", 0, 8000, 192, kPal, "Predicted size: n/a", "", true}));

TEST(SizeForecast, SameAsTheModel)
{
    const SizeForecast forecast = ForecastSize(7200500, 4876, 224, kNtsc);
    ASSERT_TRUE(forecast.known());
    EXPECT_DOUBLE_EQ(*forecast.seconds, 7200.5);
    EXPECT_EQ(forecast.imageBytes, PredictedImageSize({7200.5, 4876, 224, kNtsc}).total());
    EXPECT_EQ(forecast.largestFittingVideoKbps, LargestFittingVideoBitrate(7200.5, 224, kNtsc));
    EXPECT_EQ(forecast.sizeLine(), PredictedSizeLine(forecast.imageBytes));
}

TEST(SizeForecast, QuestionNamesTheFittingBitrateFirst)
{
    EXPECT_EQ(ForecastSize(10800000, 8000, 192, kPal).tooBigQuestion(),
              "Fits a single-layer DVD up to video bitrate 3171\r\n"
              "At video bitrate 8000 the result does not fit a single-layer DVD.\r\n"
              "Predicted size: 11246 MB (239% of a single-layer DVD)\r\n"
              "Continue?");
}

} // namespace
