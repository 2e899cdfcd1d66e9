#include "windows/AuthoringDialog.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/BurnerArguments.h"
#include "authoring/FolderCleanup.h"
#include "authoring/ImageSizeReport.h"
#include "authoring/VolumeName.h"
#include "platform/ConsoleRunner.h"
#include "windows/MemoLines.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramStarter.h"
#include "ui_AuthoringDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void AuthoringDialog::makeIso()
{
    if (!ui->makeIsoCheck->isChecked())
        return;
    ClearMemo(*ui->memo);
    // Packing has always run from the program's folder, where its own mkisofs and the project
    // file live; a target given relative to that folder keeps meaning the same place.
    QDir::setCurrent(services_.programFolder);
    const ToolCommand command = MkisofsCommand(ProgramToRun(services_.programFolder, QStringLiteral("mkisofs")),
                                               ui->targetEdit->text(), VolumeName(ui->vobEdit->text()));
    isoRunner_->setCommand(command.program, command.arguments);
    isoRunner_->start();
}

void AuthoringDialog::onIsoOutput(const QString& text, bool)
{
    addMemoLine(text);
}

void AuthoringDialog::onIsoEnded(quint32 exitCode)
{
    const QString target = ui->targetEdit->text();
    const QString image = IsoImageName(target);
    // The clean-up throws the DVD folder away: only a finished image may replace it.
    if (exitCode != 0) {
        addMemoLine(QStringLiteral("mkisofs ended with exitcode %1: the DVD folder and the project file are kept")
                        .arg(exitCode));
        return;
    }
    const QFileInfo written(image);
    if (!written.isFile() || written.size() == 0) {
        addMemoLine(QStringLiteral("No ISO image was written: %1").arg(image));
        return;
    }

    QFile::remove(projectFile_);
    addMemoLine(QStringLiteral("ISO Finish"));
    addMemoLine(image);
    for (const QString& line : ImageSizeLines(written.size()))
        addMemoLine(line);
    const QString videoFolder = target + QStringLiteral("/VIDEO_TS/");
    const QString audioFolder = target + QStringLiteral("/AUDIO_TS/");
    DeleteMatchingFiles(videoFolder, QStringLiteral("*.*"));
    DeleteMatchingFiles(audioFolder, QStringLiteral("*.*"));
    RemoveFolder(videoFolder);
    RemoveFolder(audioFolder);

    const QStringList arguments = BurnerArguments(burnParams, image);
    if (burnProgram.isEmpty())
        return;
    const StartResult burner = services_.starter.start(burnProgram, arguments, QString());
    if (!burner.started)
        addMemoLine(QStringLiteral("Cannot start the burner \"%1\": %2").arg(burnProgram, burner.failure));
}
