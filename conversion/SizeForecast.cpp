/*
 * Builds a SizeForecast from the play time and bitrates through the disc size model, and turns it
 * into the memo lines and the question asked before encoding. ForecastSampledSize starts from
 * ForecastSize, then replaces the image size and the fitting bitrate with ones held at the bitrate
 * the samples reached. Without a positive play time the forecast stays unknown: it counts as
 * fitting, shows n/a and has no fit line.
 */
#include "conversion/SizeForecast.h"

#include "conversion/DiscSizeModel.h"

#include <algorithm>
#include <cmath>

bool SizeForecast::fitsSingleLayer() const
{
    // An unknown forecast returns true, since imageBytes stays 0 and nothing was predicted.
    return !known() || imageBytes <= kSingleLayerDvdBytes;
}

QString SizeForecast::sizeLine() const
{
    return known() ? PredictedSizeLine(imageBytes) : QStringLiteral("Predicted size: n/a");
}

QString SizeForecast::fitLine() const
{
    if (!known())
        return QString();
    // An empty largestFittingVideoKbps means the model found no fitting video bitrate; the message
    // then names the audio bitrate alone.
    return largestFittingVideoKbps ? FitLine(*largestFittingVideoKbps)
                                   : QStringLiteral("Does not fit a single-layer DVD at any video bitrate with audio bitrate %1")
                                         .arg(audioKbps);
}

QStringList SizeForecast::memoLines() const
{
    QStringList lines{sizeLine()};
    if (known())
        lines << fitLine();
    return lines;
}

QString SizeForecast::tooBigQuestion() const
{
    return fitLine() + QStringLiteral("\r\nAt video bitrate %1 the result does not fit a single-layer DVD.\r\n")
                           .arg(videoKbps)
        + sizeLine() + QStringLiteral("\r\nContinue?");
}

SizeForecast ForecastSize(std::optional<qint64> playTimeMilliseconds, int videoKbps, int audioKbps, TvStandard tvStandard)
{
    SizeForecast forecast;
    forecast.videoKbps = videoKbps;
    forecast.audioKbps = audioKbps;
    forecast.tvStandard = tvStandard;
    // Zero or negative milliseconds are treated like a missing play time, so seconds stays empty
    // and known() is false.
    if (!playTimeMilliseconds || *playTimeMilliseconds <= 0)
        return forecast;
    // For example 5400000 ms gives 5400.0 s.
    forecast.seconds = double(*playTimeMilliseconds) / 1000.0;
    forecast.imageBytes = PredictedImageSize({*forecast.seconds, videoKbps, audioKbps, tvStandard}).total();
    forecast.largestFittingVideoKbps = LargestFittingVideoBitrate(*forecast.seconds, audioKbps, tvStandard);
    return forecast;
}

SizeForecast ForecastSampledSize(std::optional<qint64> playTimeMilliseconds, int videoKbps, double finestKbps,
                                 int audioKbps, TvStandard tvStandard)
{
    SizeForecast forecast = ForecastSize(playTimeMilliseconds, videoKbps, audioKbps, tvStandard);
    if (!forecast.known() || videoKbps <= 0 || !(finestKbps > 0))
        return forecast;
    const double seconds = *forecast.seconds;
    // Rounded to a whole kbit/s and at least 1, so 0.4 still gives 1; 3712.6 gives 3713, and at
    // videoKbps 5000 the prediction uses 3713.
    const int finest = std::max(1, int(std::lround(finestKbps)));
    forecast.reachedVideoKbps = std::min(videoKbps, finest);
    forecast.imageBytes = PredictedImageSize({seconds, *forecast.reachedVideoKbps, audioKbps, tvStandard}).total();
    // finest goes to the fit search as well, so the bitrates it weighs are held at what the
    // footage reaches, as in the prediction above.
    forecast.largestFittingVideoKbps =
        LargestFittingVideoBitrate(seconds, audioKbps, tvStandard, kSingleLayerDvdBytes, finest);
    return forecast;
}
