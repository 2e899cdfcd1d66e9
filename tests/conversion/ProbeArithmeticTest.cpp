/*
 * Checks the pure arithmetic used when probing a source. This covers the recommended video bitrate
 * for a play time and the preset it selects, play-time text, the audio bitrate choice, number and
 * aspect parsing, the DVD aspect that is picked, and the summary line. Every test is a table of
 * input and expected output, with worked examples in the rows' comments.
 */
#include "conversion/ProbeArithmetic.h"
#include "platform/AppError.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// One worked example: a play time in seconds, the bitrate expected from RecommendedBitrate, and
// the preset index BitratePresetIndex should then pick for it.
struct Recommendation {
    int seconds;
    int expected;
    int presetIndex;
};

class RecommendationRows : public ::testing::TestWithParam<Recommendation> {};

TEST_P(RecommendationRows, BitrateAndPreset)
{
    const Recommendation row = GetParam();
    const int n = RecommendedBitrate(row.seconds);
    EXPECT_EQ(n, row.expected) << row.seconds << " s";
    EXPECT_EQ(BitratePresetIndex(n), row.presetIndex) << row.seconds << " s";
}

// Rows cover the cap at 8000 (4411 s computes 8101 and is capped, 4412 s gives 8099 as computed),
// zero and negative play times that give 0, and long play times that turn negative without being
// clamped.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RecommendationRows,
    ::testing::Values(Recommendation{5400, 6576, 1},   // 1 h 30 min
                      Recommendation{7200, 4876, 1},   // 2 h: the audio term 112.5 goes to 112, not 113 (4874)
                      Recommendation{10800, 3174, 2},  // 3 h
                      Recommendation{3600, 8000, 0},   // 1 h: 9978 is capped
                      Recommendation{0, 0, 2},         // no play time
                      Recommendation{-3, 0, 2},
                      Recommendation{4411, 8000, 0},   // computes 8101: capped
                      Recommendation{4412, 8099, 0},   // below the cap, shown as computed
                      Recommendation{161503, 0, 2},
                      Recommendation{161504, -1, 0},   // negative from here on
                      Recommendation{200000, -44, 0}));

// Above 7000 gives index 0, from 4001 to 7000 gives 1, and from 0 to 4000 gives 2. A negative
// bitrate falls back to 0.
TEST(BitratePresetIndex, Bounds)
{
    const std::pair<int, int> rows[] = {{-1, 0}, {0, 2}, {4000, 2}, {4001, 1}, {7000, 1}, {7001, 0}, {8100, 0}};
    for (const auto& [n, index] : rows)
        EXPECT_EQ(BitratePresetIndex(n), index) << n;
}

TEST(PlayTime, SecondsAndLine)
{
    struct Row {
        const char* playTime;
        const char* seconds;
        const char* line;
    };
    // Seconds are whole milliseconds divided by 1000 and truncated, so 999 gives "0" and 7199999
    // gives "7199". Text that is not a 32-bit integer or starts with a dot gives an empty result,
    // which the line then shows as n/a with different spacing.
    const Row rows[] = {
        {"5400000", "5400", " Playtime:   01:30:00"},
        {"2000.000", "2", " Playtime:   00:00:02"},
        {"7199999", "7199", " Playtime:   01:59:59"},
        {"360000000", "360000", " Playtime:   100:00:00"},
        {"999", "0", " Playtime:   00:00:00"},
        {"", "", "  Playtime: n/a"},
        {"abc", "", "  Playtime: n/a"},
        {"99999999999", "", "  Playtime: n/a"}, // not a 32-bit integer
        {".5", "", "  Playtime: n/a"},
    };
    for (const Row& row : rows) {
        const QString seconds = PlayTimeSecondsText(QString::fromLatin1(row.playTime));
        EXPECT_EQ(seconds, QString::fromLatin1(row.seconds)) << row.playTime;
        EXPECT_EQ(PlayTimeLine(seconds), QString::fromLatin1(row.line)) << row.playTime;
    }
}

TEST(AudioBitrateChoice, FromMediaInfoText)
{
    // The choice is the smallest of 128, 160, 192, 224, 256, 320 that is at or above the value,
    // and 384 otherwise. So 193 gives 224, 448 gives 384, and -5 also gives 384. The last five
    // characters are dropped before parsing, which is why "122655" reads as 1 and gives 128.
    const std::pair<const char*, const char*> rows[] = {
        {"96 kb/s", "128"},  {"192 kb/s", "192"}, {"193 kb/s", "224"}, {"448 kb/s", "384"},
        {"0 kb/s", "128"},   {"129 kb/s", "160"}, {"160 kb/s", "160"}, {"256 kb/s", "256"},
        {"257 kb/s", "320"}, {"320 kb/s", "320"}, {"-5 kb/s", "384"},
        {"122655", "128"},     // a plain six-digit value keeps its first digit
        {"", "192"},           // no audio
        {"kb/s", "192"},       // five characters or fewer leave nothing
        {"abc kb/s", "192"},   // not a whole number
        {"1 536 kb/s", "192"}, // MediaInfo's digit grouping is no whole number either
    };
    for (const auto& [text, choice] : rows)
        EXPECT_EQ(AudioBitrateChoice(QString::fromLatin1(text)), QString::fromLatin1(choice)) << text;
}

