#include "windows/MainWindow.h"

#include "conversion/SizeForecast.h"
#include "conversion/SizeSamplingStep.h"
#include "conversion/SourceProbe.h"
#include "platform/AppError.h"
#include "platform/LineRunner.h"
#include "windows/ChoiceIndexes.h"
#include "windows/HandlerGuard.h"
#include "windows/MemoLines.h"
#include "ui_MainWindow.h"

#include <QTimer>

namespace {

void selectText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

} // namespace

void MainWindow::probeSource()
{
    // What was weighed belongs to the source before.
    stopSizeSampling();
    sampledForecast_.reset();
    showProbe(ProbeSource(ui->sourceEdit->text(), aspectText));
}

// A probe that ended early shows what it read before its error, then raises the error: the
// pick ends there, and the rest of the window keeps what the previous source left.
void MainWindow::showProbe(const SourceProbe& probe)
{
    if (probe.reached == SourceProbe::Reached::Nothing)
        throw AppError(probe.error);
    probedPlayTime_ = {probe.source, probe.playTimeMilliseconds};
    SetMemoText(*ui->memo, probe.report);
    addMemoLine(probe.completeReport);
    frameRateText = probe.frameRateText;
    if (!probe.complete())
        throw AppError(probe.error);

    takeShape(probe.shape);
    aspectText = probe.keptAspectText;
    // Selections made by the program run no change handler.
    ui->aspectCombo->setCurrentIndex(IndexOf(probe.aspect));
    ui->videoBitrateCombo->setCurrentIndex(probe.bitratePresetIndex);
    selectText(ui->audioBitrateCombo, probe.audioBitrateChoice);
    for (const QString& line : probe.reportLines)
        addMemoLine(line);
    // What the recommendation makes of the disc, said before anything is encoded.
    if (encoder_->name() == QStringLiteral("ffmpeg") && probe.playTimeMilliseconds.value_or(0) > 0) {
        // After the pick has brought the scale up to date, as the conversion would run.
        const std::optional<qint64> playTime = probe.playTimeMilliseconds;
        const int videoKbps = probe.recommendedBitrate;
        addMemoLine(QStringLiteral("Sampling the source for the size forecast..."));
        const quint64 stops = sizeSamplingStops_;
        QTimer::singleShot(0, this, [this, playTime, videoKbps, stops] {
            if (stops == sizeSamplingStops_)
                RunGuarded(services_.dialogs, this, [&] { startSizeSampling(playTime, videoKbps); });
        });
        return;
    }
    const SizeForecast forecast =
        ForecastSize(probe.playTimeMilliseconds, probe.recommendedBitrate, probe.audioBitrateChoice.toInt(),
                     ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex()));
    for (const QString& line : forecast.memoLines())
        addMemoLine(line);
}

void MainWindow::startSizeSampling(std::optional<qint64> playTimeMilliseconds, int videoKbps)
{
    stopSizeSampling();
    EncodeSettings settings = currentSettings();
    settings.videoBitrate = QString::number(videoKbps);
    // A conversion that runs has the processor: the bitrate speaks for itself.
    if (conversionRunner_->isRunning()) {
        const SizeForecast forecast = ForecastSize(playTimeMilliseconds, videoKbps,
                                                   SizeSamplingStep::audioKbpsOf(settings), settings.tvStandard);
        onSizeSampled(forecast, kBitrateAloneNote + QStringLiteral("a conversion is running"));
        return;
    }
    sizeSampling_ = new SizeSamplingStep({settings, encoder_, playTimeMilliseconds}, this);
    connect(sizeSampling_, &SizeSamplingStep::finished, this, [this](const SizeForecast& forecast, const QString& note) {
        RunGuarded(services_.dialogs, this, [&] { onSizeSampled(forecast, note); });
    });
    sizeSampling_->start();
}

void MainWindow::onSizeSampled(const SizeForecast& forecast, const QString& note)
{
    EncodeSettings settings;
    if (SizeSamplingStep* step = std::exchange(sizeSampling_, nullptr)) {
        settings = step->request().settings;
        step->deleteLater();
    }
    if (forecast.reachedVideoKbps) {
        settings.outputFile.clear();
        sampledForecast_ = forecast;
        sampledConversion_ = encoder_->conversion(settings).arguments;
    }
    if (!note.isEmpty())
        addMemoLine(note);
    for (const QString& line : forecast.memoLines())
        addMemoLine(line);
}

void MainWindow::stopSizeSampling()
{
    ++sizeSamplingStops_;
    if (SizeSamplingStep* step = std::exchange(sizeSampling_, nullptr)) {
        step->stop();
        step->deleteLater();
    }
}

std::optional<SizeForecast> MainWindow::sampledForecastFor(const EncodeSettings& settings) const
{
    if (!sampledForecast_)
        return std::nullopt;
    EncodeSettings withoutTarget = settings;
    withoutTarget.outputFile.clear();
    if (encoder_->conversion(withoutTarget).arguments != sampledConversion_)
        return std::nullopt;
    return sampledForecast_;
}

void MainWindow::probeShapeForAutoaspect()
{
    if (ChoiceAt<AspectChoice>(ui->aspectCombo->currentIndex()) != AspectChoice::Auto || ui->sourceEdit->text() == shapeSource_)
        return;
    // Quiet: a source MediaInfo cannot read stays unknown, and the encoder says what is wrong with it.
    if (const std::optional<SourceShape> shape = ReadSourceShape(ui->sourceEdit->text()))
        takeShape(*shape);
}

void MainWindow::takeShape(const SourceShape& shape)
{
    sourceRatio = shape.ratio;
    displayAspect = shape.displayAspect;
    sourceRotation_ = shape.rotation;
    shapeSource_ = ui->sourceEdit->text();
}
