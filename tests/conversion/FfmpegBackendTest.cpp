/*
 * Tests the ffmpeg commands FfmpegBackend builds, then runs the real ffmpeg on them. The first
 * group compares whole argument lists for the window defaults and an NTSC very-high-quality setup.
 * It also checks that typed values cannot spill into other arguments, that file names reach ffmpeg
 * as plain files, and that scale text can only set the scale filter's size. FfmpegBackendRun makes
 * one 1-second clip for the whole suite and runs built commands on it. It checks that accepted
 * settings give the expected frame and stream facts, and that texts which are no size or number
 * make ffmpeg exit with an error.
 */
#include "conversion/FfmpegBackend.h"

#include "ExampleSettings.h"
#include "QtPrinting.h"
#include "TestClips.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Splits on single spaces; the expected strings have no spaces inside an argument, so each word is
// one argument.
QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(' ');
}

} // namespace

TEST(FfmpegBackend, ConversionWithTheWindowDefaults)
{
    // The program given to the constructor is used as it stands.
    const ToolCommand command = FfmpegBackend("/usr/bin/ffmpeg").conversion(WindowDefaults());
    EXPECT_EQ(command.program, "/usr/bin/ffmpeg");
    EXPECT_EQ(command.arguments,
              split("-nostdin -hide_banner -y -i /video/film.avi -map 0:V:0 -map 0:a:0? "
                    "-vf scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2 -r 25 -pix_fmt yuv420p "
                    "-c:v mpeg2video -g 15 -b:v 5000k -maxrate 9800k -bufsize 1835k -threads 1 -aspect 4:3 "
                    "-c:a ac3 -ar 48000 -b:a 192k -f dvd -muxrate 10080k -packetsize 2048 /video/film.mpg"));
    // The rendered line starts with the bare name "ffmpeg" although the program is a full path,
    // and only the two file paths are quoted.
    EXPECT_EQ(command.rendered,
              "ffmpeg -nostdin -hide_banner -y -i \"/video/film.avi\" -map 0:V:0 -map 0:a:0? "
              "-vf scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2 -r 25 -pix_fmt yuv420p "
              "-c:v mpeg2video -g 15 -b:v 5000k -maxrate 9800k -bufsize 1835k -threads 1 -aspect 4:3 "
              "-c:a ac3 -ar 48000 -b:a 192k -f dvd -muxrate 10080k -packetsize 2048 \"/video/film.mpg\"");
}

TEST(FfmpegBackend, PreviewWithTheWindowDefaults)
{
    EncodeSettings s = WindowDefaults();
    // The preview's maximum rate and audio bitrate are fixed, and it passes no thread count.
    s.vrcMax9848 = true;
    s.audioBitrate = "384";
    s.threads = 4;
    // A backend made without a path runs the bare name "ffmpeg". Against the conversion, the
    // preview adds "-t 40" before "-f dvd" and drops "-threads".
    const ToolCommand command = FfmpegBackend().preview(s, "/video/film.mpg");
    EXPECT_EQ(command.program, "ffmpeg");
    EXPECT_EQ(command.arguments,
              split("-nostdin -hide_banner -y -i /video/film.avi -map 0:V:0 -map 0:a:0? "
                    "-vf scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2 -r 25 -pix_fmt yuv420p "
                    "-c:v mpeg2video -g 15 -b:v 5000k -maxrate 9800k -bufsize 1835k -aspect 4:3 "
                    "-c:a ac3 -ar 48000 -b:a 192k -t 40 -f dvd -muxrate 10080k -packetsize 2048 /video/film.mpg"));
}

TEST(FfmpegBackend, ConversionNtscAutoaspectVeryHighQuality)
{
    // Under NTSC the picture is scaled to 720x360 and padded to 480 lines, at 30000/1001 frames
    // per second with a GOP of 18; the very-high quality adds the encoder options between -bufsize
    // and -threads.
    const ToolCommand command = FfmpegBackend().conversion(NtscAutoaspectVeryHigh());
    EXPECT_EQ(command.arguments,
              split("-nostdin -hide_banner -y -i /video/film.avi -map 0:V:0 -map 0:a:0? "
                    "-vf scale=w=720:h=360,pad=720:480:(ow-iw)/2:(oh-ih)/2 -r 30000/1001 -pix_fmt yuv420p "
                    "-c:v mpeg2video -g 18 -b:v 6000k -maxrate 9624k -bufsize 1835k "
                    "-bf 1 -flags +cgop -sc_threshold 1000000000 -qmin 1 -lmin 118 -qcomp 0.8 -trellis 1 -threads 2 "
                    "-aspect 16:9 "
                    "-c:a ac3 -ar 48000 -b:a 224k -f dvd -muxrate 10080k -packetsize 2048 /video/film.mpg"));
}

