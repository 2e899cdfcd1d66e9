// A real title from clip to image: the program's ffmpeg conversion, its dvdauthor project and
// its mkisofs arguments, against what the size model said beforehand.

#include "authoring/AuthoringCommands.h"
#include "authoring/ProjectFile.h"
#include "authoring/VolumeName.h"
#include "conversion/DiscSizeModel.h"
#include "conversion/FfmpegBackend.h"

#include "ScopedVariable.h"
#include "TestClips.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DiscImageSize, ANoiseRichTitleLandsWithinTwoPercentOfThePrediction)
{
    // The clip, the encode, the DVD folder and the image all live in this directory and are
    // removed with it.
    QTemporaryDir work;
    // A short title: the IFO files and the file system weigh a fifth of its image.
    const ClipSpec clip = NoiseRichClip(6);
    const QString source = MakeClip(work.filePath("noise.avi"), clip);

    // The scale, bitrates and file names are handed over as strings; 6000 and 192 must match the
    // numbers passed to the prediction below.
    EncodeSettings settings;
    settings.scale = "720:576";
    settings.videoBitrate = "6000";
    settings.audioBitrate = "192";
    settings.sourceFile = source;
    settings.outputFile = work.filePath("noise.mpg");
    const ToolCommand encode = FfmpegBackend().conversion(settings);
    QString output;
    // Each tool run must exit with 0, and on failure its captured output goes into the failure
    // message.
    ASSERT_EQ(RunProgram(encode.program, encode.arguments, &output), 0) << output.toStdString();

    ProjectValues project;
    project.target = work.filePath("DVD");
    project.tvStandard = "PAL";
    project.aspect = "4:3";
    project.pictureSize = "720x576";
    project.language = "en";
    project.source = settings.outputFile;
    WriteProjectFile(work.filePath("convert.xml"), project);
    // VIDEO_FORMAT is set to PAL only for the scope of this test, matching the project's PAL
    // standard.
    const ScopedVariable videoFormat("VIDEO_FORMAT", "PAL");
    const ToolCommand dvdauthor = DvdauthorCommand("dvdauthor", work.filePath("convert.xml"));
    ASSERT_EQ(RunProgram(dvdauthor.program, dvdauthor.arguments, &output), 0) << output.toStdString();
    const ToolCommand mkisofs = MkisofsCommand("mkisofs", project.target, VolumeName(project.source));
    ASSERT_EQ(RunProgram(mkisofs.program, mkisofs.arguments, &output), 0) << output.toStdString();

    // The prediction uses the same play time, bitrates and TV standard as the real encode, so only
    // the size model's accuracy is compared.
    const qint64 predicted = PredictedImageSize({clip.seconds, 6000, 192, TvStandard::Pal}).total();
    const qint64 image = QFileInfo(IsoImageName(project.target)).size();
    EXPECT_NEAR(double(image), double(predicted), 0.02 * double(predicted))
        << "image " << image << " bytes, predicted " << predicted;
    // Larger than predicted is held to 1%, the same margin that expectLargestFit allows with its
    // factor of 101/100.
    EXPECT_LE(double(image), 1.01 * double(predicted)) << "image " << image << " bytes, predicted " << predicted;
}
