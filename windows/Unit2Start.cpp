/*
 * Starts dvdauthor: it refuses a target that already has a VIDEO_TS folder, reads the burner
 * settings when burning is ticked, writes the project file and runs dvdauthor on it with
 * VIDEO_FORMAT set. A note of the target's state is kept once the run starts. A failed end removes
 * what the run added, so that Start works again, and a good end passes on to MakeIso.
 */
#include "windows/Unit2.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringPaths.h"
#include "authoring/ProjectFile.h"
#include "authoring/TargetBeforeRun.h"
#include "platform/CreateProcess.h"
#include "windows/Dialogs.h"
#include "ui_Unit2.h"

#include <QFileInfo>
#include <QProcessEnvironment>

void TForm2::Button4Click()
{
    const QString target = ui->Edit2->text();
    // An existing VIDEO_TS means an earlier DVD is in the target, and the run stops before
    // anything is written.
    if (QFileInfo(target + QStringLiteral("/VIDEO_TS")).isDir()) {
        services_.dialogs.showMessage(this, QString(), QStringLiteral("Sorry this folder is not empty"),
                                      Dialogs::Icon::None);
        return;
    }
    if (ui->CheckBox2->isChecked())
        ReadBurnSettingsFile();

    ProjectValues values;
    values.target = target;
    values.tvStandard = ui->ComboBox1->currentText();
    values.aspect = ui->ComboBox2->currentText();
    // Index 1 of the aspect list counts as widescreen.
    values.widescreen = ui->ComboBox2->currentIndex() == 1;
    values.pictureSize = ui->Edit3->text();
    values.language = ui->Edit4->text();
    values.source = ui->Edit1->text();
    // Kept in projectFile_ so that the mkisofs end handler can delete it and projectFile() can
    // report it.
    projectFile_ = ProjectFolder(services_.programFolder) + kProjectFileName;
    WriteProjectFile(projectFile_, values);

    const ToolCommand command = DvdauthorCommand(DvdauthorPath, projectFile_);
    JvCreateProcess1->setCommand(command.program, command.arguments);
    // dvdauthor refuses a project whose video manager names no TV standard unless told one here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The TV standard is given as the text shown in ComboBox1.
    environment.insert(QStringLiteral("VIDEO_FORMAT"), values.tvStandard);
    JvCreateProcess1->setEnvironment(environment);
    // Noted before the child can make anything, kept only once it runs: a refused second
    // start leaves the running one's note alone.
    TargetBeforeRun before(target);
    JvCreateProcess1->Run();
    targetBeforeRun_ = std::move(before);
}

void TForm2::ReadBurnSettingsFile()
{
    // The current values go in as the starting values and the results are copied back.
    BurnSettings settings{BurnProgram, BurnParams};
    ReadBurnSettings(services_.programFolder + kBurnSettingsFileName, ProgramFilesFolder(), settings);
    BurnProgram = settings.program;
    BurnParams = settings.params;
}

void TForm2::JvCreateProcess1Read(const QString& text, bool)
{
    AddMemoLine(text);
}

void TForm2::RemoveWhatTheRunMade()
{
    // Without a note there is nothing to compare against, so nothing is removed.
    if (!targetBeforeRun_)
        return;
    const TargetBeforeRun::Removal removal = targetBeforeRun_->removeWhatTheRunMade();
    // Cleared right away, so a second call removes nothing.
    targetBeforeRun_.reset();
    for (const QString& path : removal.removed)
        AddMemoLine(QStringLiteral("Removed ") + path);
    for (const QString& path : removal.failed)
        AddMemoLine(QStringLiteral("Cannot remove ") + path);
}

void TForm2::JvCreateProcess1Terminate(quint32 exitCode)
{
    // Any non-zero code counts as failure; only zero goes on to MakeIso.
    if (exitCode != 0) {
        AddMemoLine(QStringLiteral("DVDAuthor return an error"));
        RemoveWhatTheRunMade();
        return;
    }
    AddMemoLine(QStringLiteral("Finish"));
    MakeIso();
}
