#include "conversion/MencoderBackend.h"

#include "platform/StrictNumbers.h"
#include "platform/TextFormat.h"

namespace {

// The conversion and preview lines as argument lists: one entry per argument, each filled on
// its own, so that no typed value can reach another argument.
const QStringList kConversionArguments = {
    "-ofps", "%s", "-oac", "lavc", "-ovc", "lavc", "-of", "mpeg", "-mpegopts", "format=dvd",
    "-vf", "scale=%s,harddup", "-srate", "48000", "-af", "lavcresample=48000", "-lavcopts",
    "vcodec=mpeg2video:vrc_buf_size=1835:vrc_maxrate=%d:vbitrate=%s:keyint=%s%s:acodec=ac3:threads=%d:"
    "abitrate=%s:%s",
    "-o", "%s", "%s"};

const QStringList kPreviewArguments = {
    "-ofps", "%s", "-oac", "lavc", "-ovc", "lavc", "-of", "mpeg", "-mpegopts", "format=dvd",
    "-vf", "scale=%s,harddup", "-srate", "48000", "-af", "lavcresample=48000", "-lavcopts",
    "vcodec=mpeg2video:vrc_buf_size=1835:vrc_maxrate=9800:vbitrate=%s:keyint=%s%s:acodec=ac3:abitrate=192:"
    "aspect=%s",
    "-endpos", "%d", "-o", "%s", "%s"};

const QString kVeryHighQualityOptions =
    QStringLiteral(":trell:mbd=2:precmp=2:subcmp=2:cmp=2:dia=-10:predia=-10:cbp:mv0:vqmin=1:lmin=1:dc=10");

QString qualityOptions(const EncodeSettings& settings)
{
    return settings.quality == Quality::VeryHigh ? kVeryHighQualityOptions : QString();
}

QString scaleFilter(const EncodeSettings& settings)
{
    return settings.scale + QStringLiteral(",expand=%1:%2").arg(settings.frame().width).arg(settings.frame().height);
}

// ffmpeg turns a picture by the source's rotation tag by itself, mencoder does not: a quarter
// turn goes first in the filter chain, so that the scale sees the picture upright. Without
// one the templates stay as they are.
QStringList turnedFirst(QStringList templates, const EncodeSettings& settings)
{
    const QString turn = settings.sourceRotation == 90    ? QStringLiteral("rotate=1,")
                         : settings.sourceRotation == 270 ? QStringLiteral("rotate=2,")
                                                          : QString();
    for (QString& piece : templates)
        piece.replace(QLatin1String("scale=%s,harddup"), turn + QLatin1String("scale=%s,harddup"));
    return templates;
}

QString conversionAspect(const EncodeSettings& settings)
{
    switch (settings.aspect) {
    case AspectChoice::Standard4x3: return QStringLiteral("aspect=4/3");
    case AspectChoice::Wide16x9: return QStringLiteral("aspect=16/9");
    case AspectChoice::Auto: break;
    }
    return QStringLiteral("autoaspect");
}

// The preview's template has a fixed "aspect=" field; "Autoaspect" fills it with the DVD
// aspect nearest to the source's.
QString previewAspect(const EncodeSettings& settings)
{
    return settings.concreteAspect() == DvdAspect::Wide16x9 ? QStringLiteral("16/9") : QStringLiteral("4/3");
}

// Fills each argument template with the values its placeholders take, in order.
QStringList fillArguments(const QStringList& templates, const QList<FormatArg>& values)
{
    QStringList arguments;
    qsizetype next = 0;
    for (const QString& piece : templates) {
        const qsizetype wanted = piece.count(QLatin1Char('%'));
        arguments << FormatText(piece, values.mid(next, wanted));
        next += wanted;
    }
    return arguments;
}

// The one-line form quotes the target and the source, the last two arguments.
ToolCommand makeCommand(const QString& program, const EncodeSettings& settings, const QStringList& argumentTemplates,
                        const QList<FormatArg>& values)
{
    const QStringList arguments = fillArguments(turnedFirst(argumentTemplates, settings), values);
    return {program, arguments,
            OneLineForm(QStringLiteral("mencoder"), arguments, {arguments.size() - 2, arguments.size() - 1})};
}

} // namespace

ToolCommand MencoderBackend::conversion(const EncodeSettings& s) const
{
    const QList<FormatArg> values = {s.frame().rate,    scaleFilter(s), static_cast<long long>(s.maxVideoRate()),
                                     s.videoBitrate,    QString::number(s.frame().gopLength), qualityOptions(s),
                                     static_cast<long long>(s.threads), s.audioBitrate, conversionAspect(s),
                                     s.outputFile,      s.sourceFile};
    return makeCommand(program_, s, kConversionArguments, values);
}

ToolCommand MencoderBackend::preview(const EncodeSettings& s, const QString& outputFile) const
{
    const QList<FormatArg> values = {s.frame().rate,    scaleFilter(s), s.videoBitrate,
                                     QString::number(s.frame().gopLength), qualityOptions(s), previewAspect(s),
                                     static_cast<long long>(s.previewSeconds), outputFile, s.sourceFile};
    return makeCommand(program_, s, kPreviewArguments, values);
}

std::unique_ptr<ProgressReader> MencoderBackend::progressReader() const
{
    return std::make_unique<MencoderProgress>();
}

std::optional<int> MencoderProgress::percentFor(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1String("%)"));
    if (close < 0)
        return std::nullopt;
    const QString inside = close > open ? line.mid(open + 1, close - open - 1).trimmed() : QString();
    if (inside.isEmpty() || !inside[0].isDigit() || inside[0].unicode() > '9')
        return std::nullopt;
    int percent = 0;
    if (!TryStrToInt(inside, percent))
        return std::nullopt;
    return percent;
}
