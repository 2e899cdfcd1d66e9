/*
 * Starts, follows and ends one disc-making run. makeDisc plans the project, checks the target and
 * asks every question the plan raises. It then creates a DiscRun whose signals feed the log pane,
 * the per-title progress in the model, the disc progress bar and the status bar. run_ holds the
 * live run: makeDisc sets it, breakRun stops it and onRunFinished releases it. While it runs,
 * setRunning(true) keeps titles and settings from being edited. On success onRunFinished reports
 * what was made and, if burning was asked for and an .iso was made, starts the burner with the
 * settings read at start.
 */
#include "windows/DiscWindow.h"

#include "authoring/AuthoringSteps.h"
#include "authoring/BurnSettings.h"
#include "disc/DiscFolders.h"
#include "disc/DiscWords.h"
#include "windows/DiscFillBar.h"
#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/Dialogs.h"
#include "menu/DrawnDiscMenus.h"
#include "menu/DrawnSubtitles.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>

namespace {

const QString kRunCaption = QStringLiteral("Make disc");

} // namespace

void DiscWindow::makeDisc()
{
    if (isRunning())
        return;
    const DiscProject current = project();
    const DiscPlan plan = PlanDisc(current);
    if (plan.refused()) {
        services_.dialogs.showMessage(this, kRunCaption, plan.refusal, Dialogs::Icon::Warning);
        return;
    }
    // A blank target is passed on as an empty string; any other target is trimmed and cleaned, so
    // "/x/DVD/" becomes "/x/DVD".
    const QString target =
        targetEdit_->text().trimmed().isEmpty() ? QString() : QDir::cleanPath(targetEdit_->text().trimmed());
    const bool burn = burnCheck_->isChecked();
    // Burning needs an image, so a checked burn box makes an ISO even when the ISO box is clear.
    const bool makeIso = makeIsoCheck_->isChecked() || burn;
    const DiscTargetCheck targetCheck = CheckDiscTarget(target, makeIso);
    if (!targetCheck.refusal.isEmpty()) {
        services_.dialogs.showMessage(this, kRunCaption, targetCheck.refusal, Dialogs::Icon::Warning);
        return;
    }
    // The command line asks the same questions, which --yes answers there.
    const DiscPlanWords words = DescribeDiscPlan(current, plan, targetCheck);
    // Any No ends the start before anything is cleared or created.
    for (const QString& question : words.questions) {
        if (!services_.dialogs.askYesNo(this, kRunCaption, question, Dialogs::Icon::Warning))
            return;
    }
    if (burn) {
        // The burn settings start from defaults each time, so nothing read for an earlier run
        // stays in them.
        burner_ = BurnSettings{};
        ReadBurnSettings(services_.programFolder + kBurnSettingsFileName, ProgramFilesFolder(), burner_);
    }

    DiscRunOptions options;
    options.target = target;
    options.makeIso = makeIso;
    options.replaceImage = words.replacesImage;
    options.programFolder = services_.programFolder;
    options.menuMaker = std::make_shared<DrawnDiscMenus>();
    options.subtitleDrawer = std::make_shared<DrawnSubtitles>();

    model_->clearProgress();
    discProgressBar_->setValue(0);
    timeLeftLabel_->clear();
    resultLabel_->clear();
    // A blank line separates this run from an earlier log; an empty pane gets none.
    if (!logPane_->document()->isEmpty())
        addLogLine(QString());
    addLogLine(QStringLiteral("== %1: %2 titles into %3 ==")
                   .arg(kRunCaption)
                   .arg(current.titles.size())
                   .arg(QDir::toNativeSeparators(target)));
    for (const QString& line : words.lines)
        addLogLine(line);

    // The window is the run's parent, and onRunFinished hands the run to deleteLater.
    run_ = new DiscRun(current, plan, options, this);
    run_->setObjectName(QStringLiteral("discRun"));
    connect(run_, &DiscRun::note, this, [this](const QString& text) { addLogLine(text); });
    connect(run_, &DiscRun::toolLine, this, [this](const QString& line) { addLogLine(line); });
    connect(run_, &DiscRun::stepStarted, this, [this](DiscRun::Step step) {
        statusBar()->showMessage(DiscStepText(step));
        addLogLine(QStringLiteral("-- %1 --").arg(DiscStepText(step)));
    });
    connect(run_, &DiscRun::titleProgress, this,
            [this](int title, int percent) { model_->setProgress(title, std::clamp(percent, 0, 100)); });
    connect(run_, &DiscRun::titleReused, this,
            [this](int title) { model_->setProgress(title, 100, QStringLiteral("reused")); });
    connect(run_, &DiscRun::titleDone, this, [this](int title, qint64 bytes) {
        model_->setProgress(title, 100, QStringLiteral("done, %1").arg(SizeText(bytes)));
    });
    connect(run_, &DiscRun::discProgress, this, [this](int percent, std::optional<qint64> remainingMs) {
        discProgressBar_->setValue(std::clamp(percent, 0, 100));
        // With no estimate the time-left label is emptied rather than keeping an old value.
        timeLeftLabel_->setText(remainingMs ? TimeLeftText(*remainingMs) : QString());
    });
    connect(run_, &DiscRun::checked, this,
            [this](const DiscCheckReport& report) { guarded([&] { showCheckReport(report); }); });
    // Ahead of onRunFinished(), which lets go of the run: what was made can be played, done or not.
    connect(run_, &DiscRun::finished, this, [this](const DiscRun::Result& result) {
        // A stopped run offers nothing to play; a failed run still does if it names what it made.
        if (!result.stopped && !result.made.isEmpty())
            setPlayableDisc(result.made);
    });
    connect(run_, &DiscRun::finished, this,
            [this](const DiscRun::Result& result) { guarded([&] { onRunFinished(result); }); });
    // Editing is closed before the run starts working.
    setRunning(true);
    run_->start();
}

