/*
 * Turns convert options and a source probe into encode settings, a DVD folder, a size forecast, at
 * most one refusal and a list of questions. Each option that is set overrides the value ChoicesFor
 * proposes, and --fit replaces the video bitrate with the largest that fits the chosen layer. A
 * refusal is kept only if none was set before, and the questions are gathered whether or not there
 * is one.
 */
#include "cli/ConvertPlan.h"

#include "authoring/AuthoringPaths.h"
#include "authoring/AuthoringSteps.h"
#include "conversion/ConversionQuestions.h"
#include "conversion/DiscSizeModel.h"
#include "conversion/OutputName.h"
#include "conversion/SameFile.h"
#include "conversion/SourceProbe.h"

#include <algorithm>

namespace {

// Caps only the default thread count; an explicit --threads is used as given.
constexpr int kMostThreads = 8;

} // namespace

ConvertPlan PlanConversion(const ConvertOptions& options, const SourceProbe& probe, int cores,
                           const std::optional<SizeForecast>& sampled)
{
    ConvertPlan plan;
    EncodeSettings& s = plan.settings;
    s.tvStandard = options.tvStandard.value_or(TvStandard::Pal);
    const SourceChoices choices = ChoicesFor(probe, s.tvStandard, options.aspect);
    s.aspect = choices.aspect;
    s.scale = choices.scale;
    s.quality = options.quality.value_or(Quality::Good);
    s.audioBitrate = options.audioBitrate ? QString::number(*options.audioBitrate) : choices.audioBitrate;
    // With 16 cores the default is 8 threads, and with 0 it is 1.
    s.threads = options.threads.value_or(std::clamp(cores, 1, kMostThreads));
    s.sourceFile = options.source;
    s.outputFile = options.output.value_or(ProposeOutputName(options.source));
    s.sourceDisplayAspect = probe.shape.displayAspect;
    s.sourceRotation = probe.shape.rotation;
    plan.dvdFolder = options.dvdFolder.value_or(DefaultTarget(s.outputFile));

    const int audioKbps = s.audioBitrate.toInt();
    int videoKbps = options.videoBitrate.value_or(choices.videoBitrate);
    if (options.fit) {
        const bool dual = *options.fit == FitLayer::DualLayer;
        std::optional<int> fitting;
        // The play time goes in as seconds: 5400000 ms gives 5400.0.
        if (probe.playTimeMilliseconds && *probe.playTimeMilliseconds > 0)
            fitting = LargestFittingVideoBitrate(double(*probe.playTimeMilliseconds) / 1000.0, audioKbps, s.tvStandard,
                                                 dual ? kDualLayerDvdBytes : kSingleLayerDvdBytes);
        else
            plan.refusal = QStringLiteral("--fit needs the source's play time, and MediaInfo tells none");
        // Without a play time the bitrate stays as given or chosen, and the earlier refusal about
        // the play time is kept rather than this one.
        if (fitting)
            videoKbps = *fitting;
        else if (plan.refusal.isEmpty())
            plan.refusal = QStringLiteral("No video bitrate fits a %1 DVD with audio bitrate %2")
                               .arg(dual ? QStringLiteral("dual-layer") : QStringLiteral("single-layer"))
                               .arg(audioKbps);
    }
    s.videoBitrate = QString::number(videoKbps);
    // A sampled forecast is reused only if it was made at this bitrate: one sampled at 5000 while
    // --fit chose 4800 is dropped for an estimate from the play time.
    plan.forecast = sampled && sampled->videoKbps == videoKbps
        ? *sampled
        : ForecastSize(probe.playTimeMilliseconds, videoKbps, audioKbps, s.tvStandard);

    // Refusals first: a run that cannot go on has nothing to ask.
    if (plan.refusal.isEmpty() && IsSameFile(s.sourceFile, s.outputFile))
        plan.refusal = SameFileRefusal(s.outputFile);
    // Found now rather than after an encode of an hour.
    if (plan.refusal.isEmpty() && HoldsDvdFolder(plan.dvdFolder))
        plan.refusal = QStringLiteral("%1: %2").arg(kTargetNotEmptyMessage, plan.dvdFolder);

    if (const std::optional<ConversionQuestion> doubt = LowBitrateQuestion(videoKbps, s.quality))
        plan.questions << doubt->text;
    if (IsExistingFile(s.outputFile))
        plan.questions << OverwriteQuestion(s.outputFile);
    // A title fitted to a dual-layer disc was asked to be larger than a single layer.
    if (!plan.forecast.fitsSingleLayer() && options.fit != FitLayer::DualLayer)
        plan.questions << plan.forecast.tooBigQuestion();
    return plan;
}
