/*
 * Builds the report of `tamsel probe` in two forms from one probed source. ProbeText joins
 * MediaInfo's report, the probe's lines, the forecast's memo and the window's choices as lines of
 * text, and ProbeJson gives the same facts as a JSON object. Both get the aspect, bitrates, scale
 * and forecast from ChoicesFor, so the two forms agree. MediaInfo's texts that do not parse as
 * numbers become JSON null rather than zero.
 */
#include "cli/ProbeReport.h"

#include "cli/SourceChoices.h"
#include "conversion/ProbeArithmetic.h"
#include "conversion/SourceProbe.h"

#include <QJsonValue>

namespace {

// A whole number of MediaInfo's, or null.
QJsonValue wholeNumber(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are trimmed first: "1920 " gives 1920, while "1 920" or an empty text
    // gives null.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? QJsonValue(number) : QJsonValue();
}

// A decimal number of MediaInfo's ("25.000"), or null.
QJsonValue decimalNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? QJsonValue(number) : QJsonValue();
}

QJsonValue textOrNull(const QString& text)
{
    // An empty text is null, so scripts see an absent value rather than an empty one.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

QString ProbeText(const SourceProbe& probe, TvStandard tvStandard)
{
    const SourceChoices choices = ChoicesFor(probe, tvStandard);
    // MediaInfo's report is trimmed so its own leading and trailing blank lines do not separate it
    // from what follows.
    QStringList lines{probe.report.trimmed()};
    lines << probe.reportLines << choices.forecast.memoLines();
    lines << QStringLiteral("Aspect: %1").arg(AspectChoiceName(choices.aspect))
          << QStringLiteral("Video bitrate: %1").arg(choices.videoBitrate)
          << QStringLiteral("Audio bitrate: %1").arg(choices.audioBitrate)
          << QStringLiteral("Scale (%1): %2").arg(NameOf(tvStandard), choices.scale);
    QString text = lines.join(QLatin1Char('\n'));
    // CRLF from the report becomes LF, so the text has one kind of line end, and exactly one
    // newline closes it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text + QLatin1Char('\n');
}

QJsonObject ProbeJson(const SourceProbe& probe, TvStandard tvStandard)
{
    const SourceChoices choices = ChoicesFor(probe, tvStandard);
    const SizeForecast& forecast = choices.forecast;
    QJsonObject json;
    json.insert(QStringLiteral("source"), probe.source);
    // Milliseconds become fractional seconds: 5,400,500 ms is 5400.5; an unknown play time is
    // null.
    json.insert(QStringLiteral("playTimeSeconds"), probe.playTimeMilliseconds
                                                       ? QJsonValue(double(*probe.playTimeMilliseconds) / 1000.0)
                                                       : QJsonValue());
    json.insert(QStringLiteral("width"), wholeNumber(probe.widthText));
    json.insert(QStringLiteral("height"), wholeNumber(probe.heightText));
    json.insert(QStringLiteral("displayAspect"), probe.shape.displayAspect);
    json.insert(QStringLiteral("displayAspectText"), textOrNull(probe.aspectText));
    json.insert(QStringLiteral("rotation"), probe.shape.rotation);
    json.insert(QStringLiteral("frameRate"), decimalNumber(probe.frameRateText));
    json.insert(QStringLiteral("audioCodec"), textOrNull(probe.audioCodec));
    json.insert(QStringLiteral("audioChannels"), wholeNumber(probe.audioChannels));
    json.insert(QStringLiteral("audioBitrate"), textOrNull(probe.audioBitrateText));
    json.insert(QStringLiteral("recommendedVideoBitrate"), probe.recommendedBitrate);
    json.insert(QStringLiteral("videoBitrate"), choices.videoBitrate);
    // The audio choice is text and goes through wholeNumber, so a choice that is not a number is
    // null.
    json.insert(QStringLiteral("recommendedAudioBitrate"), wholeNumber(choices.audioBitrate));
    json.insert(QStringLiteral("aspect"), AspectChoiceName(choices.aspect));
    json.insert(QStringLiteral("tvStandard"), NameOf(tvStandard));
    json.insert(QStringLiteral("scale"), choices.scale);
    // Image bytes are written only when the forecast is known; fitsSingleLayer is written either
    // way.
    json.insert(QStringLiteral("predictedImageBytes"),
                forecast.known() ? QJsonValue(forecast.imageBytes) : QJsonValue());
    json.insert(QStringLiteral("largestFittingVideoBitrate"),
                forecast.largestFittingVideoKbps ? QJsonValue(*forecast.largestFittingVideoKbps) : QJsonValue());
    json.insert(QStringLiteral("fitsSingleLayer"), forecast.fitsSingleLayer());
    return json;
}
