/*
 * Runs a conversion: the start handler checks the warnings and the target, remembers the settings
 * and a fresh progress reader, then starts DosCommand1. Every output line goes to Memo1 and can
 * move Gauge1; the end handler judges the run against the remembered settings and the probed play
 * time. A success then either powers the machine off and closes the window, when CheckBox1 is
 * ticked, or opens the authoring dialog. runningConversion_ and conversionProgress_ are shared
 * between these handlers and are set only at the start.
 */
#include "windows/Unit1.h"

#include "conversion/EncoderResult.h"
#include "conversion/OutputName.h"
#include "conversion/SameFile.h"
#include "windows/Dialogs.h"
#include "platform/DosCommand.h"
#include "platform/StrictNumbers.h"
#include "windows/SystemShutdown.h"
#include "ui_Unit1.h"

namespace {

// The title of every message box that this file shows.
const QString kDescription = QStringLiteral("Description");

// Whether the encoder may write the target: never over its own source, and over another
// file only when the user says so. The encoder itself overwrites without asking.
bool MayWriteTarget(Dialogs& dialogs, QWidget* owner, const EncodeSettings& settings)
{
    // Checked before existence, so the source itself is never offered for overwriting.
    if (IsSameFile(settings.sourceFile, settings.outputFile)) {
        dialogs.showMessage(owner, kDescription,
                            QStringLiteral("The target is the source file itself:\r\n%1\r\nChoose another target.")
                                .arg(settings.outputFile),
                            Dialogs::Icon::Warning);
        return false;
    }
    // The question is asked only when the target already exists; answering No makes this false and
    // nothing starts.
    return !IsExistingFile(settings.outputFile)
        || dialogs.askYesNo(owner, kDescription,
                            QStringLiteral("The target file already exists:\r\n%1\r\nOverwrite it?")
                                .arg(settings.outputFile),
                            Dialogs::Icon::Warning);
}

} // namespace

void TForm1::Button3Click()
{
    // Starting the runner again would kill the encoder that is writing the target.
    if (DosCommand1->isRunning()) {
        services_.dialogs.showMessage(this, kDescription, QStringLiteral("A conversion is already running."),
                                      Dialogs::Icon::Information);
        return;
    }
    // Runs before CurrentSettings, so that a source typed rather than picked can already have its
    // shape known when the settings are read.
    ProbeShapeForAutoaspect();
    const int videoBitrate = StrToInt(ui->vbitrate->currentText());
    const int quality = ui->highq->currentIndex();
    // For example, 3000 with Good asks here, and 3800 with VeryHigh asks below; any No returns
    // before anything starts.
    if (videoBitrate < 3500 && quality == EncodeSettings::Good
        && !services_.dialogs.askYesNo(this, kDescription,
                                       QStringLiteral("VBitrate less than 3500 not recommend\r\nContinue?"),
                                       Dialogs::Icon::Information))
        return;
    if (videoBitrate < 4000 && quality == EncodeSettings::VeryHigh
        && !services_.dialogs.askYesNo(this, kDescription,
                                       QStringLiteral("Bitrate less than 4000 and high quality? \r\n"
                                                      "Sorry but this is big bullshit\r\nContinue?"),
                                       Dialogs::Icon::Warning))
        return;

    const EncodeSettings settings = CurrentSettings();
    // The command is built before the target check, so an error while building it stops the start
    // before any question is asked.
    const EncoderCommand command = encoder_->conversion(settings);
    if (!MayWriteTarget(services_.dialogs, this, settings))
        return;
    ui->Button4->show();
    // Kept so that the end handler judges the run by what was started, not by controls changed
    // during the run.
    runningConversion_ = settings;
    // A new reader for each run, so no progress state is carried over from the previous
    // conversion.
    conversionProgress_ = encoder_->progressReader();
    DosCommand1->setCommand(command.program, command.arguments);
    DosCommand1->Execute();
}

void TForm1::DosCommand1NewLine(const QString& line, LineSplitter::Kind)
{
    AddMemoLine(line);
    if (!conversionProgress_)
        return;
    if (const std::optional<int> percent = conversionProgress_->percentFor(line))
        ui->Gauge1->setValue(std::clamp(*percent, 0, 100));
}

void TForm1::DosCommand1Terminated(quint32 exitCode)
{
    ui->Button4->hide();
    ui->Gauge1->setValue(0);
    // Released before judging, so a late line after the end moves the gauge no more.
    conversionProgress_.reset();
    const ConversionVerdict verdict = JudgeConversion(exitCode, runningConversion_.outputFile,
                                                      runningConversion_.sourceFile, probedPlayTime_);
    const bool shutdownAsked = ui->CheckBox1->isChecked();
    // The machine is powered off only after a success; powerOff's result is not checked before the
    // window closes.
    if (shutdownAsked && verdict.succeeded) {
        services_.shutdown.powerOff();
        close();
        return;
    }
    AddMemoLine(QStringLiteral("Finish with exitcode: %1").arg(exitCode));
    for (const QString& line : verdict.failureLines)
        AddMemoLine(line);
    if (!verdict.succeeded) {
        // The user comes back to a running machine and needs to know why.
        if (shutdownAsked)
            AddMemoLine(QStringLiteral("The computer is not shut down: the conversion failed."));
        return;
    }
    // Uses the remembered settings so the dialog shows what the encoder was told to write.
    OpenAuthoringAfterConversion(runningConversion_);
}

void TForm1::Button4Click()
{
    DosCommand1->Interrupt();
}