TEST(FfmpegBackend, AspectFollowsTheChoiceAndAutoaspectTheSource)
{
    struct Case {
        AspectChoice aspect;
        double source;
        const char* expected;
    };
    // A fixed choice ignores the source; Auto gives 16:9 for sources of 16/9 and 2.35, and 4:3 for
    // 4/3 and for 0, an unknown aspect.
    const Case cases[] = {
        {AspectChoice::Standard4x3, 2.35, "4:3"},  {AspectChoice::Wide16x9, 1.33, "16:9"},
        {AspectChoice::Auto, 16.0 / 9, "16:9"}, {AspectChoice::Auto, 4.0 / 3, "4:3"},
        {AspectChoice::Auto, 0.0, "4:3"},     {AspectChoice::Auto, 2.35, "16:9"},
    };
    for (const Case& c : cases) {
        EncodeSettings s = WindowDefaults();
        s.aspect = c.aspect;
        s.sourceDisplayAspect = c.source;
        EXPECT_EQ(ValueAfter(FfmpegBackend().conversion(s).arguments, "-aspect"), c.expected) << c.source;
        // The preview takes the same aspect as the conversion.
        EXPECT_EQ(ValueAfter(FfmpegBackend().preview(s, "/x.mpg").arguments, "-aspect"), c.expected) << c.source;
    }
}

TEST(FfmpegBackend, TypedValuesStayInsideTheirOwnArguments)
{
    EncodeSettings s = WindowDefaults();
    // The count of arguments with ordinary values; the injected texts below must not change it.
    const qsizetype usualCount = FfmpegBackend().conversion(s).arguments.size();
    s.videoBitrate = "5000 -vf crop=1:1";
    s.audioBitrate = "192 -map 0";
    s.sourceFile = "/video/my film -y.avi";
    s.outputFile = "/video/my film.mpg";
    const ToolCommand command = FfmpegBackend().conversion(s);
    EXPECT_EQ(command.arguments.size(), usualCount);
    // The "k" unit is appended to the whole typed text, which stays one argument and is left for
    // ffmpeg to refuse.
    EXPECT_EQ(ValueAfter(command.arguments, "-b:v"), "5000 -vf crop=1:1k");
    EXPECT_EQ(ValueAfter(command.arguments, "-b:a"), "192 -map 0k");
    EXPECT_EQ(ValueAfter(command.arguments, "-i"), "/video/my film -y.avi");
    EXPECT_EQ(command.arguments.last(), "/video/my film.mpg");
    // In the rendered line, paths with spaces stay inside their quotes.
    EXPECT_TRUE(command.rendered.contains("-i \"/video/my film -y.avi\"")) << command.rendered.toStdString();
    EXPECT_TRUE(command.rendered.endsWith(" \"/video/my film.mpg\"")) << command.rendered.toStdString();
}

TEST(FfmpegBackend, FileNamesThatFfmpegWouldReadAsOptionsOrProtocolsArePlainFiles)
{
    // An absolute path passes unchanged, while any other name gets "file:" in front, so "-y" is
    // not read as an option and "concat:" not as a protocol; an empty name becomes "file:".
    const QList<QPair<QString, QString>> cases = {
        {"/video/film.avi", "/video/film.avi"},
        {"film.avi", "file:film.avi"},
        {"-y", "file:-y"},
        {"concat:/a.avi|/b.avi", "file:concat:/a.avi|/b.avi"},
        {"", "file:"},
    };
    for (const auto& [typed, passed] : cases) {
        EncodeSettings s = WindowDefaults();
        s.sourceFile = typed;
        s.outputFile = typed;
        const ToolCommand command = FfmpegBackend().conversion(s);
        EXPECT_EQ(ValueAfter(command.arguments, "-i"), passed) << typed.toStdString();
        EXPECT_EQ(command.arguments.last(), passed) << typed.toStdString();
        // The preview's output file follows the same rule.
        EXPECT_EQ(FfmpegBackend().preview(s, typed).arguments.last(), passed) << typed.toStdString();
    }
}

