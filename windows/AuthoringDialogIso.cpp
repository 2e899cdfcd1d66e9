/*
 * Second stage of authoring: once dvdauthor has ended well, makeIso starts mkisofs on the target
 * folder through isoRunner_, and mkisofs's output lines reach the memo through onIsoOutput.
 * onIsoEnded judges the run by its exit code and image. On success it removes the project file and
 * the DVD folders, reports the image's size and passes the image to the burner.
 */
#include "windows/AuthoringDialog.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringSteps.h"
#include "authoring/ImageSizeReport.h"
#include "authoring/VolumeName.h"
#include "platform/ConsoleRunner.h"
#include "platform/ProgramFolder.h"
#include "windows/MemoLines.h"
#include "ui_AuthoringDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void AuthoringDialog::makeIso()
{
    // When this is unticked, the run ends with dvdauthor's folder and the project file left in
    // place.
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
    const QString failure = ImageFailure(exitCode, image);
    if (!failure.isEmpty()) {
        addMemoLine(failure);
        return;
    }

    // Only a successful image removes the project file and the DVD folders; after a failure both
    // stay.
    QFile::remove(projectFile_);
    addMemoLine(QStringLiteral("ISO Finish"));
    addMemoLine(image);
    for (const QString& line : ImageSizeLines(QFileInfo(image).size()))
        addMemoLine(line);
    RemoveDvdFolders(target);

    // burnProgram and burnParams come from the settings file only when burning was ticked at
    // Start; otherwise they hold whatever they held before.
    const QString burnerFailure = StartBurner(services_.starter, BurnSettings{burnProgram, burnParams}, image);
    if (!burnerFailure.isEmpty())
        addMemoLine(burnerFailure);
}
