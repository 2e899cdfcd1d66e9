// The pure parts of weighing a source by samples: where they go, the command that makes one,
// what ffmpeg's statistics say of it and what the samples make of the forecast.

#include "conversion/DiscSizeModel.h"
#include "conversion/SizeSampling.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

struct SpanRow {
    const char* what;
    double playSeconds;
    QList<SampleSpan> spans;
};

void PrintTo(const SpanRow& row, std::ostream* out)
{
    *out << row.what;
}

class SampleSpans : public ::testing::TestWithParam<SpanRow> {};

TEST_P(SampleSpans, AreSpreadOverTheSource)
{
    const SpanRow& row = GetParam();
    EXPECT_EQ(ChooseSampleSpans(row.playSeconds, 5, 2.0), row.spans);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleSpans,
    ::testing::Values(
        // Each in the middle of its fifth.
        SpanRow{"100 s", 100, {{9, 2}, {29, 2}, {49, 2}, {69, 2}, {89, 2}}},
        SpanRow{"two hours", 7200, {{719, 2}, {2159, 2}, {3599, 2}, {5039, 2}, {6479, 2}}},
        // Twice the samples' length is the least that keeps them apart.
        SpanRow{"20 s", 20, {{1, 2}, {5, 2}, {9, 2}, {13, 2}, {17, 2}}},
        SpanRow{"just under 20 s: the whole", 19.96, {{0, 19.96}}},
        SpanRow{"a second: the whole", 1, {{0, 1}}},
        SpanRow{"no play time", 0, {}},
        SpanRow{"a negative play time", -3, {}}));

TEST(SampleSpans, NeedCountAndLength)
{
    EXPECT_TRUE(ChooseSampleSpans(100, 0, 2).isEmpty());
    EXPECT_TRUE(ChooseSampleSpans(100, 5, 0).isEmpty());
    EXPECT_EQ(ChooseSampleSpans(100, 1, 4), (QList<SampleSpan>{{48, 4}}));
}

TEST(SampleCommand, IsTheConversionAtItsFinestQuantizerWithASeekALengthAndFilesOfItsOwn)
{
    const ToolCommand conversion{"/usr/bin/ffmpeg",
                                 {"-nostdin", "-y", "-i", "/videos/film.mkv", "-c:v", "mpeg2video", "-b:v", "8000k",
                                  "-f", "dvd", "/videos/film.mpg"},
                                 "ffmpeg ..."};
    const ToolCommand sample = SampleCommand(conversion, {719.5, 1.8}, "/tmp/s/sample.mpg", "/tmp/s/sample.vstats");
    EXPECT_EQ(sample.program, "/usr/bin/ffmpeg");
    EXPECT_EQ(sample.arguments,
              QStringList({"-nostdin", "-y", "-vstats_file", "/tmp/s/sample.vstats", "-ss", "719.500", "-i",
                           "/videos/film.mkv", "-c:v", "mpeg2video", "-b:v", "8000k", "-f", "dvd", "-q:v", "2", "-t",
                           "1.800", "/tmp/s/sample.mpg"}));
    // The user's target is never named.
    EXPECT_FALSE(sample.rendered.contains("/videos/film.mpg"));
    EXPECT_TRUE(sample.rendered.contains("\"/tmp/s/sample.mpg\"")) << sample.rendered.toStdString();
}