TEST(FfmpegBackend, ScaleTextCanOnlySetTheSize)
{
    struct Case {
        const char* scale;
        TvStandard standard;
        const char* filter;
    };
    // The scale text is split at its first colon into w and h, and the pad always fills the
    // standard's frame. The cases show a larger size, or the PAL frame size under NTSC, being
    // replaced by the frame size.
    const Case cases[] = {
        {"720:576", TvStandard::Pal, "scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        {"704:396", TvStandard::Pal, "scale=w=704:h=396,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        // A narrowed picture is padded on both sides.
        {"526:576", TvStandard::Pal, "scale=w=526:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        {"720:360", TvStandard::Ntsc, "scale=w=720:h=360,pad=720:480:(ow-iw)/2:(oh-ih)/2"},
        // A PAL size kept under NTSC (with "Autoaspect") fills the NTSC frame.
        {"720:576", TvStandard::Ntsc, "scale=w=720:h=480,pad=720:480:(ow-iw)/2:(oh-ih)/2"},
        {"1920:1080", TvStandard::Pal, "scale=w=720:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        // ffmpeg reads a single value as a size.
        {"720x576", TvStandard::Pal, "scale=w=720x576,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        {"iw/2:-2", TvStandard::Pal, "scale=w=iw/2:h=-2,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
        // Whatever would end the value, the filter or the graph is escaped.
        {"720:576,crop=10:10", TvStandard::Pal, R"(scale=w=720:h=576\,crop=10\\:10,pad=720:576:(ow-iw)/2:(oh-ih)/2)"},
        {"720:576[a];[a]crop", TvStandard::Pal, R"(scale=w=720:h=576\[a\]\;\[a\]crop,pad=720:576:(ow-iw)/2:(oh-ih)/2)"},
        {"720:'576'", TvStandard::Pal, R"(scale=w=720:h=\\\'576\\\',pad=720:576:(ow-iw)/2:(oh-ih)/2)"},
        {R"(720\:576)", TvStandard::Pal, R"(scale=w=720\\\\:h=576,pad=720:576:(ow-iw)/2:(oh-ih)/2)"},
        {"", TvStandard::Pal, "scale=w=,pad=720:576:(ow-iw)/2:(oh-ih)/2"},
    };
    // FrameOf gives the frame for the standard: 720:576 for PAL and 720:480 for NTSC, as the
    // expected pads show.
    for (const Case& c : cases)
        EXPECT_EQ(FfmpegVideoFilter(c.scale, FrameOf(c.standard)), c.filter) << c.scale;
}

// The real ffmpeg, run on a one-second clip: what it accepts and what it refuses.
class FfmpegBackendRun : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test shares one clip; both objects are
    // kept as static pointers and freed in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        work_ = new QTemporaryDir;
        ClipSpec clip{.width = 160, .height = 120, .seconds = 1, .audioChannels = 2};
        source_ = new QString(MakeClip(work_->path() + "/tiny.mkv", clip));
    }
    static void TearDownTestSuite()
    {
        delete source_;
        // Deleting the QTemporaryDir removes its folder with the clip and every output the tests
        // wrote.
        delete work_;
    }

    // The window defaults with the shared clip as source, an output in the work folder and
    // previewSeconds set to 1.
    EncodeSettings settings(const QString& output) const
    {
        EncodeSettings s = WindowDefaults();
        s.sourceFile = *source_;
        s.outputFile = work_->path() + "/" + output;
        s.previewSeconds = 1;
        return s;
    }

    // Runs the command in the work folder; returns the exit code, -1 when it did not run to its end.
    static int run(const ToolCommand& command, QString* output = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(work_->path());
        // Merges standard error into the output, so ffmpeg's messages and errors can be checked
        // and printed.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command.program, command.arguments);
        // Gives up after 60 s; a timeout or a crash returns -1, which the tests count as not 0.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAll());
        return process.exitCode();
    }

    static QTemporaryDir* work_;
    static QString* source_;
};

QTemporaryDir* FfmpegBackendRun::work_ = nullptr;
QString* FfmpegBackendRun::source_ = nullptr;

TEST_F(FfmpegBackendRun, AcceptsEveryOptionOfBothQualities)
{
    for (const Quality quality : {Quality::VeryHigh, Quality::Good}) {
        EncodeSettings s = NtscAutoaspectVeryHigh();
        // Each quality writes to its own file, named after the enum's integer value.
        const EncodeSettings paths = settings(QStringLiteral("quality%1.mpg").arg(int(quality)));
        s.sourceFile = paths.sourceFile;
        s.outputFile = paths.outputFile;
        s.quality = quality;
        QString output;
        ASSERT_EQ(run(FfmpegBackend().conversion(s), &output), 0) << output.toStdString();
        // ffmpeg names an option it does not use instead of failing.
        EXPECT_FALSE(output.contains("not used by any")) << output.toStdString();
        // MediaFacts gives ffprobe's flat form, so ".height=480" matches the height of any stream.
        const QString facts = MediaFacts(s.outputFile);
        EXPECT_TRUE(facts.contains(".height=480")) << facts.toStdString();
        EXPECT_TRUE(facts.contains("display_aspect_ratio=\"16:9\"")) << facts.toStdString();
        EXPECT_TRUE(facts.contains("codec_name=\"ac3\"")) << facts.toStdString();
    }
}

TEST_F(FfmpegBackendRun, SizesThatFitMakeTheFullFrame)
{
    // Every size that fits, even the larger 1920:1080, must come out as the full 720x576 frame.
    for (const char* scale : {"720:576", "704:396", "720x576", "iw/2:-2", "1920:1080"}) {
        EncodeSettings s = settings("size.mpg");
        s.scale = scale;
        QString output;
        EXPECT_EQ(run(FfmpegBackend().preview(s, s.outputFile), &output), 0) << scale << output.toStdString();
        const QString facts = MediaFacts(s.outputFile);
        EXPECT_TRUE(facts.contains(".width=720") && facts.contains(".height=576")) << scale << facts.toStdString();
        // Removed after each size, so a file left over from one run cannot pass the next run's
        // check.
        QFile::remove(s.outputFile);
    }
    EncodeSettings ntsc = settings("ntsc.mpg");
    ntsc.tvStandard = TvStandard::Ntsc;
    ASSERT_EQ(run(FfmpegBackend().preview(ntsc, ntsc.outputFile)), 0);
    EXPECT_TRUE(MediaFacts(ntsc.outputFile).contains(".height=480"));
}

TEST_F(FfmpegBackendRun, TextsThatAreNoSizeMakeFfmpegFail)
{
    for (const char* scale : {"720:576,crop=10:10", "720:576[a];[a]crop=10:10", "720:576;crop=10:10",
                              "720:'576'", "720:576:flags=neighbor,crop=1:1", ""}) {
        EncodeSettings s = settings("refused.mpg");
        s.scale = scale;
        QString output;
        EXPECT_NE(run(FfmpegBackend().preview(s, s.outputFile), &output), 0) << scale << output.toStdString();
        // No "Parsed_crop" in the output shows that ffmpeg never built a crop filter from the
        // typed text.
        EXPECT_FALSE(output.contains("Parsed_crop")) << scale << output.toStdString();
    }
}

TEST_F(FfmpegBackendRun, BitratesThatAreNoNumberMakeFfmpegFail)
{
    const QList<QPair<QString, QString>> cases = {
        {"abc", "192"}, {"5000 -vf crop=1:1", "192"}, {"5000", "192k"}, {"5000", "192 -an"}};
    for (const auto& [video, audio] : cases) {
        EncodeSettings s = settings("bitrate.mpg");
        s.videoBitrate = video;
        s.audioBitrate = audio;
        QString output;
        EXPECT_NE(run(FfmpegBackend().conversion(s), &output), 0)
            << video.toStdString() << " / " << audio.toStdString() << output.toStdString();
    }
}

TEST_F(FfmpegBackendRun, AnOutputNameLikeAnOptionIsWrittenAsAFile)
{
    EncodeSettings s = settings("unused.mpg");
    // A relative name starting with "-", written in the work folder that run sets as the working
    // directory.
    s.outputFile = "-y.mpg";
    ASSERT_EQ(run(FfmpegBackend().preview(s, s.outputFile)), 0);
    EXPECT_TRUE(MediaFacts(work_->path() + "/-y.mpg").contains("format.format_name=\"mpeg\""));
}
