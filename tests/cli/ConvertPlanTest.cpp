/*
 * Tests PlanConversion, which takes convert options, a probe of the source and the machine's
 * thread count. It returns the encode settings, the DVD folder, a size forecast, the questions to
 * ask before writing, and a refusal text. FilmProbe builds the probe by hand instead of probing a
 * file, so each test changes only the fields it is about. An optional sampled forecast may be
 * passed as a fourth argument and replaces the plan's own only when it was weighed at the plan's
 * bitrate. ProbeJson and ProbeText turn the same probe and a TV standard into the probe command's
 * report.
 */
#include "cli/ConvertPlan.h"
#include "cli/ProbeReport.h"

#include "conversion/ConversionQuestions.h"
#include "conversion/DiscSizeModel.h"
#include "conversion/ScaleGeometry.h"
#include "conversion/SourceProbe.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A probe as ProbeSource leaves it for a widescreen film of the play time, with stereo AAC.
SourceProbe FilmProbe(const QString& source, qint64 playTimeMs)
{
    SourceProbe probe;
    probe.reached = SourceProbe::Reached::Everything;
    probe.source = source;
    probe.widthText = QStringLiteral("1920");
    probe.heightText = QStringLiteral("1080");
    probe.frameRateText = QStringLiteral("25.000");
    probe.aspectText = QStringLiteral("16:9");
    probe.playTimeMilliseconds = playTimeMs;
    // The ProbeJson test reads this back as a display aspect of 1920/1080 and a rotation of 0.
    probe.shape = SourceShape{1920.0 / 1080.0, 1920.0 / 1080.0, 0};
    probe.aspect = DvdAspect::Wide16x9;
    // Differs on purpose from the preset below. The plan's bitrate comes from the preset ("5000"),
    // while 4500 is reported only as the recommendation.
    probe.recommendedBitrate = 4500;
    probe.bitratePresetIndex = 1; // "5000"
    probe.audioCodec = QStringLiteral("AAC");
    probe.audioChannels = QStringLiteral("2");
    probe.audioBitrateText = QStringLiteral("128 kb/s");
    // The plan uses this choice ("160") as its audio bitrate, not the 128 kb/s read from the
    // source.
    probe.audioBitrateChoice = QStringLiteral("160");
    return probe;
}

// Each test gets its own empty temporary folder, so the DVD folder and output file checks start
// from nothing.
class ConvertPlanTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    ConvertOptions options() const
    {
        // Names a source in that folder, but no file is made unless a test writes one.
        ConvertOptions o;
        o.source = path("film.mkv");
        return o;
    }
    QTemporaryDir dir_;
};

TEST_F(ConvertPlanTest, WithoutOptionsTheWindowsChoicesForTheSource)
{
    // One hour of footage on a machine of four threads, with no options given.
    const ConvertPlan plan = PlanConversion(options(), FilmProbe(path("film.mkv"), 3'600'000), 4);
    const EncodeSettings& s = plan.settings;
    EXPECT_EQ(s.tvStandard, TvStandard::Pal);
    EXPECT_EQ(s.aspect, AspectChoice::Wide16x9);
    EXPECT_EQ(s.scale, "720:576"); // 16:9 PAL for a 16:9 picture fills the frame
    EXPECT_EQ(s.quality, Quality::Good);
    EXPECT_EQ(s.videoBitrate, "5000");
    EXPECT_EQ(s.audioBitrate, "160");
    EXPECT_FALSE(s.vrcMax9848);
    EXPECT_EQ(s.threads, 4);
    EXPECT_EQ(s.sourceFile, path("film.mkv"));
    EXPECT_EQ(s.outputFile, path("film.mpg"));
    EXPECT_DOUBLE_EQ(s.sourceDisplayAspect, 1920.0 / 1080.0);
    // With no --dvd, the folder is "DVD" beside the source.
    EXPECT_EQ(plan.dvdFolder, dir_.path() + "/DVD");
    EXPECT_TRUE(plan.refusal.isEmpty());
    EXPECT_TRUE(plan.questions.isEmpty()) << plan.questions.join(QLatin1Char('|')).toStdString();
    // The forecast is weighed at the preset bitrate the settings chose.
    EXPECT_EQ(plan.forecast.videoKbps, 5000);
}

