/*
 * Drives the main window through MainWindowHarness with a real FfmpegBackend, then checks the
 * files ffmpeg wrote. Each test sets the window's controls, clicks the start button, and waits
 * until the memo shows the finishing line. It then inspects the output through ffprobe's facts,
 * the first bytes of the file and, after a break, the process list in /proc. SetUp records the
 * highest progress value seen and closes any modal dialog every 50 ms, so the authoring dialog
 * after a good conversion does not block a test.
 */
#include "conversion/FfmpegBackend.h"

#include "MainWindowHarness.h"
#include "QtPrinting.h"
#include "TestClips.h"
#include "platform/DosCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// ffprobe's facts of one stream: "codec_name" -> "ac3", ...
using StreamFacts = QMap<QString, QString>;

// The streams of a file by kind ("video", "audio"), from ffprobe's flat form.
QMap<QString, StreamFacts> streamsByKind(const QString& facts)
{
    // Keys such as "streams.stream.0.codec_name" split into four parts at the dots: the third is
    // the stream's index, the fourth the fact's name. Other keys are skipped, and a value is cut
    // only at its first "=", so a value with "=" in it stays whole.
    QMap<QString, StreamFacts> byIndex;
    for (const QString& line : facts.split('\n')) {
        if (!line.startsWith("streams.stream."))
            continue;
        const QStringList path = line.section('=', 0, 0).split('.');
        QString value = line.section('=', 1);
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (path.size() == 4)
            byIndex[path[2]][path[3]] = value;
    }
    QMap<QString, StreamFacts> byKind;
    // Keyed by codec_type; a second stream of the same kind replaces the first.
    for (const StreamFacts& stream : byIndex)
        byKind.insert(stream.value("codec_type"), stream);
    return byKind;
}

// An MPEG-2 program stream begins with a pack header whose first bits after the start code are 01.
bool beginsWithMpeg2PackHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Five bytes: the four of the start code and the byte whose top two bits are tested; a shorter
    // file gives false.
    const QByteArray head = file.read(5);
    return head.size() == 5 && head.startsWith(QByteArray::fromHex("000001ba")) && (uchar(head[4]) & 0xC0) == 0x40;
}

// Processes whose command line mentions the text: what is left of an encoder writing a file.
int processesMentioning(const QString& text)
{
    int count = 0;
    // Only folders named by a positive number are processes; cmdline holds the arguments separated
    // by NUL bytes, and the path is looked for anywhere in them.
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (entry.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8()))
            ++count;
    }
    return count;
}

class RealFfmpeg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gauge is back at 0 when a conversion ends, so the highest value is recorded while
        // the conversion runs.
        QObject::connect(h.find<QProgressBar>("Gauge1"), &QProgressBar::valueChanged,
                         [this](int value) { highestGauge = std::max(highestGauge, value); });
        // A good conversion opens the authoring dialog; these tests look at the conversion only.
        QObject::connect(&modalCloser, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        modalCloser.start(50);
    }

    // The window's controls as the user leaves them, then "Start convert".
    void startConversion(const QString& source, const QString& target, int tvStandard, int aspect,
                         const QString& scale, int quality = 1)
    {
        // Each control is set as a user would leave it; "192" typed in ComboBox3 is the 192000
        // audio bit rate the tests expect, and Button3 starts the conversion.
        h.find<QLineEdit>("Edit1")->setText(source);
        h.find<QLineEdit>("Edit2")->setText(target);
        h.find<QComboBox>("ComboBox2")->setCurrentIndex(tvStandard);
        h.find<QComboBox>("ComboBox1")->setCurrentIndex(aspect);
        h.find<QLineEdit>("Edit4")->setText(scale);
        h.find<QComboBox>("ComboBox3")->setEditText("192");
        h.find<QComboBox>("highq")->setCurrentIndex(quality);
        QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    }

    bool waitForTheEnd(int timeoutMs = 120000)
    {
        // The finishing line is looked for whatever the exit code; returns false if it has not
        // appeared within timeoutMs, two minutes by default.
        return WaitUntil([this] { return memoText().contains("Finish with exitcode: "); }, timeoutMs);
    }

    QString memoText() { return h.find<QPlainTextEdit>("Memo1")->toPlainText(); }

    QTemporaryDir work;
    MainWindowHarness h{std::make_shared<FfmpegBackend>()};
    int highestGauge = 0;
    QTimer modalCloser;
};

