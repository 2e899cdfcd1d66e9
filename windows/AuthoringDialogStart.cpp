/*
 * First stage of authoring: startAuthoring checks the target and the VOB, writes the project file
 * and starts dvdauthor through dvdauthorRunner_, whose output lines land in the memo. On a zero
 * exit code onDvdauthorEnded hands over to makeIso. On a nonzero one it removes what the run
 * added, using the TargetBeforeRun noted at start; that note is shared by the two and is cleared
 * once used.
 */
#include "windows/AuthoringDialog.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringPaths.h"
#include "authoring/AuthoringSteps.h"
#include "authoring/ProjectFile.h"
#include "authoring/TargetBeforeRun.h"
#include "authoring/VobCheck.h"
#include "platform/ConsoleRunner.h"
#include "windows/ChoiceIndexes.h"
#include "windows/Dialogs.h"
#include "ui_AuthoringDialog.h"

void AuthoringDialog::startAuthoring()
{
    const QString target = ui->targetEdit->text();
    // A target that already holds a DVD folder stops the start before anything is written or run.
    if (HoldsDvdFolder(target)) {
        services_.dialogs.showMessage(this, QString(), kTargetNotEmptyMessage, Dialogs::Icon::None);
        return;
    }
    const VobFacts vob = ReadVobFacts(ui->vobEdit->text());
    if (!acceptVob(vob))
        return;
    if (ui->burnIsoCheck->isChecked())
        readBurnSettingsFile();

    const ProjectValues values =
        TitleProject(ui->vobEdit->text(), target, ui->tvStandardCombo->currentText(), ui->aspectCombo->currentText(),
                     ui->pictureSizeEdit->text(), ui->languageEdit->text(), vob.playTimeMilliseconds());
    // Each start overwrites projectFile_, so projectFile() reports the latest run's file.
    projectFile_ = ProjectFolder(services_.programFolder) + kProjectFileName;
    WriteProjectFile(projectFile_, values);

    const ToolCommand command = DvdauthorCommand(dvdauthorPath, projectFile_);
    dvdauthorRunner_->setCommand(command.program, command.arguments);
    // The environment follows the TV standard held in the project values.
    dvdauthorRunner_->setEnvironment(DvdauthorEnvironment(values.tvStandard));
    // Noted before the child can make anything, kept only once it runs: a refused second
    // start leaves the running one's note alone.
    TargetBeforeRun before(target);
    dvdauthorRunner_->start();
    targetBeforeRun_ = std::move(before);
}

bool AuthoringDialog::acceptVob(const VobFacts& vob)
{
    // The combo's index becomes the TV standard the VOB is checked against; with no failures the
    // start goes on without asking.
    const QStringList failures = VobCheckFailures(vob, ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex()));
    if (failures.isEmpty())
        return true;
    for (const QString& failure : failures)
        addMemoLine(failure);
    return services_.dialogs.askYesNo(this, QString(), kVobRulesQuestion, Dialogs::Icon::Warning);
}

void AuthoringDialog::readBurnSettingsFile()
{
    // The current values go in through settings and are copied back, so anything ReadBurnSettings
    // leaves untouched keeps its value.
    BurnSettings settings{burnProgram, burnParams};
    ReadBurnSettings(services_.programFolder + kBurnSettingsFileName, ProgramFilesFolder(), settings);
    burnProgram = settings.program;
    burnParams = settings.params;
}

void AuthoringDialog::onDvdauthorOutput(const QString& text, bool)
{
    addMemoLine(text);
}

void AuthoringDialog::removeWhatTheRunMade()
{
    if (!targetBeforeRun_)
        return;
    const TargetBeforeRun::Removal removal = targetBeforeRun_->removeWhatTheRunMade();
    // Reset before reporting, so a later call without a new start does nothing.
    targetBeforeRun_.reset();
    for (const QString& path : removal.removed)
        addMemoLine(QStringLiteral("Removed ") + path);
    for (const QString& path : removal.failed)
        addMemoLine(QStringLiteral("Cannot remove ") + path);
}

void AuthoringDialog::onDvdauthorEnded(quint32 exitCode)
{
    if (exitCode != 0) {
        addMemoLine(QStringLiteral("DVDAuthor return an error"));
        removeWhatTheRunMade();
        return;
    }
    addMemoLine(QStringLiteral("Finish"));
    makeIso();
}
