/*
 * Derives what the main window would choose from a probed source, and gives the aspect choices the
 * names the command line uses.
 */
#include "cli/SourceChoices.h"

#include "conversion/ProbeArithmetic.h"
#include "conversion/ScaleGeometry.h"
#include "conversion/SourceProbe.h"
#include "platform/StrictNumbers.h"

SourceChoices ChoicesFor(const SourceProbe& probe, TvStandard tvStandard, std::optional<AspectChoice> askedAspect)
{
    SourceChoices choices;
    // Only a wide probe recommends 16:9; any other aspect gives 4:3, never auto.
    const AspectChoice recommended =
        probe.aspect == DvdAspect::Wide16x9 ? AspectChoice::Wide16x9 : AspectChoice::Standard4x3;
    choices.aspect = askedAspect.value_or(recommended);
    choices.videoBitrate = PresetBitrate(probe.bitratePresetIndex);
    choices.audioBitrate = probe.audioBitrateChoice;
    // The scale depends on the chosen aspect, so an asked aspect changes the scale as well.
    choices.scale = ScaleTextFor(probe.shape.ratio, tvStandard, choices.aspect, kStartingScale);
    int audioKbps = 0;
    TryStrToInt(choices.audioBitrate, audioKbps);
    // As the window forecasts after a probe: at the recommended bitrate, not the preset.
    choices.forecast = ForecastSize(probe.playTimeMilliseconds, probe.recommendedBitrate, audioKbps, tvStandard);
    return choices;
}

QString AspectChoiceName(AspectChoice aspect)
{
    switch (aspect) {
    case AspectChoice::Wide16x9:
        return QStringLiteral("16:9");
    case AspectChoice::Auto:
        return QStringLiteral("auto");
    case AspectChoice::Standard4x3:
        break;
    }
    // Standard4x3, and any value the switch does not list, gives "4:3".
    return QStringLiteral("4:3");
}
