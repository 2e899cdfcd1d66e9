// The probe with the real MediaInfo library on clips made for the test.

#include "conversion/SourceProbe.h"

#include "TestClips.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, and the clips made in it go away with the QTemporaryDir
// when the test ends.
class SourceProbeClip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Builds a name inside that folder without creating the file;
    // MissingFileFailsAsASourceWithoutVideo relies on the file not existing.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(SourceProbeClip, WideClipWithStereoSound)
{
    // A two-second, 640 x 360 clip with stereo sound, flagged as 16:9.
    const QString clip = MakeClip(path("wide.mp4"), {.width = 640, .height = 360, .seconds = 2, .audioChannels = 2,
                                                     .displayAspect = "16:9"});
    const SourceProbe probe = ProbeSource(clip);
    ASSERT_TRUE(probe.complete()) << probe.error.toStdString();
    EXPECT_TRUE(probe.report.contains("Complete name")) << probe.report.toStdString();
    EXPECT_TRUE(probe.report.contains("wide.mp4"));
    // The complete report says more than the short one.
    EXPECT_GT(probe.completeReport.size(), probe.report.size());
    // "Width=" belongs to the custom one-line report asked of the library, so the complete report
    // must not be that custom one.
    EXPECT_FALSE(probe.completeReport.contains("Width="));

    ASSERT_EQ(probe.reportLines.size(), 5) << probe.reportLines.join('\n').toStdString();
    EXPECT_EQ(probe.reportLines[0], "Recommend Bitrate: 8000");
    EXPECT_TRUE(QRegularExpression("^Audio Bitrate: \\d+ kb/s$").match(probe.reportLines[1]).hasMatch())
        << probe.reportLines[1].toStdString();
    EXPECT_EQ(probe.reportLines[2], " Playtime:   00:00:02");
    EXPECT_EQ(probe.reportLines[3], "Audio Codec: AAC");
    EXPECT_EQ(probe.reportLines[4], "Width and Height:640x360 / Frame:25.000 / Ratio:16:9");
    EXPECT_EQ(probe.aspect, DvdAspect::Wide16x9);
    EXPECT_EQ(probe.audioChannels, "2");
    EXPECT_EQ(probe.audioBitrateChoice, "128");
    EXPECT_EQ(probe.bitratePresetIndex, 0);
    ASSERT_TRUE(probe.playTimeMilliseconds.has_value());
    // The made clip's length may differ from two seconds by up to 100 ms.
    EXPECT_NEAR(double(*probe.playTimeMilliseconds), 2000.0, 100.0);
}

TEST_F(SourceProbeClip, SoundOnlyEndsAfterTheReports)
{
    ClipSpec soundOnly{.audioChannels = 2, .withVideo = false};
    const QString sound = MakeClip(path("sound.m4a"), soundOnly);
    const SourceProbe probe = ProbeSource(sound, "16:9");
    // A sound-only file stops at the Reports stage with the integer error for its empty width, yet
    // its report and play time are already read.
    EXPECT_EQ(probe.reached, SourceProbe::Reached::Reports);
    EXPECT_EQ(probe.error, "'' is not a valid integer value");
    EXPECT_TRUE(probe.report.contains("sound.m4a")) << probe.report.toStdString();
    EXPECT_TRUE(probe.frameRateText.isEmpty());
    EXPECT_TRUE(probe.playTimeMilliseconds.has_value());

    // The next probe shows the full reports again.
    const QString clip = MakeClip(path("clip.mkv"), ClipSpec());
    // A probe after a failed one must still give the full reports, so the failure must not leave
    // the custom report set in the library.
    const SourceProbe next = ProbeSource(clip);
    ASSERT_TRUE(next.complete()) << next.error.toStdString();
    EXPECT_TRUE(next.report.contains("Complete name")) << next.report.toStdString();
    EXPECT_TRUE(next.summaryLine.startsWith("Width and Height:320x240 / Frame:25.000 ")) << next.summaryLine.toStdString();
}

TEST_F(SourceProbeClip, MissingFileFailsAsASourceWithoutVideo)
{
    const SourceProbe probe = ProbeSource(path("missing.avi"));
    EXPECT_EQ(probe.reached, SourceProbe::Reached::Reports);
    EXPECT_EQ(probe.error, "'' is not a valid integer value");
    // The quiet shape read answers nullopt for a missing file instead of an error.
    EXPECT_EQ(ReadSourceShape(path("missing.avi")), std::nullopt);
}

TEST_F(SourceProbeClip, QuietShapeReadOfAnUprightPhoneClip)
{
    const QString clip = MakeClip(path("upright.mp4"), UprightPhoneClip(90));
    const std::optional<SourceShape> shape = ReadSourceShape(clip);
    ASSERT_TRUE(shape.has_value());
    // The picture is stored 640 x 360 with rotation 90, so the shape's ratio is height over width.
    EXPECT_DOUBLE_EQ(shape->ratio, 360.0 / 640);
    EXPECT_EQ(shape->rotation, 90);
}

} // namespace
