#include "windows/MainWindow.h"

#include "conversion/SizeForecast.h"
#include "conversion/SourceProbe.h"
#include "platform/AppError.h"
#include "windows/ChoiceIndexes.h"
#include "windows/MemoLines.h"
#include "ui_MainWindow.h"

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
    const SizeForecast forecast =
        ForecastSize(probe.playTimeMilliseconds, probe.recommendedBitrate, probe.audioBitrateChoice.toInt(),
                     ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex()));
    for (const QString& line : forecast.memoLines())
        addMemoLine(line);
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
