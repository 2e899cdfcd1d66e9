#pragma once

#include "cli/CommandLine.h"
#include "cli/SourceChoices.h"
#include "conversion/EncodeSettings.h"

#include <QStringList>

struct SourceProbe;

// What `tamsel convert` will do for a probed source: the settings the encoder gets (the
// window's choices for the source, with what the options ask for on top), where the DVD goes,
// and what stands in the way: a refusal ends the run, a question needs --yes.
struct ConvertPlan {
    EncodeSettings settings;
    QString dvdFolder;
    SizeForecast forecast; // at the settings' bitrates, from samples of the source when given
    QString refusal;       // empty when the run may go on
    QStringList questions; // in the order the window asks them
};

// source and the names in options are taken as given; the caller makes them absolute. cores is
// the machine's: the default thread count, capped as the window caps it. sampled: the forecast
// samples of the source made for the settings of a plan without it (ConvertRun plans twice, with
// the samples between), taken when it is for the same video bitrate.
ConvertPlan PlanConversion(const ConvertOptions& options, const SourceProbe& probe, int cores,
                           const std::optional<SizeForecast>& sampled = std::nullopt);
