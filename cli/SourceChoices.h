#pragma once

#include "conversion/DvdVideo.h"
#include "conversion/SizeForecast.h"

#include <QString>

struct SourceProbe;

// What the main window chooses once a source is picked and probed: the recommended aspect, the
// video bitrate preset, the audio bitrate and the scale for the TV standard, with the size
// forecast it tells. An aspect the user asked for replaces the recommended one.
struct SourceChoices {
    AspectChoice aspect = AspectChoice::Standard4x3;
    int videoBitrate = 0;
    QString audioBitrate;
    QString scale;
    SizeForecast forecast;
};

// The main window's scale text before any source: its first TV standard's frame.
inline const QString kStartingScale = QStringLiteral("720:576");

// probe must be complete.
SourceChoices ChoicesFor(const SourceProbe& probe, TvStandard tvStandard,
                         std::optional<AspectChoice> askedAspect = std::nullopt);

// The names the command line gives the aspect choices: "4:3", "16:9", "auto".
QString AspectChoiceName(AspectChoice aspect);
