// The samples that weigh a source, run for real on made clips and held against a real conversion
// of the same clip; and what the step does when a sample cannot be made.

#include "conversion/DiscSizeModel.h"
#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"
#include "conversion/PlayTime.h"
#include "conversion/SizeSamplingStep.h"

#include "QtPrinting.h"
#include "ScopedVariable.h"
#include "TestClips.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool ended = false;
    SizeForecast forecast;
    QString note;
    QList<int> percents;
};

class SizeSamplingClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir().mkpath(sources()));
        ASSERT_TRUE(QDir().mkpath(temp()));
    }

    QString sources() const { return work.filePath("sources"); }
    // The step's folders are made here: the test sees that they go.
    QString temp() const { return work.filePath("tmp"); }

    EncodeSettings settingsFor(const QString& source, const QString& videoBitrate = "8000") const
    {
        EncodeSettings s;
        s.scale = "720:576";
        s.videoBitrate = videoBitrate;
        s.audioBitrate = "192";
        s.threads = 2;
        s.sourceFile = source;
        s.outputFile = sources() + "/never-written.mpg";
        return s;
    }

    Outcome sample(SizeSamplingRequest request, int timeoutMs = 120000)
    {
        Outcome outcome;
        SizeSamplingStep step(std::move(request));
        QObject::connect(&step, &SizeSamplingStep::progress, [&](int percent) { outcome.percents << percent; });
        QObject::connect(&step, &SizeSamplingStep::finished, [&](const SizeForecast& forecast, const QString& note) {
            outcome.ended = true;
            outcome.forecast = forecast;
            outcome.note = note;
        });
        step.start();
        // Nothing is told from inside start().
        EXPECT_FALSE(outcome.ended);
        EXPECT_TRUE(WaitUntil([&] { return outcome.ended; }, timeoutMs));
        return outcome;
    }

    // What the conversion of the same settings writes: the MPEG's bytes.
    qint64 convert(const EncodeSettings& settings, const QString& mpeg)
    {
        EncodeSettings s = settings;
        s.outputFile = mpeg;
        const ToolCommand command = FfmpegBackend().conversion(s);
        QString output;
        EXPECT_EQ(RunProgram(command.program, command.arguments, &output, 300000), 0) << output.toStdString();
        return QFileInfo(mpeg).size();
    }

    QStringList leftInTemp() const { return QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QStringList besideSources() const { return QDir(sources()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir work;
};

// The MPEG the size model expects at a video bitrate: its title and the encoder's start.
qint64 PredictedMpeg(double seconds, int videoKbps, int audioKbps)
{
    const ImageSize size = PredictedImageSize({seconds, videoKbps, audioKbps, TvStandard::Pal});
    return size.titleBytes + size.encoderStartBytes;
}

TEST_F(SizeSamplingClip, EasyFootageStopsBelowItsBitrateAndGrainDoesNot)
{
    ScopedVariable inTemp("TMPDIR", QFile::encodeName(temp()));
    // Twenty seconds of a small, soft picture: five samples spread over it. Eight seconds of grain
    // over the whole DVD frame: too short for five apart, so it is weighed whole.
    ClipSpec easySpec{.width = 320, .height = 240, .seconds = 20, .audioChannels = 2};
    const QString easy = MakeClip(sources() + "/easy.mkv", easySpec);
    const QString grain = MakeClip(sources() + "/grain.avi", NoiseRichClip(8));
    const std::optional<qint64> easyTime = ReadPlayTime(easy);
    const std::optional<qint64> grainTime = ReadPlayTime(grain);
    ASSERT_TRUE(easyTime && grainTime);

    const auto backend = std::make_shared<FfmpegBackend>();
    const Outcome easyOutcome = sample({settingsFor(easy), backend, easyTime});
    const Outcome grainOutcome = sample({settingsFor(grain), backend, grainTime});
    ASSERT_TRUE(easyOutcome.note.isEmpty()) << easyOutcome.note.toStdString();
    ASSERT_TRUE(grainOutcome.note.isEmpty()) << grainOutcome.note.toStdString();
    ASSERT_TRUE(easyOutcome.forecast.reachedVideoKbps && grainOutcome.forecast.reachedVideoKbps);
    EXPECT_EQ(easyOutcome.percents, (QList<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(grainOutcome.percents, (QList<int>{0, 100}));

    // The easy clip stops far below 8000; grain takes all of it.
    EXPECT_LT(*easyOutcome.forecast.reachedVideoKbps, 6000);
    EXPECT_EQ(*grainOutcome.forecast.reachedVideoKbps, 8000);
    EXPECT_EQ(easyOutcome.forecast.videoKbps, 8000);
    EXPECT_LT(easyOutcome.forecast.imageBytes, ForecastSize(easyTime, 8000, 192, TvStandard::Pal).imageBytes);

    // Held against the real conversions. The sampled rate lands within 2 % of the encode's (bench/
    // forecast-accuracy.md); on titles this short the encoder's start, which the model counts as
    // 128 KB and ffmpeg makes 22 to 90 KB of, moves the MPEG up to 1 % more: 3 % in all.
    const qint64 easyMpeg = convert(settingsFor(easy), work.filePath("easy.mpg"));
    const qint64 grainMpeg = convert(settingsFor(grain), work.filePath("grain.mpg"));
    const qint64 easyPredicted = PredictedMpeg(*easyOutcome.forecast.seconds, *easyOutcome.forecast.reachedVideoKbps, 192);
    const qint64 grainPredicted =
        PredictedMpeg(*grainOutcome.forecast.seconds, *grainOutcome.forecast.reachedVideoKbps, 192);
    EXPECT_NEAR(double(easyMpeg), double(easyPredicted), 0.03 * double(easyMpeg))
        << "easy: real " << easyMpeg << ", predicted " << easyPredicted;
    EXPECT_NEAR(double(grainMpeg), double(grainPredicted), 0.03 * double(grainMpeg))
        << "grain: real " << grainMpeg << ", predicted " << grainPredicted;
    // The bitrate alone misses the easy clip by far more than that.
    EXPECT_GT(double(PredictedMpeg(*easyOutcome.forecast.seconds, 8000, 192)), 1.15 * double(easyMpeg));

    // Nothing was written beside the sources, and the step's folders are gone.
    EXPECT_EQ(besideSources(), QStringList({"easy.mkv", "grain.avi"}));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(SizeSamplingClip, BusyFootageIsSettledByTwoSamples)
{
    ScopedVariable inTemp("TMPDIR", QFile::encodeName(temp()));
    // Twenty seconds of grain: room for five samples, but two far above the bitrate settle it.
    const QString grain = MakeClip(sources() + "/grain.avi", NoiseRichClip(20));
    const Outcome outcome = sample({settingsFor(grain), std::make_shared<FfmpegBackend>(), ReadPlayTime(grain)});
    ASSERT_TRUE(outcome.note.isEmpty()) << outcome.note.toStdString();
    EXPECT_EQ(outcome.percents, (QList<int>{0, 20, 100}));
    EXPECT_EQ(outcome.forecast.reachedVideoKbps, 8000);
    EXPECT_EQ(outcome.forecast.imageBytes, ForecastSize(ReadPlayTime(grain), 8000, 192, TvStandard::Pal).imageBytes);
}

TEST_F(SizeSamplingClip, AFailedSampleFallsBackToTheBitrateWithANote)
{
    ScopedVariable inTemp("TMPDIR", QFile::encodeName(temp()));
    const QString clip = MakeClip(sources() + "/clip.mkv", ClipSpec{.seconds = 2});
    const std::optional<qint64> playTime = ReadPlayTime(clip);
    ASSERT_TRUE(playTime.has_value());
    const SizeForecast plain = ForecastSize(playTime, 8000, 192, TvStandard::Pal);

    struct Case {
        const char* what;
        SizeSamplingRequest request;
        const char* says;
    };
    const Case cases[] = {
        {"no ffmpeg", {settingsFor(clip), std::make_shared<FfmpegBackend>(work.filePath("no-ffmpeg")), playTime},
         "the sample encode did not start"},
        {"a source ffmpeg cannot read", {settingsFor(sources() + "/gone.mkv"), std::make_shared<FfmpegBackend>(), playTime},
         "the sample encode failed (exit code 1"},
        {"mencoder", {settingsFor(clip), std::make_shared<MencoderBackend>(), playTime},
         "only ffmpeg's encodes are sampled"},
        {"no play time", {settingsFor(clip), std::make_shared<FfmpegBackend>(), std::nullopt}, "nothing to sample"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = sample(c.request);
        EXPECT_TRUE(outcome.note.startsWith(kBitrateAloneNote + c.says)) << c.what << ": " << outcome.note.toStdString();
        EXPECT_FALSE(outcome.forecast.reachedVideoKbps.has_value()) << c.what;
        EXPECT_EQ(outcome.forecast.imageBytes, c.request.playTimeMilliseconds ? plain.imageBytes : 0) << c.what;
        EXPECT_TRUE(leftInTemp().isEmpty()) << c.what << ": " << leftInTemp().join(' ').toStdString();
    }
}

TEST_F(SizeSamplingClip, StoppedItTellsNothingAndLeavesNothing)
{
    ScopedVariable inTemp("TMPDIR", QFile::encodeName(temp()));
    const QString clip = MakeClip(sources() + "/grain.avi", NoiseRichClip(4));
    bool ended = false;
    SizeSamplingStep step({settingsFor(clip), std::make_shared<FfmpegBackend>(), ReadPlayTime(clip)});
    QObject::connect(&step, &SizeSamplingStep::finished, [&] { ended = true; });
    step.start();
    ASSERT_TRUE(WaitUntil([&] { return ProcessesMentioning(temp()) > 0; }, 10000));
    step.stop();
    EXPECT_FALSE(step.isRunning());
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(temp()) == 0; }, 10000));
    EXPECT_FALSE(WaitUntil([&] { return ended; }, 500));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

} // namespace
