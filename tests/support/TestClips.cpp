#include "TestClips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

int RunProgram(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString MakeClip(const QString& path, const ClipSpec& spec)
{
    QStringList args = {"-nostdin", "-y", "-v", "error"};
    const QString seconds = QString::number(spec.seconds);
    if (spec.withVideo)
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                    .arg(spec.width).arg(spec.height).arg(spec.frameRate).arg(seconds);
    if (spec.audioChannels > 0) {
        const QString layout = spec.audioChannels == 1 ? "mono" : spec.audioChannels == 2 ? "stereo" : "5.1";
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)
             << "-af" << QStringLiteral("aformat=channel_layouts=%1").arg(layout);
    }
    if (spec.withVideo) {
        args << "-c:v" << "mpeg4" << "-q:v" << "5" << "-pix_fmt" << "yuv420p";
        if (!spec.displayAspect.isEmpty())
            args << "-aspect" << spec.displayAspect;
    }
    if (spec.audioChannels > 0)
        args << "-c:a" << spec.audioCodec << "-b:a" << "128k";
    args << "-t" << seconds << path;

    QString output;
    const int code = RunProgram(QStringLiteral("ffmpeg"), args, &output);
    EXPECT_EQ(code, 0) << "ffmpeg could not make the clip " << path.toStdString() << ": "
                       << output.toStdString();
    return path;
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

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
