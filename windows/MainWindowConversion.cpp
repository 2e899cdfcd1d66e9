#include "windows/MainWindow.h"

#include "conversion/ConversionQuestions.h"
#include "conversion/EncoderResult.h"
#include "conversion/OutputName.h"
#include "conversion/SameFile.h"
#include "conversion/SizeForecast.h"
#include "platform/LineRunner.h"
#include "platform/StrictNumbers.h"
#include "windows/ChoiceIndexes.h"
#include "windows/Dialogs.h"
#include "windows/SystemShutdown.h"
#include "ui_MainWindow.h"

namespace {

const QString kDescription = QStringLiteral("Description");

// Whether the encoder may write the target: never over its own source, and over another
// file only when the user says so. The encoder itself overwrites without asking.
bool MayWriteTarget(Dialogs& dialogs, QWidget* owner, const EncodeSettings& settings)
{
    if (IsSameFile(settings.sourceFile, settings.outputFile)) {
        dialogs.showMessage(owner, kDescription, SameFileRefusal(settings.outputFile), Dialogs::Icon::Warning);
        return false;
    }
    return !IsExistingFile(settings.outputFile)
        || dialogs.askYesNo(owner, kDescription, OverwriteQuestion(settings.outputFile), Dialogs::Icon::Warning);
}

} // namespace

void MainWindow::startConversion()
{
    // Starting the runner again would kill the encoder that is writing the target.
    if (conversionRunner_->isRunning()) {
        services_.dialogs.showMessage(this, kDescription, QStringLiteral("A conversion is already running."),
                                      Dialogs::Icon::Information);
        return;
    }
    probeShapeForAutoaspect();
    // The conversion needs the processor more than a forecast of it does.
    stopSizeSampling();
    const int videoBitrate = StrToInt(ui->videoBitrateCombo->currentText());
    const Quality quality = ChoiceAt<Quality>(ui->qualityCombo->currentIndex());
    if (const std::optional<ConversionQuestion> doubt = LowBitrateQuestion(videoBitrate, quality)) {
        if (!services_.dialogs.askYesNo(this, kDescription, doubt->text,
                                        doubt->warning ? Dialogs::Icon::Warning : Dialogs::Icon::Information))
            return;
    }

    const EncodeSettings settings = currentSettings();
    const ToolCommand command = encoder_->conversion(settings);
    if (!MayWriteTarget(services_.dialogs, this, settings) || !confirmDiscSize(settings, videoBitrate))
        return;
    ui->breakButton->show();
    runningConversion_ = settings;
    conversionProgress_ = encoder_->progressReader();
    conversionRunner_->setCommand(command.program, command.arguments);
    conversionRunner_->start();
}

bool MainWindow::confirmDiscSize(const EncodeSettings& settings, int videoBitrate)
{
    int audioBitrate = 0;
    // An audio bitrate that is no whole number predicts nothing: the encoder says what is wrong with it.
    if (!TryStrToInt(settings.audioBitrate, audioBitrate))
        return true;
    // The sampled forecast when it weighed this very conversion; the bitrate's otherwise, which a
    // user who changed a setting since the probe would not want to wait for.
    const SizeForecast forecast = sampledForecastFor(settings).value_or(
        ForecastSize(probedPlayTime_.of(settings.sourceFile), videoBitrate, audioBitrate, settings.tvStandard));
    addMemoLine(forecast.sizeLine());
    return forecast.fitsSingleLayer()
        || services_.dialogs.askYesNo(this, kDescription, forecast.tooBigQuestion(), Dialogs::Icon::Warning);
}

void MainWindow::onConversionLine(const QString& line, LineSplitter::Kind)
{
    addMemoLine(line);
    if (!conversionProgress_)
        return;
    if (const std::optional<int> percent = conversionProgress_->percentFor(line))
        ui->progressGauge->setValue(std::clamp(*percent, 0, 100));
}

void MainWindow::onConversionEnded(quint32 exitCode)
{
    ui->breakButton->hide();
    ui->progressGauge->setValue(0);
    conversionProgress_.reset();
    const ConversionVerdict verdict = JudgeConversion(exitCode, runningConversion_.outputFile,
                                                      runningConversion_.sourceFile, probedPlayTime_);
    const bool shutdownAsked = ui->shutdownAfterCheck->isChecked();
    if (shutdownAsked && verdict.succeeded) {
        services_.shutdown.powerOff();
        close();
        return;
    }
    addMemoLine(QStringLiteral("Finish with exitcode: %1").arg(exitCode));
    for (const QString& line : verdict.failureLines)
        addMemoLine(line);
    if (!verdict.succeeded) {
        // The user comes back to a running machine and needs to know why.
        if (shutdownAsked)
            addMemoLine(QStringLiteral("The computer is not shut down: the conversion failed."));
        return;
    }
    openAuthoringAfterConversion(runningConversion_);
}

void MainWindow::breakConversion()
{
    conversionRunner_->interrupt();
}
