#include "menu/MenuVideoCommands.h"

#include "menu/SpumuxXml.h"

namespace {

// ffmpeg reads a name that begins with "-" as an option and one with "name:" in front as a
// protocol; "file:" keeps any relative name a plain file.
QString fileArgument(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("file:") + path;
}

QString channelLayout(int channels)
{
    switch (channels) {
    case 1: return QStringLiteral("mono");
    case 6: return QStringLiteral("5.1");
    default: return QStringLiteral("stereo");
    }
}

ToolCommand command(const QString& program, const QString& shownName, const QStringList& args,
                    const QList<qsizetype>& files)
{
    return {program, args, OneLineForm(shownName, args, files)};
}

} // namespace

double ThumbnailSeconds(qint64 playTimeMs)
{
    return playTimeMs > 0 ? playTimeMs / 10000.0 : 0.0;
}

ToolCommand MenuThumbnailCommand(const QString& source, qint64 playTimeMs, const QString& picture, int height,
                                 const QString& program)
{
    // Seeking before the input is quick and lands on the frame at the time, not a key frame.
    const QStringList args = {"-nostdin", "-hide_banner", "-v", "error", "-y",
                              "-ss", QString::number(ThumbnailSeconds(playTimeMs), 'f', 3),
                              "-i", fileArgument(source), "-map", "0:V:0", "-frames:v", "1",
                              // The display's shape on square pixels: a source with other pixels is
                              // widened or narrowed to it.
                              "-vf", QStringLiteral("scale=w=trunc(dar*%1/2)*2:h=%1,setsar=1").arg(height),
                              "-update", "1", fileArgument(picture)};
    return command(program, QStringLiteral("ffmpeg"), args, {args.indexOf(QStringLiteral("-i")) + 1, args.size() - 1});
}

ToolCommand MenuVideoCommand(const QString& pageImage, TvStandard standard, DvdAspect aspect, const MenuAudio& audio,
                             const QString& output, const QString& program)
{
    const DvdFrame frame = FrameOf(standard);
    const QStringList args = {
        "-nostdin", "-hide_banner", "-y",
        "-loop", "1", "-framerate", frame.rate, "-i", fileArgument(pageImage),
        "-f", "lavfi", "-i", QStringLiteral("anullsrc=r=48000:cl=%1").arg(channelLayout(audio.channels)),
        "-map", "0:v:0", "-map", "1:a:0", "-t", QString::number(kMenuVideoSeconds),
        "-vf", QStringLiteral("scale=%1:%2").arg(frame.width).arg(frame.height),
        "-r", frame.rate, "-pix_fmt", "yuv420p",
        "-c:v", "mpeg2video", "-g", QString::number(frame.gopLength),
        "-b:v", "6000k", "-maxrate", QStringLiteral("%1k").arg(kMenuVideoMaxKbps), "-bufsize", "1835k",
        "-aspect", NameOf(aspect),
        "-c:a", "ac3", "-ar", "48000", "-ac", QString::number(audio.channels), "-b:a",
        QStringLiteral("%1k").arg(audio.kbps),
        "-f", "dvd", "-muxrate", "10080k", "-packetsize", "2048", fileArgument(output)};
    return command(program, QStringLiteral("ffmpeg"), args, {args.indexOf(QStringLiteral("-i")) + 1, args.size() - 1});
}

MenuStep SpumuxStep(const QString& spumuxXml, SubpictureShape shape, const QString& video, const QString& output,
                    const QString& program)
{
    // "--" keeps a description whose name begins with "-" a file name.
    const QStringList args = {"-m", "dvd", "-s", QString::number(SubpictureStream(shape)), "--", spumuxXml};
    return {command(program, QStringLiteral("spumux"), args, {args.size() - 1}), video, output};
}
