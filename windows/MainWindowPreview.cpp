#include "windows/MainWindow.h"

#include "conversion/EncoderResult.h"
#include "conversion/PreviewFile.h"
#include "platform/AssociatedProgram.h"
#include "platform/LineRunner.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramStarter.h"
#include "platform/StrictNumbers.h"
#include "windows/Dialogs.h"
#include "ui_MainWindow.h"

#include <QFile>

namespace {

const QString kCanNotPreview = QStringLiteral("Can not preview. ");

} // namespace

void MainWindow::startPreview()
{
    // Only rejects a bitrate that is not a whole number, before anything starts.
    StrToInt(ui->videoBitrateCombo->currentText());
    probeShapeForAutoaspect();
    previewFile_ = PreviewFilePath();
    const ToolCommand command = encoder_->preview(currentSettings(), previewFile_);

    // The earlier preview encoder is ended and gone before the new one writes the same
    // file; an ended run asks for no playback.
    previewRunner_->stop();
    // What an earlier preview left must not be played should this encode write nothing.
    QFile::remove(previewFile_);
    previewRunner_->setCommand(command.program, command.arguments);
    previewRunner_->start();
}

void MainWindow::onPreviewLine(const QString& line, LineSplitter::Kind)
{
    addMemoLine(line);
}

void MainWindow::onPreviewEnded(quint32 exitCode)
{
    if (previewFile_.isEmpty())
        return;
    if (const QString failure = PreviewFailure(exitCode, previewFile_); !failure.isEmpty()) {
        addMemoLine(kCanNotPreview + failure);
        return;
    }
    const QStringList arguments{previewFile_};
    bool started = false;
    const QString associated = FindAssociatedProgram(previewFile_);
    if (!associated.isEmpty()) {
        // A program on record that fails to start is reported, not replaced by mplayer.
        started = services_.starter.startDetached(associated, arguments, QString());
    } else {
        const QString mplayer = FindProgram(services_.programFolder, QStringLiteral("mplayer"));
        started = !mplayer.isEmpty() && services_.starter.startDetached(mplayer, arguments, services_.programFolder);
    }
    if (!started)
        services_.dialogs.showMessage(this, QString(), kCanNotPreview, Dialogs::Icon::None);
}