ClipSpec hdClip()
{
    ClipSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.seconds = 5;
    spec.displayAspect = "16:9";
    spec.audioChannels = 2;
    return spec;
}

} // namespace

TEST_F(RealFfmpeg, ConvertsAnHdClipToAPalDvdProgramStream)
{
    // The source name has a space in it.
    const QString source = MakeClip(work.path() + "/hd clip.mp4", hdClip());
    const QString target = work.path() + "/hd clip.mpg";
    startConversion(source, target, EncodeSettings::Pal, EncodeSettings::Wide16x9, "720:576");
    ASSERT_TRUE(waitForTheEnd());

    // The memo ends with exit code 0, the gauge passed 90 while running and was reset to 0, and
    // Button4 is hidden again.
    EXPECT_TRUE(memoText().endsWith("Finish with exitcode: 0")) << memoText().right(400).toStdString();
    EXPECT_GE(highestGauge, 90);
    EXPECT_EQ(h.find<QProgressBar>("Gauge1")->value(), 0);
    EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
    EXPECT_TRUE(beginsWithMpeg2PackHeader(target));
    const QString facts = MediaFacts(target);
    EXPECT_TRUE(facts.contains("format.format_name=\"mpeg\"")) << facts.toStdString();
    const QMap<QString, StreamFacts> streams = streamsByKind(facts);
    const StreamFacts video = streams.value("video");
    EXPECT_EQ(video.value("codec_name"), "mpeg2video");
    EXPECT_EQ(video.value("width"), "720");
    EXPECT_EQ(video.value("height"), "576");
    EXPECT_EQ(video.value("r_frame_rate"), "25/1");
    EXPECT_EQ(video.value("display_aspect_ratio"), "16:9");
    const StreamFacts audio = streams.value("audio");
    EXPECT_EQ(audio.value("codec_name"), "ac3");
    EXPECT_EQ(audio.value("sample_rate"), "48000");
    EXPECT_EQ(audio.value("bit_rate"), "192000");
    EXPECT_TRUE(h.dialogs.errors().isEmpty()) << h.dialogs.errors().join('\n').toStdString();
}

TEST_F(RealFfmpeg, ConvertsAnHdClipToAnNtscDvdProgramStream)
{
    const QString source = MakeClip(work.path() + "/hd.mp4", hdClip());
    const QString target = work.path() + "/hd-ntsc.mpg";
    startConversion(source, target, EncodeSettings::Ntsc, EncodeSettings::Wide16x9, "720:480");
    ASSERT_TRUE(waitForTheEnd());

    EXPECT_TRUE(memoText().endsWith("Finish with exitcode: 0")) << memoText().right(400).toStdString();
    EXPECT_GE(highestGauge, 90);
    EXPECT_TRUE(beginsWithMpeg2PackHeader(target));
    const QString facts = MediaFacts(target);
    EXPECT_TRUE(facts.contains("format.format_name=\"mpeg\"")) << facts.toStdString();
    const QMap<QString, StreamFacts> streams = streamsByKind(facts);
    const StreamFacts video = streams.value("video");
    EXPECT_EQ(video.value("codec_name"), "mpeg2video");
    EXPECT_EQ(video.value("width"), "720");
    EXPECT_EQ(video.value("height"), "480");
    EXPECT_EQ(video.value("r_frame_rate"), "30000/1001");
    EXPECT_EQ(video.value("display_aspect_ratio"), "16:9");
    const StreamFacts audio = streams.value("audio");
    EXPECT_EQ(audio.value("codec_name"), "ac3");
    EXPECT_EQ(audio.value("sample_rate"), "48000");
    EXPECT_EQ(audio.value("bit_rate"), "192000");
}

