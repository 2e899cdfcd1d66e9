/*
 * Decides how text subtitle streams leave the source and builds the ffmpeg command that writes
 * them. It also reads a VobSub header's palette and writes it in the form dvdauthor takes.
 * ExtractedSubtitleFormat gates SubtitleExtractionCommand: a kind without a text format yields no
 * command.
 */
#include "tracks/SubtitleExtraction.h"

#include <QRegularExpression>

std::optional<SubtitleFormat> ExtractedSubtitleFormat(SubtitleKind kind)
{
    switch (kind) {
    case SubtitleKind::Srt:
    case SubtitleKind::MovText:
    case SubtitleKind::WebVtt:
        return SubtitleFormat::Srt;
    case SubtitleKind::Ass:
        return SubtitleFormat::Ass;
    case SubtitleKind::DvdBitmap:
    case SubtitleKind::PgsBitmap:
    case SubtitleKind::Other:
        break;
    }
    return std::nullopt;
}

std::optional<ToolCommand> SubtitleExtractionCommand(const QString& source, int streamIndex, SubtitleKind kind,
                                                     const QString& outputFile, const QString& program)
{
    const std::optional<SubtitleFormat> format = ExtractedSubtitleFormat(kind);
    // A negative index, used for a file lying beside the source, yields no command, just as a
    // bitmap kind does.
    if (!format || streamIndex < 0)
        return std::nullopt;
    const auto fileArgument = [](const QString& path) {
        // A relative path gets "file:" so that ffmpeg does not take text before a colon in the
        // name as a protocol. A path starting with '/' is passed as it is.
        return path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("file:") + path;
    };
    // The same name serves as both encoder and muxer, so the output's format does not depend on
    // its extension.
    const QString codec = *format == SubtitleFormat::Ass ? QStringLiteral("ass") : QStringLiteral("srt");
    const QStringList args = {"-nostdin", "-hide_banner", "-v", "error", "-y", "-i", fileArgument(source),
                              "-map", QStringLiteral("0:%1").arg(streamIndex), "-c:s", codec, "-f", codec,
                              fileArgument(outputFile)};
    // Positions 6 and the last are the two path arguments, the source and the output file.
    return ToolCommand{program, args, OneLineForm(QStringLiteral("ffmpeg"), args, {6, args.size() - 1})};
}

std::optional<QList<quint32>> VobSubPalette(const QByteArray& header)
{
    // Only the first "palette:" line is used, matched on any line and in any case; everything
    // after the colon is captured.
    static const QRegularExpression line(QStringLiteral(R"(^\s*palette\s*:(.*)$)"),
                                         QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colour(QStringLiteral(R"(^\s*([0-9a-fA-F]{6})\s*$)"));
    const QRegularExpressionMatch found = line.match(QString::fromLatin1(header));
    if (!found.hasMatch())
        return std::nullopt;
    QList<quint32> palette;
    // Every comma-separated entry must be six hex digits, with optional spaces around them. An
    // empty entry, such as one left by a trailing comma, fails the whole palette, and a count
    // other than 16 also gives nothing.
    for (const QString& entry : found.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch value = colour.match(entry);
        if (!value.hasMatch())
            return std::nullopt;
        palette << value.captured(1).toUInt(nullptr, 16);
    }
    if (palette.size() != 16)
        return std::nullopt;
    return palette;
}

QByteArray DvdauthorRgbPaletteText(const QList<quint32>& palette)
{
    QByteArray text;
    for (const quint32 colour : palette)
        text += QByteArray::number(colour & 0xFFFFFF, 16).rightJustified(6, '0') + '\n';
    return text;
}
