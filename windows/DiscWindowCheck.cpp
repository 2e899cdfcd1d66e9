// The disc window's check panel and "Play the disc": a disc played as a player would (the run's
// own check, or any DVD folder or image picked by "Check a disc..."), its result as a tree, and
// the disc opened in the desktop's DVD player for a last look before burning.

#include "windows/DiscWindow.h"

#include "windows/DesktopDvdPlayer.h"
#include "windows/DiscCheckTree.h"
#include "windows/Dialogs.h"
#include "platform/ProgramStarter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QString kCheckCaption = QStringLiteral("Check a disc");
// The caption of every message box that playDisc() shows.
const QString kPlayCaption = QStringLiteral("Play the disc");

// The disc a picked file stands for: a DVD folder's VIDEO_TS.IFO stands for the folder (the one
// that holds VIDEO_TS, when it is there); anything else is an image or a device itself.
QString DiscOfPick(const QString& picked)
{
    // A directory or any file not named VIDEO_TS.IFO (the name is matched case-insensitively) is
    // taken as the disc itself, e.g. "/x/disc.iso" stays "/x/disc.iso" once made absolute and
    // cleaned.
    const QFileInfo info(picked);
    if (info.isDir() || info.fileName().compare(QLatin1String("VIDEO_TS.IFO"), Qt::CaseInsensitive) != 0)
        return QDir::cleanPath(info.absoluteFilePath());
    const QDir folder = info.absoluteDir();
    // For example, "/x/DVD/VIDEO_TS/VIDEO_TS.IFO" lies in a folder named VIDEO_TS, so the disc is
    // "/x/DVD".
    if (folder.dirName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0) {
        QDir above = folder;
        // cdUp() fails only when there is nothing above, and then the IFO's own folder is used as
        // for "/x/video_ts.ifo", which gives "/x".
        if (above.cdUp())
            return QDir::cleanPath(above.absolutePath());
    }
    return QDir::cleanPath(folder.absolutePath());
}

} // namespace

void DiscWindow::checkDisc()
{
    // Only one run or check at a time. A cancelled dialog gives no value, and then nothing
    // happens.
    if (isRunning() || isChecking())
        return;
    if (const std::optional<QString> picked = services_.dialogs.openFile(this, kDiscToCheckFilter))
        checkDiscAt(DiscOfPick(*picked));
}

void DiscWindow::checkDiscAt(const QString& disc)
{
    // The guard is repeated because this is public and can be called without going through
    // checkDisc().
    if (isRunning() || isChecking())
        return;
    DiscCheckRequest request;
    request.disc = disc;
    // The checker's player is installed beside the program.
    request.programFolder = QCoreApplication::applicationDirPath();
    // A non-null check_ is what isChecking() reports. The window is the parent, so a check still
    // alive goes with the window.
    check_ = new DiscCheck(request, this);
    check_->setObjectName(QStringLiteral("discCheck"));
    // The disc is captured by value because the lambda outlives the reference parameter. std::max
    // keeps the count from going below done: done 5 and total 3 shows "5 of 5".
    connect(check_, &DiscCheck::progress, this, [this, disc](int done, int total, const QString& action) {
        checkSummaryLabel_->setText(QStringLiteral("Checking %1: %2 (%3 of %4)")
                                        .arg(QDir::toNativeSeparators(disc), action)
                                        .arg(done)
                                        .arg(std::max(done, total)));
    });
    // The report is handled through guarded(), so an error thrown while finishing is shown in the
    // error box. The by-reference capture is valid only for the duration of the signal's call.
    connect(check_, &DiscCheck::finished, this,
            [this](const DiscCheckReport& report) { guarded([&] { onCheckFinished(report); }); });

    // The previous report and the style of a failed one are cleared before the new check starts.
    checkTree_->clear();
    checkSummaryLabel_->setStyleSheet(QString());
    checkSummaryLabel_->setText(QStringLiteral("Checking %1...").arg(QDir::toNativeSeparators(disc)));
    // The tree's parent is the check panel, which is the tab page from buildCheckPanel().
    bottomTabs_->setCurrentWidget(checkTree_->parentWidget());
    statusBar()->showMessage(QStringLiteral("Checking %1").arg(QDir::toNativeSeparators(disc)));
    // Called after check_ is set, so it already sees isChecking() as true.
    updateTitleActions();
    // Started last, once the signals are connected and the panel is ready for the first progress.
    check_->start();
}

