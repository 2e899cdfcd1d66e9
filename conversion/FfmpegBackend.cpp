#include "conversion/FfmpegBackend.h"

#include "conversion/FfmpegProgress.h"
#include "conversion/FfmpegQualityOptions.h"
#include "platform/StrictNumbers.h"

namespace {


// A character that ends or quotes a value is escaped with a backslash; ffmpeg unescapes
// the filter graph first and each filter's option list after that, so a value is escaped
// for the option list and the result again for the graph.
QString escaped(const QString& text, QLatin1StringView special)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || special.contains(c))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

QString filterOptionValue(const QString& value)
{
    return escaped(escaped(value, QLatin1StringView("':")), QLatin1StringView("'[],;"));
}

// A whole number beyond the frame is what the frame allows; anything else stays as typed.
QString withinFrame(const QString& size, int limit)
{
    int value = 0;
    if (TryStrToInt(size, value) && value > limit)
        return QString::number(limit);
    return size;
}

// ffmpeg reads a file name that begins with "-" as an option and one with "name:" in front
// as a protocol; the "file:" prefix keeps any name a plain file. Absolute paths are already
// unambiguous and stay as they are.
QString fileArgument(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("file:") + path;
}

QString kbit(const QString& text)
{
    return text + QLatin1Char('k');
}

// Where the conversion and the preview differ.
struct Choices {
    QString maxVideoRate;
    QString audioBitrate;
    std::optional<int> threads;
    std::optional<int> seconds;
    QString outputFile;
};

QStringList arguments(const EncodeSettings& s, const Choices& c)
{
    QStringList args = {"-nostdin", "-hide_banner", "-y", "-i", fileArgument(s.sourceFile),
                        // The first real video (not a cover picture) and the first audio, if any.
                        "-map", "0:V:0", "-map", "0:a:0?",
                        "-vf", FfmpegVideoFilter(s.scale, s.frame()),
                        // A DVD holds 4:2:0 only; a 4:2:2 or 10-bit source would otherwise stay 4:2:2.
                        "-r", s.frame().rate, "-pix_fmt", "yuv420p",
                        "-c:v", "mpeg2video", "-g", QString::number(s.frame().gopLength), "-b:v", kbit(s.videoBitrate),
                        "-maxrate", c.maxVideoRate, "-bufsize", "1835k"};
    args << FfmpegQualityOptions(s.quality, EncodePass::Only);
    if (c.threads)
        args << "-threads" << QString::number(*c.threads);
    args << "-aspect" << (s.concreteAspect() == DvdAspect::Wide16x9 ? QStringLiteral("16:9")
                                                                         : QStringLiteral("4:3"));
    // AC-3 takes mono up to 5.1 as they are; ffmpeg mixes anything wider down to 5.1.
    args << "-c:a" << "ac3" << "-ar" << "48000" << "-b:a" << c.audioBitrate;
    if (c.seconds)
        args << "-t" << QString::number(*c.seconds);
    // The DVD's mux rate and its 2048-byte sectors, as mencoder's format=dvd writes them.
    args << "-f" << "dvd" << "-muxrate" << "10080k" << "-packetsize" << "2048" << fileArgument(c.outputFile);
    return args;
}

ToolCommand makeCommand(const QString& program, const EncodeSettings& s, const Choices& c)
{
    const QStringList args = arguments(s, c);
    // The source follows "-i"; the output is the last argument.
    return {program, args,
            OneLineForm(QStringLiteral("ffmpeg"), args, {args.indexOf(QStringLiteral("-i")) + 1, args.size() - 1})};
}

} // namespace

QString FfmpegVideoFilter(const QString& scale, const DvdFrame& frame)
{
    const qsizetype colon = scale.indexOf(QLatin1Char(':'));
    // Without a colon ffmpeg reads the one value as a size such as "720x576".
    QString filter = QStringLiteral("scale=w=");
    if (colon < 0) {
        filter += filterOptionValue(scale);
    } else {
        filter += filterOptionValue(withinFrame(scale.left(colon), frame.width)) + QStringLiteral(":h=")
                  + filterOptionValue(withinFrame(scale.mid(colon + 1), frame.height));
    }
    return filter + QStringLiteral(",pad=%1:%2:(ow-iw)/2:(oh-ih)/2").arg(frame.width).arg(frame.height);
}

ToolCommand FfmpegBackend::conversion(const EncodeSettings& s) const
{
    return makeCommand(program_, s,
                       {kbit(QString::number(s.maxVideoRate())), kbit(s.audioBitrate), s.threads, std::nullopt,
                        s.outputFile});
}

ToolCommand FfmpegBackend::preview(const EncodeSettings& s, const QString& outputFile) const
{
    // As the mencoder preview: maximum rate and audio bitrate fixed, no thread count.
    return makeCommand(program_, s, {QStringLiteral("9800k"), QStringLiteral("192k"), std::nullopt,
                                     s.previewSeconds, outputFile});
}

std::unique_ptr<ProgressReader> FfmpegBackend::progressReader() const
{
    return std::make_unique<FfmpegProgress>();
}
