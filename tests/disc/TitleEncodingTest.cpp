// The ffmpeg lines of a disc's title: each pass, the disc's TV standard whatever the source's
// rate, the picture's geometry, the sound's layout and the silence a source without sound gets.

#include "disc/TitleEncoding.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// The values that follow each appearance of an option.
QStringList valuesOf(const QStringList& args, const QString& option)
{
    QStringList values;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == option)
            values << args[i + 1];
    }
    return values;
}

TitleFacts facts(double ratio, DvdAspect aspect, int channels, qint64 playTimeMs = 10'000)
{
    TitleFacts f;
    f.playTimeMs = playTimeMs;
    f.ratio = ratio;
    f.displayAspect = ratio;
    f.aspect = aspect;
    f.audioChannels = channels;
    return f;
}

struct Case {
    const char* name;
    TitleFacts facts;
    TvStandard tvStandard;
    EncodePass pass;
    // Expected values of options; "" for an option that must be absent.
    QList<QPair<QString, QStringList>> expected;
};

class TitleEncodingTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(TitleEncodingTest, ArgumentsOfAPass)
{
    const Case& c = GetParam();
    DiscSettings settings;
    settings.tvStandard = c.tvStandard;
    const TitleEncoding encoding =
        EncodingOf({QStringLiteral("/videos/clip.mp4"), QStringLiteral("clip"), c.facts}, settings, 5000);
    const QStringList args =
        TitlePassArguments(encoding, c.pass, 2, QStringLiteral("/work/clip.pass"), QStringLiteral("/work/clip.partial.mpg"));
    for (const auto& [option, values] : c.expected)
        EXPECT_EQ(valuesOf(args, option), values) << c.name << " " << option.toStdString() << "\n"
                                                  << args.join(' ').toStdString();
    // Every line writes the DVD's program stream.
    EXPECT_EQ(valuesOf(args, "-f").last(), QStringLiteral("dvd"));
    EXPECT_EQ(valuesOf(args, "-muxrate"), QStringList{"10080k"});
    EXPECT_EQ(valuesOf(args, "-packetsize"), QStringList{"2048"});
    EXPECT_EQ(valuesOf(args, "-b:v"), QStringList{"5000k"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleEncodingTest,
    ::testing::Values(
        // A 4:3 source with stereo in pass 1: the picture alone, the output thrown away.
        Case{"stereoFirstPass", facts(4.0 / 3.0, DvdAspect::Standard4x3, 2), TvStandard::Pal, EncodePass::First,
             {{"-map", {"0:V:0"}},
              {"-pass", {"1"}},
              {"-passlogfile", {"/work/clip.pass"}},
              {"-r", {"25"}},
              {"-aspect", {"4:3"}},
              {"-ac", {}},
              {"-c:a", {}},
              {"-vf", {"scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2"}}}},
        Case{"stereoSecondPass", facts(4.0 / 3.0, DvdAspect::Standard4x3, 2), TvStandard::Pal, EncodePass::Second,
             {{"-map", {"0:V:0", "0:a:0"}},
              {"-pass", {"2"}},
              {"-passlogfile", {"/work/clip.pass"}},
              {"-ac", {"2"}},
              {"-b:a", {"192k"}},
              {"-ar", {"48000"}},
              {"-c:a", {"ac3"}}}},
        // One pass: no pass log at all.
        Case{"onePass", facts(4.0 / 3.0, DvdAspect::Standard4x3, 2), TvStandard::Pal, EncodePass::Only,
             {{"-pass", {}}, {"-passlogfile", {}}}},
        // 16:9 with 5.1 on an NTSC disc: the NTSC rate and frame whatever the source's, 5.1 at 448.
        Case{"wideSurroundNtsc", facts(16.0 / 9.0, DvdAspect::Wide16x9, 6), TvStandard::Ntsc, EncodePass::Only,
             {{"-r", {"30000/1001"}},
              {"-g", {"18"}},
              {"-aspect", {"16:9"}},
              {"-ac", {"6"}},
              {"-b:a", {"448k"}},
              {"-vf", {"scale=w=720:h=480,pad=720:480:(ow-iw)/2:(oh-ih)/2"}}}},
        // A phone held upright: the picture keeps its shape at the frame's full height, narrow in
        // the middle: 720 x 576 / (720 / (9/16) x 1.094) = 296 wide.
        Case{"uprightPhone", facts(9.0 / 16.0, DvdAspect::Standard4x3, 2), TvStandard::Pal, EncodePass::Only,
             {{"-vf", {"scale=w=296:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2"}}, {"-aspect", {"4:3"}}}},
        // Without sound: silent stereo AC-3 as long as the picture, from a second input.
        Case{"silent", facts(4.0 / 3.0, DvdAspect::Standard4x3, 0, 7'480), TvStandard::Pal, EncodePass::Second,
             {{"-i", {"/videos/clip.mp4", "anullsrc=channel_layout=stereo:sample_rate=48000"}},
              {"-t", {"7.480"}},
              {"-map", {"0:V:0", "1:a:0"}},
              {"-ac", {"2"}},
              {"-b:a", {"192k"}}}},
        // Mono stays mono: its title set says one channel.
        Case{"mono", facts(4.0 / 3.0, DvdAspect::Standard4x3, 1), TvStandard::Pal, EncodePass::Only,
             {{"-ac", {"1"}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TitleEncodingTest, TwoPassesWhenTheDiscIsFilledOneWhenAFixedBitrateAsksForOne)
{
    DiscSettings settings;
    const DiscTitle title{QStringLiteral("/v/a.mp4"), QStringLiteral("a"), facts(1.5, DvdAspect::Standard4x3, 2)};
    EXPECT_EQ(PassesOf(EncodingOf(title, settings, 4000)), (QList<EncodePass>{EncodePass::First, EncodePass::Second}));
    settings.fixedVideoKbps = 4000;
    settings.twoPass = false;
    EXPECT_EQ(PassesOf(EncodingOf(title, settings, 4000)), QList<EncodePass>{EncodePass::Only});
    settings.twoPass = true;
    EXPECT_EQ(PassesOf(EncodingOf(title, settings, 4000)).size(), 2);
}

// Pass 2 takes every picture's type from pass 1: both ask for the same B-frames, groups of
// pictures and rate control, in the TV standard's longest group. Pass 1 encodes the picture
// alone; trellis only where the pictures are kept. One pass at good quality is the typed line.
TEST(TitleEncodingTest, BothPassesAgreeOnPictureTypesAndTheFirstLeavesOutTheSound)
{
    struct QualityCase {
        TvStandard tvStandard;
        Quality quality;
        bool twoPass;
        QStringList bFrames;  // -bf of every pass
        QStringList trellis;  // -trellis of the pass that keeps the pictures
        int gopPictures;      // what the encode makes
    };
    const QualityCase cases[] = {
        {TvStandard::Pal, Quality::VeryHigh, true, {"1"}, {"1"}, 15},
        {TvStandard::Ntsc, Quality::VeryHigh, true, {"1"}, {"1"}, 17},
        {TvStandard::Pal, Quality::Good, true, {"1"}, {}, 15},
        {TvStandard::Ntsc, Quality::Good, true, {"1"}, {}, 17},
        {TvStandard::Ntsc, Quality::VeryHigh, false, {"1"}, {"1"}, 17},
        {TvStandard::Ntsc, Quality::Good, false, {}, {}, 18},
    };
    const DiscTitle title{QStringLiteral("/v/a.mp4"), QStringLiteral("a"), facts(1.5, DvdAspect::Standard4x3, 2)};
    for (const QualityCase& c : cases) {
        DiscSettings settings;
        settings.tvStandard = c.tvStandard;
        settings.quality = c.quality;
        settings.fixedVideoKbps = 4000;
        settings.twoPass = c.twoPass;
        const TitleEncoding encoding = EncodingOf(title, settings, 4000);
        const QList<EncodePass> passes = PassesOf(encoding);
        ASSERT_EQ(passes.size(), c.twoPass ? 2 : 1);
        QList<QStringList> lines;
        for (const EncodePass pass : passes)
            lines << TitlePassArguments(encoding, pass, 2, "/w/log", "/w/o.mpg");
        const QStringList& kept = lines.last();
        for (const QStringList& args : lines) {
            const std::string shown = args.join(' ').toStdString();
            EXPECT_EQ(valuesOf(args, "-g"), QStringList{QString::number(FrameOf(c.tvStandard).gopLength)}) << shown;
            EXPECT_EQ(valuesOf(args, "-bf"), c.bFrames) << shown;
            for (const char* option : {"-flags", "-sc_threshold", "-qcomp", "-qmin", "-lmin", "-b:v", "-maxrate"})
                EXPECT_EQ(valuesOf(args, option), valuesOf(kept, option)) << option << ": " << shown;
        }
        EXPECT_EQ(valuesOf(kept, "-flags").isEmpty(), c.bFrames.isEmpty());
        EXPECT_EQ(valuesOf(kept, "-trellis"), c.trellis);
        EXPECT_TRUE(kept.contains("-c:a"));
        if (c.twoPass) {
            EXPECT_TRUE(valuesOf(lines.first(), "-trellis").isEmpty());
            EXPECT_TRUE(lines.first().contains("-an"));
            EXPECT_FALSE(lines.first().contains("-c:a"));
            EXPECT_EQ(valuesOf(lines.first(), "-map"), QStringList{"0:V:0"});
        }
        EXPECT_EQ(EncodedGopPictures(c.quality, passes.last(), FrameOf(c.tvStandard).gopLength), c.gopPictures);
    }
}