void DiscWindow::stopCheck()
{
    // Nothing to do when no check is running.
    if (!check_)
        return;
    check_->stop();
    check_->deleteLater();
    // check_ is cleared at once so isChecking() is false for the updates below, while the object
    // itself is deleted later.
    check_ = nullptr;
    checkSummaryLabel_->setText(QStringLiteral("The check was stopped."));
    statusBar()->clearMessage();
    updateTitleActions();
}

void DiscWindow::onCheckFinished(const DiscCheckReport& report)
{
    if (check_) {
        // Disconnected first, so nothing more from this check reaches the window once it has been
        // handed over for deletion.
        check_->disconnect(this);
        check_->deleteLater();
        check_ = nullptr;
    }
    statusBar()->clearMessage();
    updateTitleActions();
    // The report is shown after the check state is cleared, so the update from setPlayableDisc()
    // sees the window idle.
    showCheckReport(report);
}

void DiscWindow::showCheckReport(const DiscCheckReport& report)
{
    checkTree_->showReport(report);
    const QString summary = CheckSummary(report);
    checkSummaryLabel_->setText(summary);
    // Text is tinted only when the check did not pass; a passed check clears any earlier style.
    checkSummaryLabel_->setStyleSheet(report.passed() ? QString() : QStringLiteral("color: #b01e1e;"));
    bottomTabs_->setCurrentWidget(checkTree_->parentWidget());
    addLogLine(QStringLiteral("Check of %1: %2").arg(QDir::toNativeSeparators(report.navigation.disc), summary));
    for (const QString& fault : report.faults)
        addLogLine(QStringLiteral("  - %1").arg(fault));
    // A disc with faults is worth a look too: playing it shows what the check found.
    if (report.readable())
        setPlayableDisc(report.navigation.disc);
}

void DiscWindow::playDisc()
{
    // A copy is taken because setPlayableDisc() below can clear the member.
    const QString disc = playableDisc_;
    // Nothing while a run is going; updateCheckActions() disables the controls in the same case.
    if (disc.isEmpty() || isRunning())
        return;
    // The disc may have been deleted since it was made or checked; clearing it also disables Play.
    if (!QFileInfo::exists(disc)) {
        services_.dialogs.showMessage(this, kPlayCaption,
                                      QStringLiteral("%1 is gone: there is no disc to play.")
                                          .arg(QDir::toNativeSeparators(disc)),
                                      Dialogs::Icon::Warning);
        setPlayableDisc(QString());
        return;
    }
    const std::optional<DvdPlayerCommand> player = FindDvdPlayer(disc);
    if (!player) {
        // Without a player, the same text goes to both the log and a warning box.
        const QString text = NoDvdPlayerText(disc);
        addLogLine(text);
        services_.dialogs.showMessage(this, kPlayCaption, text, Dialogs::Icon::Warning);
        return;
    }
    // The player starts in the folder that holds the disc: "/x/DVD" starts it in "/x".
    const StartResult started =
        services_.starter.start(player->program, player->arguments, QFileInfo(disc).absolutePath());
    if (!started.started) {
        const QString text = QStringLiteral("The DVD player %1 could not be started: %2")
                                 .arg(QDir::toNativeSeparators(player->program), started.failure);
        addLogLine(text);
        services_.dialogs.showMessage(this, kPlayCaption, text, Dialogs::Icon::Warning);
        return;
    }
    // Success is only logged and shown in the status bar, with no box.
    const QString text = QStringLiteral("Playing %1 in %2")
                             .arg(QDir::toNativeSeparators(disc), QFileInfo(player->program).fileName());
    addLogLine(text);
    statusBar()->showMessage(text);
}

void DiscWindow::setPlayableDisc(const QString& disc)
{
    // Every change of the playable disc refreshes the check and play controls.
    playableDisc_ = disc;
    updateCheckActions();
}

void DiscWindow::updateCheckActions()
{
    // A check can start only when nothing else runs; Stop is enabled only while one does.
    const bool idle = !isRunning() && !isChecking();
    checkDiscAction_->setEnabled(idle);
    stopCheckButton_->setEnabled(isChecking());
    // Playing is allowed during a check but not during a run.
    const bool playable = !isRunning() && !playableDisc_.isEmpty();
    playDiscAction_->setEnabled(playable);
    playDiscButton_->setEnabled(playable);
    // When enabled, the tooltip adds the disc's native path after the action's own tooltip.
    playDiscButton_->setToolTip(playable ? QStringLiteral("%1: %2").arg(playDiscAction_->toolTip(),
                                                                         QDir::toNativeSeparators(playableDisc_))
                                         : playDiscAction_->toolTip());
}