TEST_F(ConvertPlanTest, ThreadsFollowTheMachineUpToEight)
{
    const SourceProbe probe = FilmProbe(path("film.mkv"), 60'000);
    // The count is held between 1 and 8: 16 gives 8, and an unknown count of 0 gives 1.
    EXPECT_EQ(PlanConversion(options(), probe, 1).settings.threads, 1);
    EXPECT_EQ(PlanConversion(options(), probe, 16).settings.threads, 8);
    EXPECT_EQ(PlanConversion(options(), probe, 0).settings.threads, 1);
    ConvertOptions asked = options();
    asked.threads = 3;
    // A count the user asked for is kept as given, even where the machine has more.
    EXPECT_EQ(PlanConversion(asked, probe, 16).settings.threads, 3);
}

TEST_F(ConvertPlanTest, OptionsReplaceTheChoices)
{
    ConvertOptions o = options();
    o.tvStandard = TvStandard::Ntsc;
    o.aspect = AspectChoice::Standard4x3;
    o.videoBitrate = 6000;
    o.audioBitrate = 384;
    o.quality = Quality::VeryHigh;
    o.output = path("out.mpg");
    o.dvdFolder = path("disc");
    const ConvertPlan plan = PlanConversion(o, FilmProbe(path("film.mkv"), 60'000), 2);
    const EncodeSettings& s = plan.settings;
    EXPECT_EQ(s.tvStandard, TvStandard::Ntsc);
    EXPECT_EQ(s.aspect, AspectChoice::Standard4x3);
    // A 16:9 picture letterboxed in an NTSC 4:3 frame, by the window's geometry.
    EXPECT_EQ(s.scale, ScaleTextFor(1920.0 / 1080.0, TvStandard::Ntsc, AspectChoice::Standard4x3, "720:576"));
    EXPECT_EQ(s.scale, "720:370");
    EXPECT_EQ(s.videoBitrate, "6000");
    EXPECT_EQ(s.audioBitrate, "384");
    EXPECT_EQ(s.quality, Quality::VeryHigh);
    EXPECT_EQ(s.outputFile, path("out.mpg"));
    EXPECT_EQ(plan.dvdFolder, path("disc"));
}

TEST_F(ConvertPlanTest, FitTakesTheLargestBitrateOfTheDisc)
{
    // Three hours, that is 10800 seconds, the figure passed to LargestFittingVideoBitrate below.
    const SourceProbe probe = FilmProbe(path("film.mkv"), 3 * 3'600'000);
    ConvertOptions o = options();
    o.fit = FitLayer::SingleLayer;
    const ConvertPlan single = PlanConversion(o, probe, 2);
    const std::optional<int> singleKbps = LargestFittingVideoBitrate(10800, 160, TvStandard::Pal);
    ASSERT_TRUE(singleKbps);
    // The rate has to be under 3500 for the low-bitrate question below to be asked.
    ASSERT_LT(*singleKbps, 3500);
    EXPECT_EQ(single.settings.videoBitrate, QString::number(*singleKbps));
    EXPECT_TRUE(single.forecast.fitsSingleLayer());
    // Three hours at that rate is under 3500: the window's doubt is asked.
    EXPECT_EQ(single.questions, QStringList{LowBitrateQuestion(*singleKbps, Quality::Good)->text});

    o.fit = FitLayer::DualLayer;
    const ConvertPlan dual = PlanConversion(o, probe, 2);
    // The dual-layer rate comes from the same function given the dual-layer byte count, so it is
    // larger than the single-layer one.
    EXPECT_EQ(dual.settings.videoBitrate,
              QString::number(*LargestFittingVideoBitrate(10800, 160, TvStandard::Pal, kDualLayerDvdBytes)));
    EXPECT_FALSE(dual.forecast.fitsSingleLayer());
    // Asked for a dual-layer disc, it is not asked whether a single layer will do.
    EXPECT_TRUE(dual.questions.isEmpty()) << dual.questions.join(QLatin1Char('|')).toStdString();
}

TEST_F(ConvertPlanTest, FitWithoutAPlayTimeIsRefused)
{
    SourceProbe probe = FilmProbe(path("film.mkv"), 0);
    // The play time becomes empty rather than zero; without it no bitrate can be fitted, so the
    // plan is refused.
    probe.playTimeMilliseconds.reset();
    ConvertOptions o = options();
    o.fit = FitLayer::SingleLayer;
    EXPECT_TRUE(PlanConversion(o, probe, 2).refusal.contains("play time"));
}

TEST_F(ConvertPlanTest, TheWindowsQuestionsInTheirOrder)
{
    // An empty file is enough for the output to count as existing, which brings the overwrite
    // question.
    QFile existing(path("out.mpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    ConvertOptions o = options();
    o.output = path("out.mpg");
    o.videoBitrate = 9000;
    o.quality = Quality::VeryHigh;
    // Three hours at 9000 kbit/s fills no single-layer disc.
    const ConvertPlan plan = PlanConversion(o, FilmProbe(path("film.mkv"), 3 * 3'600'000), 2);
    // At 9000 there is no doubt about a low bitrate. The overwrite question comes first, then the
    // one about the image being too big.
    EXPECT_EQ(plan.questions, (QStringList{OverwriteQuestion(path("out.mpg")), plan.forecast.tooBigQuestion()}));
    // At 3900 with VeryHigh, the low-bitrate doubt comes first, ahead of the overwrite question,
    // since out.mpg still exists.
    o.videoBitrate = 3900;
    EXPECT_EQ(PlanConversion(o, FilmProbe(path("film.mkv"), 60'000), 2).questions.first(),
              LowBitrateQuestion(3900, Quality::VeryHigh)->text);
}

TEST_F(ConvertPlanTest, TheSampledForecastDecidesTheTooBigQuestion)
{
    ConvertOptions o = options();
    o.videoBitrate = 8000;
    const SourceProbe probe = FilmProbe(path("film.mkv"), 3 * 3'600'000);
    const ConvertPlan plain = PlanConversion(o, probe, 2);
    // Without samples, three hours at 8000 kbit/s is forecast too big, so that question is asked.
    ASSERT_EQ(plain.questions, QStringList{plain.forecast.tooBigQuestion()});

    // Three hours of footage that stops at 1500 kbit/s fit; footage that takes its bitrate does not.
    const std::optional<SizeForecast> still =
        ForecastSampledSize(probe.playTimeMilliseconds, 8000, 1500, 160, TvStandard::Pal);
    // A sampled forecast at the plan's own 8000 replaces the plan's forecast, and the size
    // question follows it.
    const ConvertPlan fits = PlanConversion(o, probe, 2, still);
    EXPECT_EQ(fits.forecast.imageBytes, still->imageBytes);
    EXPECT_TRUE(fits.questions.isEmpty()) << fits.questions.join('\n').toStdString();
    const std::optional<SizeForecast> busy =
        ForecastSampledSize(probe.playTimeMilliseconds, 8000, 12'000, 160, TvStandard::Pal);
    const ConvertPlan asks = PlanConversion(o, probe, 2, busy);
    EXPECT_EQ(asks.questions, QStringList{busy->tooBigQuestion()});

    // A forecast weighed at another bitrate is not this plan's.
    const std::optional<SizeForecast> other = ForecastSampledSize(probe.playTimeMilliseconds, 5000, 1500, 160, TvStandard::Pal);
    // Weighed at 5000 rather than 8000, the forecast is ignored and the plan keeps the one it
    // made.
    EXPECT_EQ(PlanConversion(o, probe, 2, other).forecast.imageBytes, plain.forecast.imageBytes);
}

TEST_F(ConvertPlanTest, RefusesToWriteOverTheSourceOrIntoAFullDvdFolder)
{
    QFile source(path("film.mkv"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.close();
    ConvertOptions o = options();
    // The output is the source spelled with "/./", so the refusal must come from comparing the
    // files, not the texts.
    o.output = dir_.path() + "/./film.mkv";
    EXPECT_EQ(PlanConversion(o, FilmProbe(path("film.mkv"), 60'000), 2).refusal, SameFileRefusal(*o.output));

    // A VIDEO_TS folder inside the default DVD folder makes it count as not empty.
    ASSERT_TRUE(QDir().mkpath(path("DVD/VIDEO_TS")));
    const ConvertPlan plan = PlanConversion(options(), FilmProbe(path("film.mkv"), 60'000), 2);
    EXPECT_TRUE(plan.refusal.startsWith("Sorry this folder is not empty")) << plan.refusal.toStdString();
}

TEST(ProbeReport, JsonHoldsTheProbeAndTheWindowsChoices)
{
    // 5,400,500 ms must come out as 5400.5 seconds, not a rounded figure.
    const QJsonObject json = ProbeJson(FilmProbe("/films/film.mkv", 5'400'500), TvStandard::Pal);
    EXPECT_EQ(json["source"].toString(), "/films/film.mkv");
    EXPECT_DOUBLE_EQ(json["playTimeSeconds"].toDouble(), 5400.5);
    EXPECT_EQ(json["width"].toInt(), 1920);
    EXPECT_EQ(json["height"].toInt(), 1080);
    EXPECT_NEAR(json["displayAspect"].toDouble(), 1.7778, 1e-4);
    EXPECT_EQ(json["rotation"].toInt(), 0);
    EXPECT_DOUBLE_EQ(json["frameRate"].toDouble(), 25.0);
    EXPECT_EQ(json["audioCodec"].toString(), "AAC");
    EXPECT_EQ(json["audioChannels"].toInt(), 2);
    EXPECT_EQ(json["audioBitrate"].toString(), "128 kb/s");
    EXPECT_EQ(json["recommendedVideoBitrate"].toInt(), 4500);
    // The preset's 5000 is reported beside the recommended 4500, as in the probe.
    EXPECT_EQ(json["videoBitrate"].toInt(), 5000);
    // The recommended audio comes from the probe's choice of 160, not the source's 128 kb/s.
    EXPECT_EQ(json["recommendedAudioBitrate"].toInt(), 160);
    EXPECT_EQ(json["aspect"].toString(), "16:9");
    EXPECT_EQ(json["scale"].toString(), "720:576");
    EXPECT_GT(json["predictedImageBytes"].toInteger(), 0);
    // Ninety minutes at 5000 kbit/s is forecast to fit a single-layer disc.
    EXPECT_TRUE(json["fitsSingleLayer"].toBool());
}

TEST(ProbeReport, WhatMediaInfoDoesNotTellIsNull)
{
    SourceProbe probe = FilmProbe("/films/silent.mkv", 1000);
    // Unknown fields are emptied so the report must give JSON null for them, not zero or an empty
    // string.
    probe.playTimeMilliseconds.reset();
    probe.audioCodec.clear();
    probe.audioChannels.clear();
    probe.audioBitrateText.clear();
    const QJsonObject json = ProbeJson(probe, TvStandard::Ntsc);
    EXPECT_TRUE(json["playTimeSeconds"].isNull());
    EXPECT_TRUE(json["audioCodec"].isNull());
    EXPECT_TRUE(json["audioChannels"].isNull());
    // With no play time there is nothing to forecast, so the size is null too.
    EXPECT_TRUE(json["predictedImageBytes"].isNull());
    EXPECT_EQ(json["tvStandard"].toString(), "NTSC");
    const QString text = ProbeText(probe, TvStandard::Ntsc);
    EXPECT_TRUE(text.contains("Predicted size: n/a")) << text.toStdString();
    // The text report names the standard beside the scale, and NTSC gives 720:480.
    EXPECT_TRUE(text.contains("Scale (NTSC): 720:480")) << text.toStdString();
}

} // namespace
