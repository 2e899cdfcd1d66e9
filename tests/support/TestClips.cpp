/*
 * Test helpers built on external tools. RunProgram runs a program with merged output and a time
 * limit, and the other functions build ffmpeg or ffprobe command lines on it and parse what the
 * tools print. MakeClip generates clips from ffmpeg's lavfi sources, and PictureArea and Likeness
 * measure an encoded picture through cropdetect and psnr. StreamsByKind reshapes ffprobe's flat
 * output, while ProcessesMentioning and WaitUntil look at processes and the event loop as a test
 * waits.
 */
#include "TestClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

int RunProgram(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    // Past the time limit the process is killed and reaped before returning -1, and output is left
    // untouched.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

ClipSpec UprightPhoneClip(int rotation, int audioChannels)
{
    // Fields not named keep their ClipSpec defaults: 25 frames a second, aac sound and no grain.
    ClipSpec clip{.width = 640, .height = 360, .seconds = 2, .audioChannels = audioChannels, .rotation = rotation};
    return clip;
}

ClipSpec NoiseRichClip(double seconds)
{
    ClipSpec clip{.width = 720, .height = 576, .seconds = seconds, .audioChannels = 2, .noise = 20};
    return clip;
}

QString MakeClip(const QString& path, const ClipSpec& clip)
{
    QStringList args = {"-nostdin", "-y", "-v", "error"};
    const QString seconds = QString::number(clip.seconds);
    if (clip.withVideo)
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                        .arg(clip.width).arg(clip.height).arg(clip.frameRate).arg(seconds)
                    + (clip.noise > 0 ? QStringLiteral(",noise=alls=%1:allf=t").arg(clip.noise) : QString());
    if (clip.audioChannels > 0) {
        // Any channel count other than 1 or 2 gives a 5.1 layout, so 3 also becomes 5.1.
        const QString layout = clip.audioChannels == 1 ? "mono" : clip.audioChannels == 2 ? "stereo" : "5.1";
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)
             << "-af" << QStringLiteral("aformat=channel_layouts=%1").arg(layout);
    }
    if (clip.withVideo) {
        // Grain survives only a fine quantizer.
        args << "-c:v" << "mpeg4" << "-q:v" << (clip.noise > 0 ? "2" : "5") << "-pix_fmt" << "yuv420p";
        if (!clip.displayAspect.isEmpty())
            args << "-aspect" << clip.displayAspect;
    }
    if (clip.audioChannels > 0)
        args << "-c:a" << clip.audioCodec << "-b:a" << "128k";
    // ffmpeg 5.1 keeps a rotation tag only when it copies a stream, not when it encodes one.
    const QString encoded = clip.rotation != 0 ? path + QStringLiteral(".unturned.mp4") : path;
    // -t cuts the output to the clip's length even where an input runs longer.
    args << "-t" << seconds << encoded;

    QString output;
    int code = RunProgram(QStringLiteral("ffmpeg"), args, &output);
    if (code == 0 && clip.rotation != 0) {
        // Its "rotate" tag counts counter-clockwise, MediaInfo's "Rotation" clockwise.
        code = RunProgram(QStringLiteral("ffmpeg"),
                          {"-nostdin", "-y", "-v", "error", "-i", encoded, "-map", "0", "-c", "copy",
                           "-metadata:s:v:0", QStringLiteral("rotate=%1").arg((360 - clip.rotation) % 360), path},
                          &output);
        // The side file is removed whether or not the copy succeeded.
        QFile::remove(encoded);
    }
    // The test is marked failed, but path is still returned so the caller goes on.
    EXPECT_EQ(code, 0) << "ffmpeg could not make the clip " << path.toStdString() << ": "
                       << output.toStdString();
    return path;
}

QString KeepLeadingPart(const QString& path, double share)
{
    QFile file(path);
    // The new size is truncated to whole bytes: 1000 bytes at share 0.4 leaves 400.
    EXPECT_TRUE(file.resize(qint64(file.size() * share))) << path.toStdString();
    return path;
}

QString PictureArea(const QString& path)
{
    QString output;
    RunProgram(QStringLiteral("ffmpeg"),
               {"-nostdin", "-hide_banner", "-i", path, "-vf", "cropdetect=limit=24:round=2:reset=1", "-f", "null", "-"},
               &output);
    // cropdetect's reset=1 measures each frame on its own, so this tallies one answer per frame.
    QMap<QString, int> seen;
    static const QRegularExpression crop(QStringLiteral("crop=(\\d+:\\d+:\\d+:\\d+)"));
    for (auto match = crop.globalMatch(output); match.hasNext();)
        ++seen[match.next().captured(1)];
    QString most;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (most.isEmpty() || it.value() > seen.value(most))
            most = it.key();
    return most;
}

double Likeness(const QString& encoded, const QString& area, const QString& source)
{
    // The first two fields are the area's size: "704:396:8:90" crops at 8,90 and scales the source
    // to 704:396 for the comparison.
    const QStringList size = area.split(':').mid(0, 2);
    const QString graph = QStringLiteral("[0]crop=%1,setsar=1,format=yuv420p[a];"
                                         "[1]scale=%2,setsar=1,format=yuv420p[b];[a][b]psnr")
                              .arg(area, size.join(':'));
    QString output;
    RunProgram(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-i", encoded, "-i", source, "-lavfi", graph,
                                          "-f", "null", "-"},
               &output);
    static const QRegularExpression average(QStringLiteral("PSNR .* average:([0-9.]+)"));
    const QRegularExpressionMatch match = average.match(output);
    // Without a PSNR summary, for example when ffmpeg failed, the result is 0, below any real
    // likeness.
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QString MediaFacts(const QString& path)
{
    QString output;
    RunProgram(QStringLiteral("ffprobe"),
               {"-v", "error", "-of", "flat", "-show_entries",
                "format=format_name,duration:stream=codec_type,codec_name,width,height,r_frame_rate,"
                "display_aspect_ratio,sample_rate,channels,bit_rate",
                path},
               &output);
    return output;
}

QMap<QString, StreamFacts> StreamsByKind(const QString& path)
{
    QMap<QString, StreamFacts> byIndex;
    for (const QString& line : MediaFacts(path).split('\n')) {
        if (!line.startsWith("streams.stream."))
            continue;
        const QStringList key = line.section('=', 0, 0).split('.');
        QString value = line.section('=', 1);
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        // A stream line such as streams.stream.0.codec_name splits into four parts, the index
        // third and the field fourth; other shapes are dropped.
        if (key.size() == 4)
            byIndex[key[2]][key[3]] = value;
    }
    QMap<QString, StreamFacts> byKind;
    for (const StreamFacts& stream : byIndex)
        byKind.insert(stream.value("codec_type"), stream);
    return byKind;
}

bool BeginsWithMpeg2PackHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // After the start code, an MPEG-2 pack header's first bits are 01 (MPEG-1's are 0010).
    const QByteArray head = file.read(5);
    // Byte 4 holds the bits after the start code, and its top two bits must be 01.
    return head.size() == 5 && head.startsWith(QByteArray::fromHex("000001ba")) && (uchar(head[4]) & 0xC0) == 0x40;
}

int ProcessesMentioning(const QString& text)
{
    int count = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + entry + "/cmdline");
        // Only numeric directories are processes, and their command lines are searched as raw
        // bytes.
        if (entry.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8()))
            ++count;
    }
    return count;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Each pass handles events for up to 20 ms and then sleeps 2 ms. The condition is tested
        // before the clock, so it is checked once even with a time-out of 0.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