void DiscWindow::breakRun()
{
    if (!run_)
        return;
    addLogLine(QStringLiteral("Stopping..."));
    // Both break controls are disabled at once so the run is asked to stop only once; the end
    // still arrives through finished and onRunFinished.
    breakAction_->setEnabled(false);
    breakButton_->setEnabled(false);
    run_->stop();
}

void DiscWindow::setRunning(bool running)
{
    // One flag drives the model, the settings panel and row dragging; updateTitleActions is called
    // after the widgets change.
    model_->setEditable(!running);
    settingsPanel_->setEnabled(!running);
    titleList_->setDragEnabled(!running);
    updateTitleActions();
}

void DiscWindow::onRunFinished(const DiscRun::Result& result)
{
    if (run_) {
        // The run is disconnected before deleteLater, so none of its later signals reaches this
        // window.
        run_->disconnect(this);
        run_->deleteLater();
        run_ = nullptr;
    }
    setRunning(false);
    timeLeftLabel_->clear();
    statusBar()->clearMessage();

    // A stop keeps the finished titles, so it is reported plainly and shown as no error.
    if (result.stopped) {
        const QString text = QStringLiteral("Stopped. The titles finished so far are kept: making the disc again "
                                            "goes on where it stopped.");
        resultLabel_->setText(text);
        addLogLine(text);
        return;
    }
    if (!result.succeeded) {
        resultLabel_->setText(QStringLiteral("The disc could not be made: %1").arg(result.error));
        addLogLine(result.error);
        services_.dialogs.showMessage(this, kRunCaption, result.error, Dialogs::Icon::Error);
        return;
    }
    discProgressBar_->setValue(100);
    const QString made = QStringLiteral("Made %1 (%2)").arg(QDir::toNativeSeparators(result.made),
                                                          SizeText(result.imageBytes));
    resultLabel_->setText(made);
    addLogLine(made);
    statusBar()->showMessage(made);
    // A result that does not end in .iso starts no burner, even with the burn box checked.
    if (burnCheck_->isChecked() && result.made.endsWith(QLatin1String(".iso"))) {
        const QString failure = StartBurner(services_.starter, burner_, result.made);
        if (!failure.isEmpty()) {
            addLogLine(failure);
            services_.dialogs.showMessage(this, kRunCaption, failure, Dialogs::Icon::Warning);
        }
    }
}

void DiscWindow::addLogLine(const QString& line)
{
    // A reader scrolled back to an earlier line keeps reading it.
    QScrollBar* scroll = logPane_->verticalScrollBar();
    // The check is made before appending, because appending raises the maximum.
    const bool atEnd = scroll->value() == scroll->maximum();
    logPane_->appendPlainText(line);
    if (atEnd)
        scroll->setValue(scroll->maximum());
}
