/*
 * Opens and saves the disc window's project. Opening asks first whether unsaved changes may be
 * dropped, then reads the file and probes every listed source again; only after that does it
 * replace the model's titles and the settings panel. Saving writes project() to projectFile_, and
 * goes to Save As when no file is known yet. Save As proposes a name and refuses any target that
 * is not a project. It asks before replacing a project the window does not already hold, and puts
 * back the old projectFile_ if the write fails. Each successful open or save ends in setClean(),
 * so change tracking starts again from that file.
 */
#include "windows/DiscWindow.h"

#include "conversion/HeldNames.h"
#include "conversion/SameFile.h"
#include "disc/DiscProjectFile.h"
#include "windows/DiscTitleModel.h"
#include "windows/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace {

const QString kProjectCaption = QStringLiteral("Disc project");

} // namespace

void DiscWindow::openProject()
{
    // Nothing is opened while a run is working on the current titles, or when the user keeps the
    // unsaved changes.
    if (isRunning() || !askToDropChanges())
        return;
    if (const std::optional<QString> file = services_.dialogs.openFile(this, kDiscProjectFilter)) {
        // A name the file system holds in bytes that are not UTF-8 is found by what it reads as.
        const QString reached = ReachableName(*file);
        // An empty answer from ReachableName means the picked name is used as it stands.
        openProjectFile(reached.isEmpty() ? *file : reached);
    }
}

bool DiscWindow::openProjectFile(const QString& file)
{
    if (isRunning())
        return false;
    // A read without a project carries the message to show, and nothing in the window changes.
    const DiscProjectRead read = ReadDiscProject(file);
    if (!read.project) {
        services_.dialogs.showMessage(this, kProjectCaption, read.error, Dialogs::Icon::Error);
        return false;
    }
    // The facts are read again: a project never describes a source as it once was.
    QString why;
    // A single source that can no longer be read refuses the whole project, so the window keeps
    // its current titles rather than taking a partial list.
    const std::optional<QList<DiscTitle>> titles = probeTitles(read.project->titles, &why);
    if (!titles) {
        services_.dialogs.showMessage(
            this, kProjectCaption,
            QStringLiteral("Cannot open the disc project \"%1\": %2").arg(QDir::toNativeSeparators(file), why),
            Dialogs::Icon::Error);
        return false;
    }
    // showing_ is true only while the model takes the loaded titles.
    showing_ = true;
    model_->setTitles(*titles);
    showing_ = false;
    showSettings(read.project->settings);
    // The absolute path is kept so that later saves, and the same-file test in saveProjectAs, do
    // not depend on the current folder.
    projectFile_ = QFileInfo(file).absoluteFilePath();
    setClean();
    refreshPlan();
    updateTitleActions();
    statusBar()->showMessage(QStringLiteral("Opened %1").arg(QDir::toNativeSeparators(projectFile_)), 5000);
    return true;
}

bool DiscWindow::saveProject()
{
    // A window that has never opened or saved a project has no file yet, so a name is asked for.
    if (projectFile_.isEmpty())
        return saveProjectAs();
    const QString error = SaveDiscProject(projectFile_, project());
    if (!error.isEmpty()) {
        services_.dialogs.showMessage(this, kProjectCaption, error, Dialogs::Icon::Error);
        return false;
    }
    // Only a file that was written clears the changes; a failed write leaves the window dirty.
    setClean();
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(projectFile_)), 5000);
    return true;
}

bool DiscWindow::saveProjectAs()
{
    QString proposed = projectFile_;
    if (proposed.isEmpty()) {
        const DiscProject current = project();
        const QString folder = current.titles.isEmpty() ? QDir::homePath()
                                                        : QFileInfo(current.titles.first().source).absolutePath();
        const QString name = current.settings.name.isEmpty() ? QStringLiteral("disc") : current.settings.name;
        // With no project file yet, the name comes from the first title's folder and the disc
        // name; for example, source /v/a.mkv with an empty name gives /v/disc plus the project
        // suffix.
        proposed = folder + QLatin1Char('/') + name + QLatin1Char('.') + kDiscProjectSuffix;
    }
    std::optional<QString> file = services_.dialogs.saveFile(this, kDiscProjectFilter, proposed);
    if (!file)
        return false;
    // A name typed without a suffix gets the project suffix, so both the check below and a later
    // open see a project file.
    if (QFileInfo(*file).suffix().isEmpty())
        *file += QLatin1Char('.') + kDiscProjectSuffix;
    // Only a project is ever replaced, and only one the window did not open or save itself
    // after a question.
    const DiscProjectTarget target = CheckDiscProjectTarget(*file);
    if (target.kind == DiscProjectTarget::Kind::Other) {
        services_.dialogs.showMessage(this, kProjectCaption, target.refusal, Dialogs::Icon::Error);
        return false;
    }
    // Saving over the file this window already holds asks no question.
    const bool own = !projectFile_.isEmpty() && IsSameFile(projectFile_, *file);
    if (target.kind == DiscProjectTarget::Kind::Project && !own
        && !services_.dialogs.askYesNo(this, kProjectCaption, target.question, Dialogs::Icon::Warning))
        return false;
    const QString previous = projectFile_;
    projectFile_ = QFileInfo(*file).absoluteFilePath();
    // projectFile_ is set first because saveProject() writes there; on failure the previous path
    // comes back and the window title is refreshed from it.
    if (!saveProject()) {
        projectFile_ = previous;
        updateWindowTitle();
        return false;
    }
    return true;
}
