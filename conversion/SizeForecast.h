#pragma once

#include "conversion/DvdVideo.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// What the main window says of the disc before anything is encoded: the image the settings
// will make, by the disc size model, and the largest video bitrate that still fits a
// single-layer DVD with the same audio.
struct SizeForecast {
    // The play time in seconds; nothing when it is unknown, and then nothing is predicted.
    std::optional<double> seconds;
    int videoKbps = 0;
    int audioKbps = 0;
    TvStandard tvStandard = TvStandard::Pal;
    // The predicted image; 0 when the play time is unknown.
    qint64 imageBytes = 0;
    // The largest video bitrate that fits with a 1 % margin; nothing when none does.
    std::optional<int> largestFittingVideoKbps;
    // The video bitrate samples of the source showed the encode reaching at videoKbps, which
    // the prediction stands on; nothing for a forecast from the bitrate alone.
    std::optional<int> reachedVideoKbps;

    bool known() const { return seconds.has_value(); }
    // A forecast without a play time warns of nothing.
    bool fitsSingleLayer() const;
    // "Predicted size: N MB (P% of a single-layer DVD)", or "Predicted size: n/a" without a
    // play time.
    QString sizeLine() const;
    // "Fits a single-layer DVD up to video bitrate K", or that no video bitrate fits; empty
    // without a play time, since no bitrate can be said to fit a disc then.
    QString fitLine() const;
    // What the memo shows after a probe: the size line and, with a play time, the fit line.
    QStringList memoLines() const;
    // The question asked before encoding what will not fit: the fitting bitrate first, then
    // the predicted size at this one.
    QString tooBigQuestion() const;
};

// The forecast for a title of the play time (milliseconds; nothing, or none above 0, when
// unknown) at the bitrates (kbit/s) and the TV standard (PAL or NTSC).
SizeForecast ForecastSize(std::optional<qint64> playTimeMilliseconds, int videoKbps, int audioKbps, TvStandard tvStandard);

// The forecast for an encode at videoKbps of footage that samples showed taking finestKbps at
// the finest quantizer the settings allow. One-pass rate control lands on its bitrate unless the
// footage is so easy that it reaches that quantizer first, and then it stays there at any
// higher bitrate: the encode reaches the lower of the two, and so does every bitrate the fit
// line weighs.
SizeForecast ForecastSampledSize(std::optional<qint64> playTimeMilliseconds, int videoKbps, double finestKbps,
                                 int audioKbps, TvStandard tvStandard);