TEST(ParseLeadingFloat, ReadsTheLeadingNumber)
{
    // Reads the longest numeric prefix after leading spaces. An unfinished exponent such as
    // "1.5e+" is left out, and no number at all gives 0.
    const std::pair<const char*, double> rows[] = {
        {"1.85", 1.85}, {"5/4", 5.0}, {"abc", 0.0}, {"", 0.0},     {"  2.35", 2.35}, {"2.35 ", 2.35},
        {"-0.5x", -0.5}, {"+3", 3.0}, {"5.", 5.0},  {".5", 0.5},   {"1e2", 100.0},   {"1.5e", 1.5},
        {"1.5e+", 1.5}, {"2E-1:", 0.2}, {"-", 0.0}, {".", 0.0},    {"16:9", 16.0},
    };
    for (const auto& [text, value] : rows)
        EXPECT_DOUBLE_EQ(ParseLeadingFloat(QString::fromLatin1(text)), value) << text;
}

TEST(displayAspect, ReadsRatiosAsQuotients)
{
    // A slash ratio is compared against a rounded quotient such as 1.77778, while a colon ratio
    // equals the exact division. A zero denominator or text after the ratio leaves just the
    // leading number, so "4:0" gives 4 and "16:9 (wide)" gives 16.
    const std::pair<const char*, double> rows[] = {
        {"16/9", 1.77778}, {"4/3", 1.33333},   {"16:9", 16.0 / 9}, {"4:3", 4.0 / 3}, {"2.40:1", 2.4},
        {"5/4", 1.25},     {"1.85:1", 1.85},   {"2.35", 2.35},     {"abc", 0.0},     {"", 0.0},
        {"4:0", 4.0},      {"16:9 (wide)", 16.0},
    };
    for (const auto& [text, value] : rows)
        EXPECT_DOUBLE_EQ(DisplayAspectFromText(QString::fromLatin1(text)), value) << text;
}

TEST(displayAspect, SelectsTheAspectList)
{
    struct Row {
        const char* text;
        DvdAspect aspect;
    };
    constexpr DvdAspect wide = DvdAspect::Wide16x9, standard = DvdAspect::Standard4x3;
    // The bound between the two choices lies between 1.7699 and 1.77. An unreadable aspect (0)
    // falls to 4:3.
    const Row rows[] = {
        {"16:9", wide}, {"4:3", standard}, {"16/9", wide}, {"4/3", standard}, {"2.40:1", wide}, {"5/4", standard},
        {"2.35", wide}, {"1.77", wide}, // exactly 1.77 is above the extended bound
        {"1.7699", standard}, {"abc", standard},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NearestDvdAspect(DisplayAspectFromText(QString::fromLatin1(row.text))), row.aspect) << row.text;
    EXPECT_EQ(NearestDvdAspect(1920.0 / 1080), wide);
    EXPECT_EQ(NearestDvdAspect(720.0 / 576), standard);
}

TEST(aspectText, OnlyTheTwoFractionsChange)
{
    // Only "16/9" and "4/3" are rewritten with a colon; every other text, the empty one included,
    // is returned unchanged.
    EXPECT_EQ(AspectTextFor(QStringLiteral("16/9")), QStringLiteral("16:9"));
    EXPECT_EQ(AspectTextFor(QStringLiteral("4/3")), QStringLiteral("4:3"));
    EXPECT_EQ(AspectTextFor(QStringLiteral("5/4")), QStringLiteral("5/4"));
    EXPECT_EQ(AspectTextFor(QStringLiteral("2.40:1")), QStringLiteral("2.40:1"));
    EXPECT_EQ(AspectTextFor(QString()), QString());
}

TEST(SummaryLine, PartsLeftOutWhenEmpty)
{
    // An empty frame rate or ratio drops its " / " part but leaves the spaces around it, so "Width
    // and Height:1920x1080" is followed by two trailing spaces.
    EXPECT_EQ(SummaryLine("1920", "1080", "25.000", "16:9"),
              QStringLiteral("Width and Height:1920x1080 / Frame:25.000 / Ratio:16:9"));
    EXPECT_EQ(SummaryLine("1920", "1080", "", ""), QStringLiteral("Width and Height:1920x1080  "));
    EXPECT_EQ(SummaryLine("720", "576", "", "4:3"), QStringLiteral("Width and Height:720x576  / Ratio:4:3"));
    EXPECT_EQ(SummaryLine("720", "576", "29.970", ""), QStringLiteral("Width and Height:720x576 / Frame:29.970 "));
}

} // namespace