TEST_F(RealFfmpeg, MonoAndSurroundSourcesConvert)
{
    for (const int channels : {1, 6}) {
        ClipSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.seconds = 2;
        spec.audioChannels = channels;
        const QString source = MakeClip(work.path() + QStringLiteral("/audio%1.mkv").arg(channels), spec);
        const QString target = work.path() + QStringLiteral("/audio%1.mpg").arg(channels);
        // Cleared between runs, so the wait sees only this run's finishing line and not the
        // previous one.
        h.find<QPlainTextEdit>("Memo1")->clear();
        startConversion(source, target, EncodeSettings::Pal, EncodeSettings::Standard4x3, "720:576");
        ASSERT_TRUE(waitForTheEnd()) << channels;

        EXPECT_TRUE(memoText().endsWith("Finish with exitcode: 0")) << channels << memoText().right(400).toStdString();
        const StreamFacts audio = streamsByKind(MediaFacts(target)).value("audio");
        EXPECT_EQ(audio.value("codec_name"), "ac3") << channels;
        EXPECT_EQ(audio.value("sample_rate"), "48000") << channels;
        // The source's channel count comes through to the AC-3 stream: 1 for mono, 6 for surround.
        EXPECT_EQ(audio.value("channels"), QString::number(channels));
    }
}

TEST_F(RealFfmpeg, BreakStopsTheEncoderQuicklyAndLeavesAClosedFile)
{
    ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 60;
    spec.audioChannels = 2;
    const QString source = MakeClip(work.path() + "/long.mkv", spec);
    const QString target = work.path() + "/long-break-target.mpg";
    // The slow quality keeps the encoder busy long after the first status line.
    startConversion(source, target, EncodeSettings::Pal, EncodeSettings::Standard4x3, "720:576",
                    EncodeSettings::VeryHigh);
    // Waits for the first progress value, so the encoder is really running when the break comes.
    ASSERT_TRUE(WaitUntil([this] { return highestGauge > 0; }, 60000));
    ASSERT_TRUE(h.form.conversionRunner().isRunning());

    QElapsedTimer sinceBreak;
    sinceBreak.start();
    QTest::mouseClick(h.find<QPushButton>("Button4"), Qt::LeftButton);
    // The finishing line must come within 2 s of the click.
    ASSERT_TRUE(waitForTheEnd(2000));
    EXPECT_LT(sinceBreak.elapsed(), 2000);
    EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
    // No process is left whose command line names the target file.
    EXPECT_EQ(processesMentioning(target), 0);
    // A stopped encoder is no success: no hand-off.
    EXPECT_FALSE(memoText().contains("Finish with exitcode: 0")) << memoText().right(400).toStdString();
    // ffmpeg finished the file on its way out.
    EXPECT_TRUE(beginsWithMpeg2PackHeader(target));
    QString output;
    // ffprobe reading a duration above zero shows the stopped file can still be read.
    EXPECT_EQ(RunProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", target},
                         &output),
              0);
    EXPECT_GT(output.trimmed().toDouble(), 0.0) << output.toStdString();
}

TEST_F(RealFfmpeg, AboutNamesTheEncoder)
{
    // Button6 shows exactly one dialog, recorded in h.dialogs.shown, whose text uses "\r\n" line
    // endings.
    QTest::mouseClick(h.find<QPushButton>("Button6"), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown.size(), 1);
    EXPECT_TRUE(h.dialogs.shown[0].text.startsWith(
        "Tamsel 1.3.4 uses the open-source programs ffmpeg, dvdauthor and mkisofs.\r\n"))
        << h.dialogs.shown[0].text.toStdString();
}
