/*
 * Runs real conversions through the ffmpeg backend on clips made in each test's work folder, then
 * reads facts back from the output file. The RealFfmpeg fixture only hands an FfmpegBackend to
 * RealConversion. The helpers it inherits drive the main window: they start a conversion from its
 * controls, wait for the memo's end line, and let the test check the memo, gauge, buttons and fake
 * dialogs. Cases in one loop use separate file names and clear the memo first, because the checks
 * read the memo's last lines.
 */
#include "conversion/FfmpegBackend.h"

#include "platform/LineRunner.h"
#include "RealConversion.h"

#include <QCheckBox>

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct RealFfmpeg : RealConversion {
    // A shared pointer is used, so the backend lives as long as whatever in RealConversion holds
    // it.
    RealFfmpeg() : RealConversion(std::make_shared<FfmpegBackend>()) {}
};

ClipSpec hdClip()
{
    // A 1920x1080, 5-second stereo 16:9 source; both TV standards must scale it down to 720
    // columns.
    ClipSpec clip{.width = 1920, .height = 1080, .seconds = 5, .audioChannels = 2, .displayAspect = "16:9"};
    return clip;
}

} // namespace

TEST_F(RealFfmpeg, ConvertsAnHdClipToPalAndNtscDvdProgramStreams)
{
    struct Case {
        TvStandard tvStandard;
        QString scale, height, frameRate;
    };
    const QString source = MakeClip(work.path() + "/hd clip.mp4", hdClip());
    for (const Case& c : {Case{TvStandard::Pal, "720:576", "576", "25/1"},
                          Case{TvStandard::Ntsc, "720:480", "480", "30000/1001"}}) {
        // The target name carries the frame height, so the PAL and NTSC outputs do not overwrite
        // each other.
        const QString target = work.path() + "/hd clip " + c.height + ".mpg";
        // The highest gauge value is reset for each case; otherwise the first run's peak would
        // satisfy the second run's check.
        highestGauge = 0;
        h.find<QPlainTextEdit>("Memo1")->clear();
        startConversion(source, target, c.tvStandard, AspectChoice::Wide16x9, c.scale);
        ASSERT_TRUE(waitForTheEnd()) << c.height.toStdString();

        expectFinishedWithZero();
        // The gauge must climb to at least 90 during the run and is back at 0 once the conversion
        // ends.
        EXPECT_GE(highestGauge, 90);
        EXPECT_EQ(h.find<QProgressBar>("Gauge1")->value(), 0);
        EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
        EXPECT_TRUE(BeginsWithMpeg2PackHeader(target));
        EXPECT_TRUE(MediaFacts(target).contains("format.format_name=\"mpeg\""));
        const QMap<QString, StreamFacts> streams = StreamsByKind(target);
        const StreamFacts video = streams.value("video");
        EXPECT_EQ(video.value("codec_name"), "mpeg2video");
        EXPECT_EQ(video.value("width"), "720");
        EXPECT_EQ(video.value("height"), c.height);
        EXPECT_EQ(video.value("r_frame_rate"), c.frameRate);
        EXPECT_EQ(video.value("display_aspect_ratio"), "16:9");
        const StreamFacts audio = streams.value("audio");
        // AC3 at 192000 bit/s matches ComboBox3's starting value of "192".
        EXPECT_EQ(audio.value("codec_name"), "ac3");
        EXPECT_EQ(audio.value("sample_rate"), "48000");
        EXPECT_EQ(audio.value("bit_rate"), "192000");
        EXPECT_TRUE(h.dialogs.errors().isEmpty()) << h.dialogs.errors().join('\n').toStdString();
    }
}

