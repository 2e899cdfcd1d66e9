// The probe's rules over the library's answers, from a table: no clip, no window.

#include "conversion/PlayTime.h"
#include "conversion/SourceProbe.h"

#include "FakeMediaInfo.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

using MediaInfoDll::Stream_Audio;
using MediaInfoDll::Stream_General;
using MediaInfoDll::Stream_Video;

namespace {

// What MediaInfo answers for one source; a null text is no answer.
struct Answers {
    // Each field is one parameter the probe may ask MediaInfo for. answer() stores only the
    // non-null ones, so a null field leaves the fake without that parameter.
    const char* playTime = nullptr;
    const char* width = nullptr;
    const char* height = nullptr;
    const char* frameRate = nullptr;
    const char* aspect = nullptr;
    const char* pixelAspect = nullptr;
    const char* rotation = nullptr;
    const char* audioCodec = nullptr;  // "Codec/String"
    const char* audioFormat = nullptr; // "Format"
    const char* audioBitrateString = nullptr;
    const char* audioBitrate = nullptr;
    const char* audioChannels = nullptr;
};

// Loads one source's answers into a fake under their stream kind and parameter name; every test
// fills its own fake before probing.
void answer(FakeMediaInfo& info, const Answers& a)
{
    // Skips null values, so only answered parameters exist in the fake.
    const auto put = [&info](MediaInfoDll::StreamKind kind, const char* parameter, const char* value) {
        if (value)
            info.set(kind, QString::fromLatin1(parameter), QString::fromLatin1(value));
    };
    put(Stream_General, "PlayTime", a.playTime);
    put(Stream_Video, "Width", a.width);
    put(Stream_Video, "Height", a.height);
    put(Stream_Video, "FrameRate", a.frameRate);
    put(Stream_Video, "AspectRatio/String", a.aspect);
    put(Stream_Video, "PixelAspectRatio", a.pixelAspect);
    put(Stream_Video, "Rotation", a.rotation);
    put(Stream_Audio, "Codec/String", a.audioCodec);
    put(Stream_Audio, "Format", a.audioFormat);
    put(Stream_Audio, "BitRate/String", a.audioBitrateString);
    put(Stream_Audio, "BitRate", a.audioBitrate);
    put(Stream_Audio, "Channel(s)", a.audioChannels);
}

// A source that probes to the end, and what the probe makes of it.
struct Row {
    const char* what;
    Answers answers;
    // The aspect text kept from a previous probe, passed as ProbeSource's third argument. When the
    // library gives no aspect, it is what the summary shows.
    const char* aspectTextBefore;
    DvdAspect aspect;
    // The aspect text the probe keeps. In the rows a fraction such as "16/9" becomes "16:9", and
    // other texts such as "1.77" stay as given.
    const char* keptAspectText;
    // In kbit/s. The rows give 0 without a play time, 8000 for an hour or less, and -1 at 45
    // hours.
    int recommended;
    // The rows pair 8000 and -1 with 0, 6576 and 4876 with 1, and 3174 and 0 with 2.
    int presetIndex;
    const char* audioChoice;
    // The expected report lines; the last one is always the summary line.
    QStringList lines;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.what;
}

class ProbeRows : public ::testing::TestWithParam<Row> {};

// Probes the fake under a fixed path and checks every derived field; frameRateText and aspectText
// must be the library's own text, unchanged.
TEST_P(ProbeRows, WhatTheProbeMakesOfTheAnswers)
{
    const Row& row = GetParam();
    FakeMediaInfo info;
    answer(info, row.answers);
    // This overload takes the library object, so no file is read from disk.
    const SourceProbe probe = ProbeSource(info, "/films/clip.mp4", QString::fromLatin1(row.aspectTextBefore));

    ASSERT_TRUE(probe.complete()) << probe.error.toStdString();
    EXPECT_TRUE(probe.error.isEmpty());
    EXPECT_EQ(probe.source, "/films/clip.mp4");
    EXPECT_EQ(probe.aspect, row.aspect);
    EXPECT_EQ(probe.keptAspectText, QString::fromLatin1(row.keptAspectText));
    EXPECT_EQ(probe.recommendedBitrate, row.recommended);
    EXPECT_EQ(probe.bitratePresetIndex, row.presetIndex);
    EXPECT_EQ(probe.audioBitrateChoice, QString::fromLatin1(row.audioChoice));
    EXPECT_EQ(probe.reportLines, row.lines);
    EXPECT_EQ(probe.summaryLine, row.lines.last());
    EXPECT_EQ(probe.frameRateText, QString::fromLatin1(row.answers.frameRate));
    EXPECT_EQ(probe.aspectText, QString::fromLatin1(row.answers.aspect));
}

// Play times are milliseconds, sometimes with ".000". A missing frame rate or aspect leaves only
// its spaces in the summary, as in "Width and Height:1920x1080  ". A missing play time gives "
// Playtime: n/a", and missing audio drops the audio lines.
INSTANTIATE_TEST_SUITE_P(
    LibraryAnswers, ProbeRows,
    ::testing::Values(
        Row{"90-minute HD film with AAC",
            {.playTime = "5400000", .width = "1920", .height = "1080", .frameRate = "25.000", .aspect = "16:9",
             .pixelAspect = "1.000", .audioFormat = "AAC", .audioBitrateString = "192 kb/s", .audioChannels = "2"},
            "",
            DvdAspect::Wide16x9,
            "16:9",
            6576,
            1,
            "192",
            {"Recommend Bitrate: 6576", "Audio Bitrate: 192 kb/s", " Playtime:   01:30:00", "Audio Codec: AAC",
             "Width and Height:1920x1080 / Frame:25.000 / Ratio:16:9"}},
        // An older library: aspect as a fraction, the codec named in "Codec/String".
        Row{"2-hour film, 16/9 and AC3",
            {.playTime = "7200000.000", .width = "720", .height = "576", .frameRate = "25.000", .aspect = "16/9",
             .pixelAspect = "1.422", .audioCodec = "AC3", .audioFormat = "AC-3", .audioBitrateString = "448 kb/s"},
            "",
            DvdAspect::Wide16x9,
            "16:9",
            4876,
            1,
            "384",
            {"Recommend Bitrate: 4876", "Audio Bitrate: 448 kb/s", " Playtime:   02:00:00", "Audio Codec: AC3",
             "Width and Height:720x576 / Frame:25.000 / Ratio:16:9"}},
        // Only the plain bits per second: the last five characters still go, a six-digit value
        // leaves its first digit.
        Row{"3-hour 4/3 with a plain audio bitrate",
            {.playTime = "10800000", .width = "640", .height = "480", .frameRate = "29.970", .aspect = "4/3",
             .audioFormat = "MPEG Audio", .audioBitrate = "122655"},
            "16:9",
            DvdAspect::Standard4x3,
            "4:3",
            3174,
            2,
            "128",
            {"Recommend Bitrate: 3174", "Audio Bitrate: 122655", " Playtime:   03:00:00", "Audio Codec: MPEG Audio",
             "Width and Height:640x480 / Frame:29.970 / Ratio:4:3"}},
        Row{"one hour: capped",
            {.playTime = "3600000", .width = "1280", .height = "720", .frameRate = "50.000", .aspect = "16:9",
             .pixelAspect = "1.000"},
            "",
            DvdAspect::Wide16x9,
            "16:9",
            8000,
            0,
            "192",
            {"Recommend Bitrate: 8000", " Playtime:   01:00:00", "Width and Height:1280x720 / Frame:50.000 / Ratio:16:9"}},
        // No aspect text: the pixels decide, and the summary shows the aspect kept from before.
        Row{"no play time, no audio, no aspect",
            {.width = "720", .height = "576", .frameRate = "25.000"},
            "16:9",
            DvdAspect::Standard4x3,
            "16:9",
            0,
            2,
            "192",
            {"Recommend Bitrate: 0", "  Playtime: n/a", "Width and Height:720x576 / Frame:25.000 / Ratio:16:9"}},
        Row{"nothing but the size",
            {.width = "1920", .height = "1080"},
            "",
            DvdAspect::Wide16x9,
            "",
            0,
            2,
            "192",
            {"Recommend Bitrate: 0", "  Playtime: n/a", "Width and Height:1920x1080  "}},
        Row{"aspect exactly 1.77 is wide",
            {.playTime = "20000", .width = "1770", .height = "1000", .aspect = "1.77", .pixelAspect = "1.000"},
            "",
            DvdAspect::Wide16x9,
            "1.77",
            8000,
            0,
            "192",
            {"Recommend Bitrate: 8000", " Playtime:   00:00:20", "Width and Height:1770x1000  / Ratio:1.77"}},
        Row{"aspect 1.7699 is standard",
            {.playTime = "20000", .width = "17699", .height = "10000", .aspect = "1.7699", .pixelAspect = "1.000"},
            "",
            DvdAspect::Standard4x3,
            "1.7699",
            8000,
            0,
            "192",
            {"Recommend Bitrate: 8000", " Playtime:   00:00:20", "Width and Height:17699x10000  / Ratio:1.7699"}},
        // A phone held upright: tall on screen, so 4:3; the report keeps the stored size.
        Row{"upright phone clip",
            {.playTime = "2000", .width = "640", .height = "360", .frameRate = "25.000", .aspect = "16:9",
             .pixelAspect = "1.000", .rotation = "90.000", .audioFormat = "AAC", .audioBitrateString = "96.0 kb/s"},
            "",
            DvdAspect::Standard4x3,
            "16:9",
            8000,
            0,
            "192",
            {"Recommend Bitrate: 8000", "Audio Bitrate: 96.0 kb/s", " Playtime:   00:00:02", "Audio Codec: AAC",
             "Width and Height:640x360 / Frame:25.000 / Ratio:16:9"}},
        Row{"45 hours: a negative recommendation",
            {.playTime = "161504000", .width = "320", .height = "240"},
            "",
            DvdAspect::Standard4x3,
            "",
            -1,
            0,
            "192",
            {"Recommend Bitrate: -1", " Playtime:   44:51:44", "Width and Height:320x240  "}}));

// The probe's shape follows the rotation: stored 640 x 360 at 90 degrees gives ratio and display
// aspect 360 / 640.
TEST(SourceProbe, ShapeAndPlayTimeOfAnUprightPhoneClip)
{
    FakeMediaInfo info;
    answer(info, {.playTime = "2040.000", .width = "640", .height = "360", .aspect = "16:9", .pixelAspect = "1.000",
                  .rotation = "90.000", .audioChannels = "2"});
    // Probed with no aspect text from before.
    const SourceProbe probe = ProbeSource(info, "upright.mp4");
    ASSERT_TRUE(probe.complete());
    EXPECT_DOUBLE_EQ(probe.shape.ratio, 360.0 / 640);
    EXPECT_DOUBLE_EQ(probe.shape.displayAspect, 360.0 / 640);
    EXPECT_EQ(probe.shape.rotation, 90);
    EXPECT_EQ(probe.playTimeMilliseconds, 2040);
    // 2040 ms gives 2 whole seconds, and the play time line shows 00:00:02.
    EXPECT_EQ(probe.seconds, 2);
    EXPECT_EQ(probe.playTimeLine, " Playtime:   00:00:02");
    EXPECT_EQ(probe.audioChannels, "2");
    EXPECT_EQ(probe.widthText, "640");
    EXPECT_EQ(probe.rotationText, "90.000");
}

// Past 2^31 milliseconds (about 596 hours) the recommendation knows no play time; the length a
// conversion is judged by still does.
TEST(SourceProbe, PlayTimeBeyondThirtyTwoBits)
{
    // 8,640,000,000 ms, beyond 2^31.
    FakeMediaInfo info;
    answer(info, {.playTime = "8640000000", .width = "320", .height = "240"});
    const SourceProbe probe = ProbeSource(info, "long.mkv");
    ASSERT_TRUE(probe.complete());
    EXPECT_EQ(probe.playTimeMilliseconds, 8640000000);
    // Seconds, the play time line and the recommendation fall back to the no-play-time values,
    // while playTimeMilliseconds keeps the full 64-bit length.
    EXPECT_EQ(probe.seconds, 0);
    EXPECT_EQ(probe.playTimeLine, "  Playtime: n/a");
    EXPECT_EQ(probe.recommendedBitrate, 0);
}

// Sources whose picture size fails: the reports and the frame rate are read, nothing after.
struct Failure {
    const char* what;
    Answers answers;
    // The exact error text the probe must stop with.
    const char* error;
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.what;
}

class FailureRows : public ::testing::TestWithParam<Failure> {};

// For each failure the two reports, the frame rate and the play time are already read, and nothing
// that depends on the picture size is filled in.
TEST_P(FailureRows, ReportsReadThenTheError)
{
    const Failure& row = GetParam();
    FakeMediaInfo info;
    answer(info, row.answers);
    const SourceProbe probe = ProbeSource(info, "sound.m4a", "16:9");

    EXPECT_FALSE(probe.complete());
    EXPECT_EQ(probe.reached, SourceProbe::Reached::Reports);
    EXPECT_EQ(probe.error, QString::fromLatin1(row.error));
    EXPECT_EQ(probe.report, info.shortReport);
    EXPECT_EQ(probe.completeReport, info.completeReport);
    EXPECT_EQ(probe.frameRateText, QString::fromLatin1(row.answers.frameRate));
    // Compared with PlayTimeMilliseconds of the same text, so the probe reads play time the same
    // way, a missing answer included.
    EXPECT_EQ(probe.playTimeMilliseconds, PlayTimeMilliseconds(QString::fromLatin1(row.answers.playTime)));
    // Nothing of what follows the picture's size.
    EXPECT_TRUE(probe.reportLines.isEmpty());
    EXPECT_TRUE(probe.summaryLine.isEmpty());
    EXPECT_TRUE(probe.keptAspectText.isEmpty());
    EXPECT_TRUE(probe.audioBitrateChoice.isEmpty());
    EXPECT_EQ(probe.recommendedBitrate, 0);
    EXPECT_EQ(probe.shape.ratio, 0.0);
    // The custom report is withdrawn all the same.
    EXPECT_TRUE(info.options.value("Inform").isEmpty());
}

// Width is parsed before height, so with both bad the message names the width. A height of 0
// divides by zero, and 0 by 0 is an invalid floating point operation.
INSTANTIATE_TEST_SUITE_P(
    LibraryAnswers, FailureRows,
    ::testing::Values(
        Failure{"audio only",
                {.playTime = "2000", .audioFormat = "AAC", .audioBitrateString = "128 kb/s"},
                "'' is not a valid integer value"},
        Failure{"a file the library cannot read", {}, "'' is not a valid integer value"},
        Failure{"width not a number", {.width = "1920 pixels", .height = "1080", .frameRate = "25.000"},
                "'1920 pixels' is not a valid integer value"},
        Failure{"width read before height", {.width = "wide", .height = "high"}, "'wide' is not a valid integer value"},
        Failure{"height 0", {.width = "1920", .height = "0", .frameRate = "25.000"}, "Floating point division by zero"},
        Failure{"no size at all", {.width = "0", .height = "0"}, "Invalid floating point operation"}));

// Order the probe must keep: open, PlayTime from stream 0, the short report with Complete empty,
// the complete report with Complete=1, the custom width report, then Inform cleared.
TEST(SourceProbe, AsksForTheReportsInTheLibrarysOrder)
{
    FakeMediaInfo info;
    answer(info, {.playTime = "2000", .width = "320", .height = "240"});
    const SourceProbe probe = ProbeSource(info, "clip.mp4");
    ASSERT_TRUE(probe.complete());
    EXPECT_EQ(probe.report, info.shortReport);
    EXPECT_EQ(probe.completeReport, info.completeReport);
    const QStringList expected = {"open clip.mp4",
                                  "get 0 PlayTime",
                                  "option Complete=",
                                  "inform",
                                  "option Complete=1",
                                  "inform",
                                  "option Inform=General;Width=%Width%",
                                  "inform",
                                  "option Inform="};
    // Only the first calls are pinned; what the probe asks after them may vary.
    EXPECT_EQ(info.calls.mid(0, expected.size()), expected);
    // Every probe after it gets the full reports again, not the one-line report.
    const SourceProbe again = ProbeSource(info, "clip.mp4");
    EXPECT_EQ(again.report, info.shortReport);
    EXPECT_EQ(again.completeReport, info.completeReport);
}

TEST(SourceProbe, LibraryThatCannotBeLoadedReadsNothing)
{
    // A library file name that cannot be loaded.
    MediaInfoDll::Library missing(QStringLiteral("libtamsel-no-such-mediainfo.so.0"));
    // This overload takes the aspect text before the library.
    const SourceProbe probe = ProbeSource("clip.mp4", "16:9", missing);
    // Nothing is read, and the error names the library file that failed to load.
    EXPECT_EQ(probe.reached, SourceProbe::Reached::Nothing);
    EXPECT_TRUE(probe.error.contains("libtamsel-no-such-mediainfo.so.0")) << probe.error.toStdString();
    EXPECT_TRUE(probe.report.isEmpty());
    EXPECT_TRUE(probe.reportLines.isEmpty());
    // The shape and play time reads answer nullopt instead of failing.
    EXPECT_EQ(ReadSourceShape("clip.mp4", missing), std::nullopt);
    EXPECT_EQ(ReadPlayTime("clip.mp4", missing), std::nullopt);
}

// The quiet read for "Autoaspect": the same shape as the probe, and no report asked for.
TEST(SourceShapeRead, SameShapeAsTheProbeWithoutReports)
{
    const Answers upright{.width = "1920", .height = "1080", .aspect = "16:9", .pixelAspect = "1.000",
                          .rotation = "270.000"};
    FakeMediaInfo probed;
    answer(probed, upright);
    const SourceShape full = ProbeSource(probed, "phone.mp4").shape;
    FakeMediaInfo quiet;
    answer(quiet, upright);
    // The quiet read must set no option and ask for no report, yet give the probe's shape.
    const std::optional<SourceShape> shape = ReadSourceShape(quiet, "phone.mp4");
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->ratio, full.ratio);
    EXPECT_EQ(shape->displayAspect, full.displayAspect);
    EXPECT_EQ(shape->rotation, 270);
    EXPECT_TRUE(quiet.options.isEmpty());
    EXPECT_FALSE(quiet.calls.contains("inform"));

    FakeMediaInfo sound;
    answer(sound, {.playTime = "2000", .audioFormat = "AAC"});
    // Without video, or with a height of 0, the quiet read gives nullopt rather than the probe's
    // division error.
    EXPECT_EQ(ReadSourceShape(sound, "sound.m4a"), std::nullopt);
    FakeMediaInfo flat;
    answer(flat, {.width = "1920", .height = "0"});
    EXPECT_EQ(ReadSourceShape(flat, "flat.mkv"), std::nullopt);
}

TEST(PlayTimeRead, ThroughTheLibrarysAnswers)
{
    FakeMediaInfo info;
    // "6120.000" is read as 6120 ms.
    info.set(Stream_General, "PlayTime", "6120.000");
    EXPECT_EQ(ReadPlayTime(info, "clip.mkv"), 6120);
    // The file is opened before anything is asked.
    EXPECT_EQ(info.calls.first(), "open clip.mkv");
    info.openResult = 0; // a file the library cannot read tells no length, whatever it answers
    EXPECT_EQ(ReadPlayTime(info, "notes.txt"), std::nullopt);
}

} // namespace