TEST(SampleCommand, HoldsTheQuantizerTheConversionLetsItReach)
{
    struct Case {
        QStringList arguments;
        int finest;
    };
    const Case cases[] = {
        {{"-i", "a", "-qmin", "1", "-lmin", "118", "b"}, 1},
        {{"-i", "a", "-qmin", "3", "b"}, 3},
        {{"-i", "a", "b"}, 2},
        {{"-i", "a", "-qmin", "x", "b"}, 2},
        {{"-i", "a", "-qmin", "0", "b"}, 1},
    };
    for (const Case& c : cases) {
        const ToolCommand conversion{"ffmpeg", c.arguments, QString()};
        EXPECT_EQ(FinestQuantizer(conversion), c.finest) << c.arguments.join(' ').toStdString();
        const QStringList sample = SampleCommand(conversion, {0, 1}, "/tmp/o", "/tmp/s").arguments;
        EXPECT_EQ(sample[sample.indexOf("-q:v") + 1], QString::number(c.finest));
    }
    EXPECT_EQ(WholeOption({"-g", "13", "-b:v", "8000k"}, "-g", 15), 13);
    EXPECT_EQ(WholeOption({"-b:v", "8000k", "-g"}, "-g", 15), 15);
    EXPECT_EQ(WholeOption({"-b:v", "8000k"}, "-g", 18), 18);
}

TEST(SampleCommand, LeavesACommandWithoutInputAsItIs)
{
    const ToolCommand odd{"ffmpeg", {"-version"}, "ffmpeg -version"};
    EXPECT_EQ(SampleCommand(odd, {0, 2}, "/tmp/a", "/tmp/b").arguments, odd.arguments);
}

TEST(FrameSizes, AreReadFromBothStatisticsForms)
{
    // ffmpeg 5.1 writes the second form; older ones the first.
    const QString stats = "out=  0 st=  0 frame=     0 q= 6.0 f_size= 157113 s_size=        0kB time= 0.010 "
                          "br= 31422.6kbits/s avg_br=     0.0kbits/s type= I\n"
                          "out=  0 st=  0 frame=     1 q= 12.5 f_size=  45957 s_size=      153kB time= 0.010 "
                          "br=  9191.4kbits/s avg_br= 125690.4kbits/s type= P\n"
                          "frame=     3 q= 2.0 f_size=   812 s_size=      200kB time= 0.120 br= 54.1kbits/s "
                          "avg_br= 1.0kbits/s type= B\n";
    EXPECT_EQ(FrameSizesOf(stats), (QList<qint64>{157113, 45957, 812}));
    EXPECT_TRUE(FrameSizesOf("garbage\n").isEmpty());
}