TEST_F(RealFfmpeg, MonoAndSurroundSourcesConvert)
{
    // 1 and 6 channels: the AC3 output must keep the source's channel count rather than forcing
    // stereo.
    for (const int channels : {1, 6}) {
        ClipSpec clip{.width = 320, .height = 240, .seconds = 2, .audioChannels = channels};
        const QString source = MakeClip(work.path() + QStringLiteral("/audio%1.mkv").arg(channels), clip);
        const QString target = work.path() + QStringLiteral("/audio%1.mpg").arg(channels);
        h.find<QPlainTextEdit>("Memo1")->clear();
        startConversion(source, target, TvStandard::Pal, AspectChoice::Standard4x3, "720:576");
        ASSERT_TRUE(waitForTheEnd()) << channels;

        expectFinishedWithZero();
        const StreamFacts audio = StreamsByKind(target).value("audio");
        EXPECT_EQ(audio.value("codec_name"), "ac3") << channels;
        EXPECT_EQ(audio.value("sample_rate"), "48000") << channels;
        EXPECT_EQ(audio.value("channels"), QString::number(channels));
    }
}

TEST_F(RealFfmpeg, AResultCutShortByADamagedSourceIsAFailure)
{
    struct Case {
        const char* name;
        // A source that is only typed in has no probed length before the conversion starts.
        bool picked;       // through "...", so the probe reads the source's length
        bool shutdownAsked;
    };
    for (const Case& c : {Case{"typed, shutdown asked", false, true}, Case{"picked", true, false}}) {
        ClipSpec clip{.seconds = 20, .audioChannels = 2};
        // Keeping 0.3 of a 20-second clip leaves about 6 seconds, which is the "00:00:06 of the
        // source's 00:00:20" the memo must report.
        const QString source = KeepLeadingPart(MakeClip(work.path() + "/damaged " + c.name + ".mkv", clip), 0.3);
        if (c.picked) {
            h.dialogs.filesToOpen = {source};
            // Picking the file with Button1 (the fake dialog returns the source) probes it, so the
            // memo shows the 20-second playtime before converting.
            QTest::mouseClick(h.find<QPushButton>("Button1"), Qt::LeftButton);
            ASSERT_TRUE(memoText().contains("Playtime:   00:00:20")) << memoText().toStdString();
        }
        h.find<QCheckBox>("CheckBox1")->setChecked(c.shutdownAsked);
        h.find<QPlainTextEdit>("Memo1")->clear();
        // The count of closed modal dialogs is taken before the run, so a dialog opened on
        // completion would show up as a difference.
        const int handOffsBefore = modalCloser.closed();
        startConversion(source, work.path() + "/damaged " + c.name + ".mpg", TvStandard::Pal,
                        AspectChoice::Standard4x3, "720:576");
        ASSERT_TRUE(waitForTheEnd()) << c.name;
        // This short wait gives any late dialog or shutdown request time to appear before the
        // checks.
        QTest::qWait(200);

        QStringList expectedEnd = {"Finish with exitcode: 0",
                                   "Conversion failed: the result plays 00:00:06 of the source's 00:00:20.",
                                   "The source may be damaged."};
        if (c.shutdownAsked)
            expectedEnd << "The computer is not shut down: the conversion failed.";
        const QStringList lines = memoText().split('\n');
        // Only the memo's last lines are compared. The encoder exits with 0, yet the short result
        // is still reported as a failure, and with shutdown ticked a fourth line says the computer
        // stays on.
        EXPECT_EQ(lines.mid(lines.size() - expectedEnd.size()), expectedEnd) << c.name;
        EXPECT_EQ(modalCloser.closed(), handOffsBefore) << c.name << ": no hand-off";
        EXPECT_EQ(h.shutdown.requests, 0) << c.name;

        // The user may still author what there is.
        QTest::mouseDClick(h.find<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
        // Double-clicking the memo still opens the authoring dialog by hand after a failure.
        EXPECT_EQ(modalCloser.closed(), handOffsBefore + 1) << c.name;
    }
}

TEST_F(RealFfmpeg, PicturesKeepTheirShapeInTheFrame)
{
    ClipSpec ntsc43{.width = 720, .height = 480, .seconds = 2, .displayAspect = "4:3"};
    struct Case {
        const char* file;
        ClipSpec clip;
        AspectChoice aspect;
        QString scale, frameAspect, area;
    };
    const QList<Case> cases = {
        // A phone held upright: a tall picture in the middle of the frame.
        {"phone.mp4", UprightPhoneClip(90, 2), AspectChoice::Standard4x3, "296:576", "4:3", "296:576:212:0"},
        // Non-square pixels: 526 of 720 columns of a 16:9 frame is a 4:3 picture.
        {"ntsc43.mp4", ntsc43, AspectChoice::Wide16x9, "526:576", "16:9", "526:576:96:0"},
    };
    for (const Case& c : cases) {
        const QString source = MakeClip(work.path() + "/" + c.file, c.clip);
        const QString target = pickAndConvert(source, c.aspect);
        // Picking the source fills Edit4 with the picture's scale before the conversion runs.
        ASSERT_EQ(h.find<QLineEdit>("Edit4")->text(), c.scale) << c.file;
        ASSERT_TRUE(waitForTheEnd()) << c.file;
        expectPictureIn(target, source, c.frameAspect, c.area);
    }
}

TEST_F(RealFfmpeg, AutoaspectProbesATypedSourceQuietly)
{
    ClipSpec standard{.seconds = 1};
    ClipSpec wide = standard;
    wide.width = 320;
    wide.height = 180;
    wide.seconds = 2;
    wide.audioChannels = 2;
    const QString picked = MakeClip(work.path() + "/picked.mp4", standard);
    const QString typed = MakeClip(work.path() + "/typed.mp4", wide);
    h.dialogs.filesToOpen << picked;
    QTest::mouseClick(h.find<QPushButton>("Button1"), Qt::LeftButton);
    // Picking the 4:3 clip sets the form's display aspect to 4/3; the typed 16:9 clip must not
    // change it.
    ASSERT_EQ(h.form.displayAspect, 4.0 / 3);
    h.find<QComboBox>("vbitrate")->setCurrentText("6000");
    auto* memo = h.find<QPlainTextEdit>("Memo1");
    memo->clear();
    // Every text the memo holds on the way: it empties itself above 60 lines.
    bool reportWritten = false;
    // contentsChange fires on every edit, so report text that is shown and then cleared away is
    // still caught.
    const QMetaObject::Connection watch = QObject::connect(memo->document(), &QTextDocument::contentsChange, memo, [&](int, int, int) {
        reportWritten = reportWritten || memo->toPlainText().contains("Recommend Bitrate")
                        || memo->toPlainText().contains("Complete name");
    });

    const QString target = work.path() + "/typed.mpg";
    // With Autoaspect and a typed 320x180 source, the aspect is found by a silent probe at start.
    startConversion(typed, target, TvStandard::Pal, AspectChoice::Auto, "704:396");
    ASSERT_TRUE(waitForTheEnd());

    expectFinishedWithZero();
    // The output gets 16:9 from the typed source, even though the form still holds the picked
    // clip's 4:3.
    EXPECT_EQ(StreamsByKind(target).value("video").value("display_aspect_ratio"), "16:9");
    // Nothing the user sees was rewritten.
    QObject::disconnect(watch);
    EXPECT_FALSE(reportWritten);
    EXPECT_EQ(h.find<QComboBox>("vbitrate")->currentText(), "6000");
    EXPECT_EQ(h.find<QComboBox>("ComboBox1")->currentIndex(), IndexOf(AspectChoice::Auto));
    EXPECT_EQ(h.find<QLineEdit>("Edit4")->text(), "704:396");
    EXPECT_TRUE(h.dialogs.errors().isEmpty()) << h.dialogs.errors().join('\n').toStdString();
}

TEST_F(RealFfmpeg, AboutNamesTheEncoder)
{
    QTest::mouseClick(h.find<QPushButton>("Button6"), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown.size(), 1);
    // With the ffmpeg backend, the About text's first line names ffmpeg among the helper programs.
    EXPECT_TRUE(h.dialogs.shown[0].text.startsWith(
        "Tamsel 1.3.4 uses the open-source programs ffmpeg, dvdauthor and mkisofs.\r\n"))
        << h.dialogs.shown[0].text.toStdString();
}
