/*
 * Starts a conversion from the main window's settings, passes the encoder's lines to the memo and
 * the progress gauge, and handles its end. Button3Click refuses a second run and warns of low
 * bitrates. It then keeps the settings and a progress reader before executing the command.
 * DosCommand1Terminated clears that state, then either powers the machine off or hands a written
 * output to authoring.
 */
#include "conversion/Unit1.h"

#include "platform/Dialogs.h"
#include "platform/DosCommand.h"
#include "platform/StrictNumbers.h"
#include "platform/SystemShutdown.h"
#include "ui_Unit1.h"

#include <QFileInfo>

namespace {

const QString kDescription = QStringLiteral("Description");

} // namespace

void TForm1::Button3Click()
{
    // Starting the runner again would kill the encoder that is writing the target.
    if (DosCommand1->isRunning()) {
        services_.dialogs.showMessage(this, kDescription, QStringLiteral("A conversion is already running."),
                                      Dialogs::Icon::Information);
        return;
    }
    ProbeShapeForAutoaspect();
    const int videoBitrate = StrToInt(ui->vbitrate->currentText());
    const int quality = ui->highq->currentIndex();
    // Each warning applies only to its own quality level, and a No ends the click without starting
    // anything. For example, 3000 with Good asks the first question, and 3800 with VeryHigh asks
    // the second.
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
    const EncoderCommand command = encoder_->conversion(settings);
    ui->Button4->show();
    // The settings are kept so that the end handler checks the output file of this run, whatever
    // the form shows by then.
    runningConversion_ = settings;
    // The reader exists only while a conversion runs; without it, DosCommand1NewLine only adds
    // lines to the memo.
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
    conversionProgress_.reset();
    // With power-off checked, neither the exit code nor the output file is checked, and authoring
    // is never opened.
    if (ui->CheckBox1->isChecked()) {
        services_.shutdown.powerOff();
        close();
        return;
    }
    AddMemoLine(QStringLiteral("Finish with exitcode: %1").arg(exitCode));
    if (exitCode != 0)
        return;
    // An encoder that refuses its options may still end with 0; only a written file counts.
    const QFileInfo output(runningConversion_.outputFile);
    // A missing file, or one of 0 bytes, counts as a failed conversion even after exit code 0.
    if (!output.isFile() || output.size() == 0) {
        AddMemoLine(QStringLiteral("The encoder wrote no output file: %1").arg(runningConversion_.outputFile));
        return;
    }
    OpenAuthoringAfterConversion(runningConversion_);
}

void TForm1::Button4Click()
{
    DosCommand1->Interrupt();
}
