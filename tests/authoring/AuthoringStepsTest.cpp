/*
 * Checks several steps through their plain functions: the bitrate, overwrite and same-file texts;
 * the project values built for one title; the rules for an ISO image beside the DVD folders; and
 * starting the burner. RecordingStarter records each start instead of running anything, so the
 * burner test can read the program and arguments the step asked for.
 */
#include "authoring/AuthoringSteps.h"

#include "conversion/ConversionQuestions.h"
#include "platform/ProgramStarter.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The steps the authoring dialog and the command line share, and the questions asked before an
// encoder starts.

namespace {

// Remembers every program asked for and the last argument list. The starts flag decides whether
// the start is reported as succeeding, with an error text only when it fails.
class RecordingStarter : public ProgramStarter {
public:
    StartResult start(const QString& program, const QStringList& arguments, const QString&) override
    {
        programs << program;
        lastArguments = arguments;
        return {starts, starts ? QString() : QStringLiteral("No such file or directory")};
    }
    bool starts = true;
    QStringList programs;
    QStringList lastArguments;
};

// Creates or truncates the file and writes one byte, so it exists with nonzero size. ASSERT_TRUE
// here only ends this helper, not the calling test.
void touch(const QString& name)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write("x");
}

struct BitrateRow {
    int videoBitrate;
    Quality quality;
    bool asked;
    bool warning;
};

TEST(ConversionQuestions, ALowBitrateIsDoubtedByQuality)
{
    // The rows pin the two thresholds: Good asks below 3500 and VeryHigh asks below 4000. Only a
    // VeryHigh question is marked as a warning.
    for (const BitrateRow& row : {BitrateRow{3499, Quality::Good, true, false},
                                  BitrateRow{3500, Quality::Good, false, false},
                                  BitrateRow{3999, Quality::Good, false, false},
                                  BitrateRow{3999, Quality::VeryHigh, true, true},
                                  BitrateRow{4000, Quality::VeryHigh, false, false},
                                  BitrateRow{1000, Quality::VeryHigh, true, true}}) {
        const std::optional<ConversionQuestion> question = LowBitrateQuestion(row.videoBitrate, row.quality);
        ASSERT_EQ(question.has_value(), row.asked) << row.videoBitrate;
        if (question) {
            EXPECT_EQ(question->warning, row.warning) << row.videoBitrate;
            EXPECT_TRUE(question->text.endsWith("\r\nContinue?"));
        }
    }
    EXPECT_EQ(OverwriteQuestion("/a/b.mpg"), "The target file already exists:\r\n/a/b.mpg\r\nOverwrite it?");
    EXPECT_EQ(SameFileRefusal("/a/b.mpg"),
              "The target is the source file itself:\r\n/a/b.mpg\r\nChoose another target.");
}

TEST(AuthoringSteps, TheTitleProjectTakesTheListsNames)
{
    // A play time of 11 minutes in milliseconds gives marks at 0, 5 and 10 minutes. The aspect
    // name 16:9 also sets widescreen.
    const ProjectValues wide =
        TitleProject("/v/a.mpg", "/v/DVD", "NTSC", NameOf(DvdAspect::Wide16x9), "720x480", "de", 11 * 60 * 1000);
    EXPECT_EQ(wide.source, "/v/a.mpg");
    EXPECT_EQ(wide.target, "/v/DVD");
    EXPECT_EQ(wide.tvStandard, "NTSC");
    EXPECT_EQ(wide.aspect, "16:9");
    EXPECT_TRUE(wide.widescreen);
    EXPECT_EQ(wide.pictureSize, "720x480");
    EXPECT_EQ(wide.language, "de");
    EXPECT_EQ(wide.chapters, "00:00:00.00,00:05:00.00,00:10:00.00");
    // With no play time there is still the single mark at zero.
    const ProjectValues standard = TitleProject("a", "b", "PAL", NameOf(DvdAspect::Standard4x3), "720x576", "en",
                                                std::nullopt);
    EXPECT_EQ(standard.aspect, "4:3");
    EXPECT_FALSE(standard.widescreen);
    EXPECT_EQ(standard.chapters, "00:00:00.00");
    EXPECT_EQ(DvdauthorEnvironment("PAL").value("VIDEO_FORMAT"), "PAL");
}

TEST(AuthoringSteps, OnlyAFinishedImageReplacesTheDvdFolder)
{
    QTemporaryDir dir;
    const QString target = dir.path();
    const QString image = target + "/tamsel.iso";
    // A nonzero exit code fails without looking at the file. With exit code 0 the image must
    // exist, and only then is the message empty.
    EXPECT_EQ(ImageFailure(1, image), "mkisofs ended with exitcode 1: the DVD folder and the project file are kept");
    EXPECT_EQ(ImageFailure(0, image), "No ISO image was written: " + image);
    touch(image);
    EXPECT_EQ(ImageFailure(0, image), "");

    // An empty target does not count as holding a DVD folder, while one VOB under VIDEO_TS is
    // enough.
    EXPECT_FALSE(HoldsDvdFolder(target));
    ASSERT_TRUE(QDir().mkpath(target + "/VIDEO_TS"));
    ASSERT_TRUE(QDir().mkpath(target + "/AUDIO_TS"));
    touch(target + "/VIDEO_TS/VTS_01_1.VOB");
    touch(target + "/VIDEO_TS/.hidden");
    EXPECT_TRUE(HoldsDvdFolder(target));
    // Both VIDEO_TS and AUDIO_TS go, hidden files included, while the image beside them stays.
    RemoveDvdFolders(target);
    EXPECT_FALSE(QFileInfo::exists(target + "/VIDEO_TS"));
    EXPECT_FALSE(QFileInfo::exists(target + "/AUDIO_TS"));
    EXPECT_TRUE(QFileInfo::exists(image));
}

TEST(AuthoringSteps, TheBurnerGetsTheImageInsideItsWord)
{
    RecordingStarter starter;
    // The parameter text is split into words first and the image name then replaces %s, so the
    // blank in the path stays inside one argument.
    EXPECT_EQ(StartBurner(starter, {"/usr/bin/burn", "-v dev=/dev/sr0 %s"}, "/v/my disc/tamsel.iso"), "");
    EXPECT_EQ(starter.lastArguments, (QStringList{"-v", "dev=/dev/sr0", "/v/my disc/tamsel.iso"}));
    // No burner set up: nothing starts, and nothing is wrong.
    EXPECT_EQ(StartBurner(starter, {"", "%s"}, "/v/tamsel.iso"), "");
    // The count is still one, because the empty program never reached the starter.
    EXPECT_EQ(starter.programs.size(), 1);
    starter.starts = false;
    // The starter's error text follows the quoted program name.
    EXPECT_EQ(StartBurner(starter, {"/usr/bin/burn", "%s"}, "/v/tamsel.iso"),
              "Cannot start the burner \"/usr/bin/burn\": No such file or directory");
}

} // namespace
