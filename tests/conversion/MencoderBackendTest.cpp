/*
 * Checks how MencoderBackend turns EncodeSettings into a ToolCommand for a full conversion and for
 * a preview, and how MencoderProgress reads a percentage from a mencoder status line. Each test
 * starts from the WindowDefaults or NtscAutoaspectVeryHigh settings and changes a few fields. It
 * then checks either the whole rendered text or single values taken from the argument list with
 * ValueAfter, so both the shown line and the arguments actually passed are held to the expected
 * shape.
 */
#include "conversion/MencoderBackend.h"

#include "platform/AppError.h"
#include "ExampleSettings.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(MencoderBackend, ConversionLinesForTheWindowsSettings)
{
    const MencoderBackend backend;
    // The PAL defaults give 25 fps, a 720:576 scale padded to 720:576, vbitrate 5000, one thread
    // and an explicit aspect=4/3. The NTSC settings below instead give 30000/1001, scale to
    // 720:360 inside a 720:480 frame, add their quality options and two threads, and end with
    // autoaspect.
    EXPECT_EQ(backend.conversion(WindowDefaults()).rendered,
              "mencoder -ofps 25 -oac lavc -ovc lavc -of mpeg -mpegopts format=dvd -vf "
              "scale=720:576,expand=720:576,harddup -srate 48000 -af lavcresample=48000 -lavcopts "
              "vcodec=mpeg2video:vrc_buf_size=1835:vrc_maxrate=9800:vbitrate=5000:keyint=15:acodec=ac3:threads=1:"
              "abitrate=192:aspect=4/3 -o \"/video/film.mpg\" \"/video/film.avi\"");
    EXPECT_EQ(backend.conversion(NtscAutoaspectVeryHigh()).rendered,
              "mencoder -ofps 30000/1001 -oac lavc -ovc lavc -of mpeg -mpegopts format=dvd -vf "
              "scale=720:360,expand=720:480,harddup -srate 48000 -af lavcresample=48000 -lavcopts "
              "vcodec=mpeg2video:vrc_buf_size=1835:vrc_maxrate=9624:vbitrate=6000:keyint=18:trell:mbd=2:precmp=2:"
              "subcmp=2:cmp=2:dia=-10:predia=-10:cbp:mv0:vqmin=1:lmin=1:dc=10:acodec=ac3:threads=2:abitrate=224:"
              "autoaspect -o \"/video/film.mpg\" \"/video/film.avi\"");
}

TEST(MencoderBackend, PreviewLineHasItsOwnFixedValues)
{
    // Each of these three changes would alter a conversion line. The preview must still show
    // vrc_maxrate=9800 and abitrate=192 with no threads entry, and it adds -endpos 40 before -o.
    EncodeSettings s = WindowDefaults();
    s.vrcMax9848 = true;
    s.audioBitrate = "384";
    s.threads = 4;
    const ToolCommand preview = MencoderBackend().preview(s, "/video/film.mpg");
    EXPECT_EQ(preview.rendered,
              "mencoder -ofps 25 -oac lavc -ovc lavc -of mpeg -mpegopts format=dvd -vf "
              "scale=720:576,expand=720:576,harddup -srate 48000 -af lavcresample=48000 -lavcopts "
              "vcodec=mpeg2video:vrc_buf_size=1835:vrc_maxrate=9800:vbitrate=5000:keyint=15:acodec=ac3:abitrate=192:"
              "aspect=4/3 -endpos 40 -o \"/video/film.mpg\" \"/video/film.avi\"");
    // -endpos and 40 must be two separate arguments, not one joined string.
    EXPECT_EQ(ValueAfter(preview.arguments, "-endpos"), "40");
    EXPECT_FALSE(preview.arguments.join(' ').contains("threads="));
}

TEST(MencoderBackend, RunsTheProgramItWasGivenAndShowsItAsMencoder)
{
    // The given path is what gets run, but the rendered text starts with the bare name mencoder,
    // so the shown line is the same wherever the program is installed.
    const MencoderBackend backend("/opt/tamsel/mencoder");
    for (const ToolCommand& command : {backend.conversion(WindowDefaults()),
                                       backend.preview(WindowDefaults(), "/video/preview.mpg")}) {
        EXPECT_EQ(command.program, "/opt/tamsel/mencoder");
        EXPECT_TRUE(command.rendered.startsWith("mencoder -ofps ")) << command.rendered.toStdString();
        // The program itself is not among the arguments; they begin with the first option.
        EXPECT_EQ(command.arguments.first(), "-ofps");
    }
}

TEST(MencoderBackend, TypedValuesStayInsideTheirOwnArgument)
{
    // Every typed field carries spaces, quotes or text that looks like an option, to prove that
    // none of it splits into extra arguments.
    EncodeSettings s = WindowDefaults();
    s.sourceFile = "-my \"best\" film.avi";
    s.outputFile = "/out dir/a \"b\" -o x.mpg";
    s.videoBitrate = "5000 -of avi";
    s.scale = "720:576 -vf x";
    const MencoderBackend backend;
    for (const ToolCommand& command : {backend.conversion(s), backend.preview(s, s.outputFile)}) {
        // The source, quotes and all, stays one whole argument at the end.
        EXPECT_EQ(command.arguments.last(), s.sourceFile);
        EXPECT_EQ(ValueAfter(command.arguments, "-o"), s.outputFile);
        EXPECT_EQ(ValueAfter(command.arguments, "-vf"), "scale=720:576 -vf x,expand=720:576,harddup");
        // Only the backend's own -of exists as an argument; the "-of avi" typed into the bitrate
        // stays inside the -lavcopts value.
        EXPECT_EQ(command.arguments.count("-of"), 1);
        EXPECT_TRUE(ValueAfter(command.arguments, "-lavcopts").contains("vbitrate=5000 -of avi:"));
    }
}

