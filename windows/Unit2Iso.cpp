/*
 * After dvdauthor succeeds, MakeIso runs mkisofs on the target folder when "Make an ISO" is
 * ticked. The end handler keeps everything when mkisofs fails or leaves no non-empty image.
 * Otherwise it deletes the project file and the VIDEO_TS and AUDIO_TS folders, then starts the
 * burner named by BurnProgram, if any, with the image.
 */
#include "windows/Unit2.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/BurnerArguments.h"
#include "authoring/FolderCleanup.h"
#include "platform/CreateProcess.h"
#include "windows/MemoLines.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramStarter.h"
#include "ui_Unit2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TForm2::MakeIso()
{
    if (!ui->CheckBox1->isChecked())
        return;
    // The memo is cleared so that it shows only the mkisofs output.
    ClearMemo(*ui->Memo1);
    // Changes the process-wide current folder to the program folder before mkisofs starts.
    QDir::setCurrent(services_.programFolder);
    const ToolCommand command =
        MkisofsCommand(ProgramToRun(services_.programFolder, QStringLiteral("mkisofs")), ui->Edit2->text());
    JvCreateProcess2->setCommand(command.program, command.arguments);
    JvCreateProcess2->Run();
}

void TForm2::JvCreateProcess2Read(const QString& text, bool)
{
    AddMemoLine(text);
}

void TForm2::JvCreateProcess2Terminate(quint32 exitCode)
{
    const QString target = ui->Edit2->text();
    const QString image = IsoImageName(target);
    // The clean-up throws the DVD folder away: only a finished image may replace it.
    if (exitCode != 0) {
        AddMemoLine(QStringLiteral("mkisofs ended with exitcode %1: the DVD folder and the project file are kept")
                        .arg(exitCode));
        return;
    }
    const QFileInfo written(image);
    // A zero exit code alone is not enough: a missing or empty image also keeps the DVD folder.
    if (!written.isFile() || written.size() == 0) {
        AddMemoLine(QStringLiteral("No ISO image was written: %1").arg(image));
        return;
    }

    QFile::remove(projectFile_);
    AddMemoLine(QStringLiteral("ISO Finish"));
    AddMemoLine(image);
    const QString videoFolder = target + QStringLiteral("/VIDEO_TS/");
    const QString audioFolder = target + QStringLiteral("/AUDIO_TS/");
    // The folders' contents are deleted first, then the folders themselves.
    DeleteMatchingFiles(videoFolder, QStringLiteral("*.*"));
    DeleteMatchingFiles(audioFolder, QStringLiteral("*.*"));
    RemoveFolder(videoFolder);
    RemoveFolder(audioFolder);

    const QStringList arguments = BurnerArguments(BurnParams, image);
    // BurnProgram starts empty and is set only by ReadBurnSettingsFile, which Button4Click calls
    // only when burning is ticked.
    if (BurnProgram.isEmpty())
        return;
    const StartResult burner = services_.starter.start(BurnProgram, arguments, QString());
    // A burner that fails to start is only reported; the image is kept.
    if (!burner.started)
        AddMemoLine(QStringLiteral("Cannot start the burner \"%1\": %2").arg(BurnProgram, burner.failure));
}