TEST(SampledVideoKbps, WeighsSamplesByTheirFrames)
{
    EXPECT_EQ(WeighSample({900, 500, 100}), (SampleWeight{1500, 3}));
    EXPECT_EQ(WeighSample({}), (SampleWeight{0, 0}));
    // 25 frames of 40,000 bytes a second: 8000 kbit/s; 50 frames of 10,000: 2000 kbit/s.
    const QList<SampleWeight> samples{{25 * 40'000, 25}, {50 * 10'000, 50}};
    EXPECT_DOUBLE_EQ(*SampledVideoKbps(samples, 25.0), (8000.0 * 25 + 2000.0 * 50) / 75);
    EXPECT_DOUBLE_EQ(*SampledVideoKbps({{25 * 40'000, 25}}, 25.0), 8000.0);
    EXPECT_FALSE(SampledVideoKbps({}, 25.0).has_value());
    EXPECT_FALSE(SampledVideoKbps({{0, 0}}, 25.0).has_value());
    EXPECT_FALSE(SampledVideoKbps(samples, 0.0).has_value());
}

TEST(SamplesSettleOnTheBitrate, WhenTwoOrMoreAreEachAFifthAbove)
{
    // One second of 25 frames at 10,000 kbit/s, at 8000, and at 12,000. At the finest quantizer
    // the DVD's buffer holds busy footage near 10,300 kbit/s, a fifth above 8000 and more.
    const SampleWeight at10000{1'250'000, 25};
    const SampleWeight at8000{1'000'000, 25};
    const SampleWeight at12000{1'500'000, 25};
    struct Case {
        QList<SampleWeight> samples;
        int videoKbps;
        bool settled;
    };
    const Case cases[] = {
        {{at10000, at12000}, 8000, true},
        {{at10000, at12000, at10000}, 8000, true},
        {{at10000}, 8000, false},          // one sample says too little
        {{at10000, at8000}, 8000, false},   // one on the bitrate may be footage at its floor
        {{at10000, at12000}, 8400, false},  // 10,000 is less than a fifth above 8400
        {{at10000, at12000}, 0, false},
        {{at10000, {0, 0}}, 8000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SamplesSettleOnTheBitrate(c.samples, 25.0, c.videoKbps), c.settled)
            << c.samples.size() << " samples at " << c.videoKbps;
}

TEST(ForecastSampledSize, PredictsTheLowerOfTheBitrateAndTheFinestQuantizersRate)
{
    // Easy footage that takes 6317.6 kbit/s at the finest quantizer stops there.
    const SizeForecast easy = ForecastSampledSize(5'400'000, 8000, 6317.6, 192, TvStandard::Pal);
    ASSERT_TRUE(easy.known());
    EXPECT_EQ(easy.videoKbps, 8000);
    EXPECT_EQ(easy.reachedVideoKbps, 6318);
    EXPECT_EQ(easy.imageBytes, PredictedImageSize({5400, 6318, 192, TvStandard::Pal}).total());
    // Footage that would take more lands on its bitrate, as the bitrate alone says.
    const SizeForecast busy = ForecastSampledSize(5'400'000, 8000, 10'300, 192, TvStandard::Pal);
    EXPECT_EQ(busy.reachedVideoKbps, 8000);
    EXPECT_EQ(busy.imageBytes, ForecastSize(5'400'000, 8000, 192, TvStandard::Pal).imageBytes);
    EXPECT_EQ(busy.largestFittingVideoKbps, ForecastSize(5'400'000, 8000, 192, TvStandard::Pal).largestFittingVideoKbps);
}

TEST(ForecastSampledSize, FitsEveryBitrateOfFootageThatStopsBelowTheDisc)
{
    const qint64 threeHours = 10'800'000;
    const SizeForecast plain = ForecastSize(threeHours, 8000, 192, TvStandard::Pal);
    ASSERT_EQ(plain.largestFittingVideoKbps, 3171);
    EXPECT_FALSE(plain.fitsSingleLayer());
    // A still picture stops at 2000 kbit/s: three hours of it fit at any bitrate.
    const SizeForecast still = ForecastSampledSize(threeHours, 8000, 2000, 192, TvStandard::Pal);
    EXPECT_EQ(still.largestFittingVideoKbps, kDvdMaxBitrateKbps - 192);
    EXPECT_TRUE(still.fitsSingleLayer());
    // One that stops at 3500 fits up to where the bitrate alone says.
    const SizeForecast busier = ForecastSampledSize(threeHours, 8000, 3500, 192, TvStandard::Pal);
    EXPECT_EQ(busier.largestFittingVideoKbps, 3171);
    EXPECT_FALSE(busier.fitsSingleLayer());
    // The question still names the typed bitrate.
    EXPECT_TRUE(busier.tooBigQuestion().contains("At video bitrate 8000 ")) << busier.tooBigQuestion().toStdString();
}

TEST(ForecastSampledSize, FallsBackToTheBitrateWithoutASample)
{
    for (const double finest : {0.0, -5.0}) {
        const SizeForecast forecast = ForecastSampledSize(60'000, 8000, finest, 192, TvStandard::Pal);
        EXPECT_FALSE(forecast.reachedVideoKbps.has_value());
        EXPECT_EQ(forecast.imageBytes, ForecastSize(60'000, 8000, 192, TvStandard::Pal).imageBytes);
    }
    const SizeForecast unknown = ForecastSampledSize(std::nullopt, 8000, 6000, 192, TvStandard::Pal);
    EXPECT_FALSE(unknown.known());
    EXPECT_EQ(unknown.sizeLine(), "Predicted size: n/a");
}

} // namespace
