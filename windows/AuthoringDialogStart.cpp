#include "windows/AuthoringDialog.h"

#include "windows/ChoiceIndexes.h"
#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringPaths.h"
#include "authoring/ChapterMarks.h"
#include "authoring/ProjectFile.h"
#include "authoring/TargetBeforeRun.h"
#include "authoring/VobCheck.h"
#include "platform/ConsoleRunner.h"
#include "windows/Dialogs.h"
#include "ui_AuthoringDialog.h"

#include <QFileInfo>
#include <QProcessEnvironment>

void AuthoringDialog::startAuthoring()
{
    const QString target = ui->targetEdit->text();
    if (QFileInfo(target + QStringLiteral("/VIDEO_TS")).isDir()) {
        services_.dialogs.showMessage(this, QString(), QStringLiteral("Sorry this folder is not empty"),
                                      Dialogs::Icon::None);
        return;
    }
    const VobFacts vob = ReadVobFacts(ui->vobEdit->text());
    if (!acceptVob(vob))
        return;
    if (ui->burnIsoCheck->isChecked())
        readBurnSettingsFile();

    ProjectValues values;
    values.target = target;
    values.tvStandard = ui->tvStandardCombo->currentText();
    values.aspect = ui->aspectCombo->currentText();
    values.widescreen = ChoiceAt<DvdAspect>(ui->aspectCombo->currentIndex()) == DvdAspect::Wide16x9;
    values.pictureSize = ui->pictureSizeEdit->text();
    values.language = ui->languageEdit->text();
    values.source = ui->vobEdit->text();
    values.chapters = ChapterMarks(vob.playTimeMilliseconds());
    projectFile_ = ProjectFolder(services_.programFolder) + kProjectFileName;
    WriteProjectFile(projectFile_, values);

    const ToolCommand command = DvdauthorCommand(dvdauthorPath, projectFile_);
    dvdauthorRunner_->setCommand(command.program, command.arguments);
    // dvdauthor refuses a project whose video manager names no TV standard unless told one here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), values.tvStandard);
    dvdauthorRunner_->setEnvironment(environment);
    // Noted before the child can make anything, kept only once it runs: a refused second
    // start leaves the running one's note alone.
    TargetBeforeRun before(target);
    dvdauthorRunner_->start();
    targetBeforeRun_ = std::move(before);
}

bool AuthoringDialog::acceptVob(const VobFacts& vob)
{
    const QStringList failures = VobCheckFailures(vob, ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex()));
    if (failures.isEmpty())
        return true;
    for (const QString& failure : failures)
        addMemoLine(failure);
    return services_.dialogs.askYesNo(
        this, QString(),
        QStringLiteral("The VOB does not keep DVD-Video's rules named in the log: players may refuse the disc "
                       "or show it wrongly. Author it anyway?"),
        Dialogs::Icon::Warning);
}

void AuthoringDialog::readBurnSettingsFile()
{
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
