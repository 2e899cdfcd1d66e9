#pragma once

#include "conversion/DvdVideo.h"

#include <QJsonObject>
#include <QString>

struct SourceProbe;

// What `tamsel probe` tells of a completely probed source, for the TV standard. Its forecast
// stands on the bitrate alone: a probe reads, it encodes nothing (`tamsel convert` and the
// window weigh samples of the source before they ask anything of it).

// The window's memo as text: MediaInfo's report, the probe's lines, the forecast, and the
// aspect and scale the window would choose.
QString ProbeText(const SourceProbe& probe, TvStandard tvStandard);

// The same facts for scripts. Numbers MediaInfo does not tell are null.
QJsonObject ProbeJson(const SourceProbe& probe, TvStandard tvStandard);