TEST(MencoderBackend, QuarterTurnedSourcesAreTurnedBeforeTheScale)
{
    const MencoderBackend backend;
    const EncodeSettings upright = WindowDefaults();
    // A 90-degree source gets rotate=1 and a 270-degree one gets rotate=2, placed before scale. A
    // 0- or 180-degree source gets no turn filter.
    const QList<QPair<int, QString>> cases = {{0, ""}, {90, "rotate=1,"}, {180, ""}, {270, "rotate=2,"}};
    for (const auto& [rotation, turn] : cases) {
        EncodeSettings s = upright;
        s.sourceRotation = rotation;
        const ToolCommand conversion = backend.conversion(s);
        const ToolCommand preview = backend.preview(s, s.outputFile);
        EXPECT_EQ(ValueAfter(conversion.arguments, "-vf"), turn + "scale=720:576,expand=720:576,harddup") << rotation;
        EXPECT_EQ(ValueAfter(preview.arguments, "-vf"), turn + "scale=720:576,expand=720:576,harddup") << rotation;
        // Nothing else changes.
        EXPECT_EQ(conversion.rendered, QString(backend.conversion(upright).rendered)
                                           .replace("-vf scale=", "-vf " + turn + "scale="));
        EXPECT_EQ(preview.rendered, QString(backend.preview(upright, s.outputFile).rendered)
                                        .replace("-vf scale=", "-vf " + turn + "scale="));
    }
}

TEST(MencoderBackend, MaximumRateWithVrcMax)
{
    // With vrcMax9848 on, the maximum rate is 9848 minus the audio bitrate, for example 9848 - 384
    // = 9464. Nothing clamps it: 9848 gives 0 and 10000 gives -152.
    const QList<QPair<QString, QString>> cases = {
        {"192", "vrc_maxrate=9656:"}, {"384", "vrc_maxrate=9464:"}, {"128", "vrc_maxrate=9720:"},
        {"9848", "vrc_maxrate=0:"},   {"10000", "vrc_maxrate=-152:"},
    };
    for (const auto& [audio, expected] : cases) {
        EncodeSettings s = WindowDefaults();
        s.vrcMax9848 = true;
        s.audioBitrate = audio;
        EXPECT_TRUE(MencoderBackend().conversion(s).rendered.contains(expected)) << audio.toStdString();
    }
    EncodeSettings s = WindowDefaults();
    s.vrcMax9848 = true;
    s.audioBitrate = "high";
    // Audio text that is not a number throws AppError only when the subtraction is needed. With
    // the flag off, the same settings render the fixed 9800.
    EXPECT_THROW(MencoderBackend().conversion(s), AppError);
    s.vrcMax9848 = false;
    EXPECT_TRUE(MencoderBackend().conversion(s).rendered.contains("vrc_maxrate=9800:"));
}

TEST(MencoderBackend, PreviewAspectForAutoaspectFollowsTheSource)
{
    EncodeSettings s = WindowDefaults();
    // For an autoaspect preview, the source's display aspect picks the written aspect. 0 and
    // 1.3333 give 4/3, while 1.7778 and 2.35 give 16/9. The trailing space in each expectation
    // makes it match the whole value.
    s.aspect = AspectChoice::Auto;
    const QList<QPair<double, QString>> cases = {{0.0, "aspect=4/3 "}, {1.3333, "aspect=4/3 "}, {1.7778, "aspect=16/9 "},
                                                 {2.35, "aspect=16/9 "}};
    for (const auto& [sourceAspect, expected] : cases) {
        s.sourceDisplayAspect = sourceAspect;
        EXPECT_TRUE(MencoderBackend().preview(s, s.outputFile).rendered.contains(expected)) << sourceAspect;
    }
}

TEST(MencoderProgress, ReadsThePercentageBetweenTheFirstBracketAndPercent)
{
    // Only a whole, unsigned number counts, with spaces or a tab allowed around it, and 250 shows
    // there is no cap at 100. Fractions, signs and empty brackets give nothing. A first '%' that
    // comes before the first '(' also gives nothing, even when a valid "(42%)" follows.
    const QList<QPair<QString, std::optional<int>>> cases = {
        {"Pos:   1.2s     30f ( 42%) 25.00fps Trem:   0min   0mb", 42},
        {"(42%)", 42},
        {"(250%)", 250},
        {"(0%)", 0},
        {"(12.5%)", std::nullopt},
        {"(abc%)", std::nullopt},
        {"(%)", std::nullopt},
        {"( %)", std::nullopt},
        {"%) before (42%)", std::nullopt},
        {"no progress here", std::nullopt},
        {"(-5%)", std::nullopt},
        {"(\t7 %)", 7},
    };
    // One reader serves every line, so each reading is expected not to depend on the lines before
    // it.
    MencoderProgress progress;
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(progress.percentFor(line), expected) << line.toStdString();
}
