// The VOB check on real files, read through MediaInfo: the streams the program's own encoders
// write pass, a high-definition MPEG-2 stream does not.

#include "authoring/VobCheck.h"
#include "authoring/VobFacts.h"
#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every check in this file is made against PAL, whose picture size the failure sentences below
// quote as 720x576, 704x576, 352x576 or 352x288.
constexpr TvStandard kPal = TvStandard::Pal;

// Joins the failure sentences with newlines, so that one string comparison checks both their
// wording and their order, and a mismatch prints the whole list.
QString Lines(const QStringList& lines)
{
    return lines.join('\n');
}

} // namespace

TEST(VobFacts, MediaInfoOnADvdStream)
{
    QTemporaryDir work;
    // The expectations below describe the stream made with a 16:9 aspect: 720x576 at 25 frames per
    // second, a 9000000 bit/s maximum, one AC-3 track at 48000 Hz, and about one second of play.
    const QString stream = MakeDvdStream(work.filePath("film.mpg"), "16:9");
    const VobFacts facts = ReadVobFacts(stream);
    // An empty unread text means MediaInfo read the file; every other fact is the text MediaInfo
    // reports, not a number.
    EXPECT_EQ(facts.unread, "");
    EXPECT_EQ(facts.videoFormat, "MPEG Video");
    EXPECT_EQ(facts.videoFormatVersion, "Version 2");
    EXPECT_EQ(facts.width, "720");
    EXPECT_EQ(facts.height, "576");
    EXPECT_EQ(facts.frameRate, "25.000");
    EXPECT_EQ(facts.displayAspect, "16:9");
    EXPECT_EQ(facts.maximumBitrate, "9000000");
    ASSERT_EQ(facts.audio.size(), 1);
    EXPECT_EQ(facts.audio[0].format, "AC-3");
    EXPECT_EQ(facts.audio[0].samplingRate, "48000");
    ASSERT_TRUE(facts.playTimeMilliseconds().has_value());
    // The play time may be off by up to 100 ms, so anything from 900 to 1100 ms passes.
    EXPECT_NEAR(double(*facts.playTimeMilliseconds()), 1000, 100);
    // An empty list means the stream breaks no VOB rule for PAL.
    EXPECT_EQ(VobCheckFailures(facts, kPal), QStringList());
}

TEST(VobFacts, AHighDefinitionMpeg2StreamBreaksTheRulesItBreaks)
{
    QTemporaryDir work;
    const QString stream = MakeHighDefinitionMpeg2Stream(work.filePath("hd.mpg"));
    const VobFacts facts = ReadVobFacts(stream);
    // MediaInfo lists the MPEG audio first.
    ASSERT_EQ(facts.audio.size(), 2);
    EXPECT_EQ(facts.audio[0].format, "MPEG Audio");
    EXPECT_EQ(facts.audio[0].formatProfile, "Layer 2");
    EXPECT_EQ(facts.audio[1].format, "AC-3");
    EXPECT_EQ(facts.audio[1].samplingRate, "48000");
    // Audio streams are numbered from one here: "Audio stream 1" is the MPEG Audio entry at index
    // 0, because the AC-3 entry at index 1 runs at 48000 Hz and so brings no line.
    EXPECT_EQ(Lines(VobCheckFailures(facts, kPal)),
              "Picture size 1920x1080: a PAL DVD takes 720x576, 704x576, 352x576 or 352x288\n"
              "Display aspect 16:9 at width 1920: a DVD takes 16:9 only at width 720 or 704\n"
              "Maximum video bitrate 20000 kbit/s: a DVD takes at most 9800 kbit/s\n"
              "Audio stream 1 sampling rate 44100 Hz: a DVD takes 48000 Hz");
}

TEST(VobFacts, AFileWithoutVideoAndAFileThatCannotBeRead)
{
    QTemporaryDir work;
    // A text file named .vob is readable but holds no video, so the failure is the missing video
    // and not an unreadable file.
    WriteFile(work.filePath("notes.vob"), "not a video\n");
    EXPECT_EQ(VobCheckFailures(ReadVobFacts(work.filePath("notes.vob")), kPal),
              QStringList({"No video stream: a DVD title takes MPEG-2 or MPEG-1 video"}));
    // This file is never written, so the only failure is that the check could not run, and it
    // names the quoted path.
    EXPECT_EQ(VobCheckFailures(ReadVobFacts(work.filePath("gone.vob")), kPal),
              QStringList({"The VOB could not be checked: MediaInfo cannot read \"" + work.filePath("gone.vob")
                           + "\""}));

    // The library can be passed in: with a name that no system has, the read fails and unread
    // names the library that could not be loaded.
    MediaInfoDll::Library missing("libtamsel-no-such-mediainfo.so.0");
    const VobFacts facts = ReadVobFacts(work.filePath("notes.vob"), missing);
    EXPECT_TRUE(facts.unread.contains("libtamsel-no-such-mediainfo.so.0")) << facts.unread.toStdString();
}

TEST(VobFacts, WhatTheProgramsEncodersWritePasses)
{
    QTemporaryDir work;
    // A 320x240 source means that each encode must scale the picture to a DVD size.
    ClipSpec clip{.width = 320, .height = 240, .seconds = 1};
    const QString silent = MakeClip(work.filePath("silent.avi"), clip);
    // The same spec with two audio channels gives the second, sounding source.
    clip.audioChannels = 2;
    const QString withSound = MakeClip(work.filePath("sound.avi"), clip);

    // mencoder cannot encode sound with the system's libraries: it gets the silent clip.
    const struct {
        std::shared_ptr<const EncoderBackend> encoder;
        QString source;
    } encoders[] = {{std::make_shared<FfmpegBackend>(), withSound}, {std::make_shared<MencoderBackend>(), silent}};
    // The two cases cover PAL 4:3 and NTSC 16:9, the second with vrcMax9848 set; scale gives each
    // standard's full DVD picture size.
    const struct {
        TvStandard tvStandard;
        AspectChoice aspect;
        QString scale;
        bool vrcMax9848;
    } settingsCases[] = {
        {TvStandard::Pal, AspectChoice::Standard4x3, "720:576", false},
        {TvStandard::Ntsc, AspectChoice::Wide16x9, "720:480", true},
    };
    // Numbering the runs gives each of the four encodes (two encoders times two cases) its own
    // output file, run1.mpg to run4.mpg.
    int run = 0;
    for (const auto& e : encoders) {
        for (const auto& c : settingsCases) {
            EncodeSettings s;
            s.tvStandard = c.tvStandard;
            s.aspect = c.aspect;
            s.scale = c.scale;
            s.vrcMax9848 = c.vrcMax9848;
            s.videoBitrate = "5000";
            s.audioBitrate = "192";
            s.sourceFile = e.source;
            s.outputFile = work.filePath(QStringLiteral("run%1.mpg").arg(++run));
            const ToolCommand command = e.encoder->conversion(s);
            QString output;
            // A failed encode stops this test and prints both the command and the tool's output,
            // since the check after it would have no file to read.
            ASSERT_EQ(RunProgram(command.program, command.arguments, &output), 0)
                << command.rendered.toStdString() << "\n" << output.toStdString();
            // Each output is checked against the TV standard it was encoded for, not against PAL.
            EXPECT_EQ(VobCheckFailures(ReadVobFacts(s.outputFile), c.tvStandard), QStringList())
                << command.rendered.toStdString();
        }
    }
}
