/*
 * Plays a disc in the player program as a child process, reads its JSON lines, and starts it again
 * past any action that kills it or outlasts its timer. start checks the disc and the program;
 * runPlayer launches the child with the landings learned so far. onOutput restarts the action
 * timer on each "doing" line and keeps the "navigation" object. onPlayerEnded either finishes with
 * that navigation, fails, or records the current action as a Hang or Aborted landing and runs
 * again; finish adds the faults from DiscFaults and emits finished.
 */
#include "check/DiscCheck.h"

#include "check/DiscFaults.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

namespace {

// Each run gets past one action that ends the player; a disc with more such than this is
// reported as unreadable rather than played for ever.
constexpr int kMostRuns = 12;

} // namespace

QJsonObject DiscCheckJson(const DiscCheckReport& report)
{
    // Starts from NavigationJson's object and adds the fault sentences as an array under "faults".
    QJsonObject json = NavigationJson(report.navigation);
    QJsonArray faults;
    for (const QString& fault : report.faults)
        faults.append(fault);
    json.insert("faults", faults);
    return json;
}

DiscCheck::DiscCheck(DiscCheckRequest request, QObject* parent) : QObject(parent), request_(std::move(request)) {}

DiscCheck::~DiscCheck()
{
    // Stopping here kills a child still running when the check is destroyed.
    stop();
}

void DiscCheck::start()
{
    running_ = true;
    // These failures come out through finished, with the error in the navigation, like any other
    // end.
    if (request_.disc.isEmpty() || !QFileInfo::exists(request_.disc)) {
        fail(QStringLiteral("%1: no such file or folder").arg(request_.disc));
        return;
    }
    const QString program = QDir(request_.programFolder).filePath(QLatin1String(kDiscPlayerProgram));
    if (!QFileInfo(program).isExecutable()) {
        fail(QStringLiteral("The disc cannot be played: %1 is missing").arg(program));
        return;
    }
    runPlayer();
}

void DiscCheck::stop()
{
    running_ = false;
    if (actionTimer_)
        actionTimer_->stop();
    if (player_) {
        // Disconnected first, so that the killed child's finished signal never reaches
        // onPlayerEnded.
        player_->disconnect(this);
        player_->kill();
        // Waits at most 5 s for the child to die; the object itself is deleted later through the
        // event loop.
        player_->waitForFinished(5000);
        player_->deleteLater();
        player_ = nullptr;
    }
}

void DiscCheck::runPlayer()
{
    // runs_ counts launches; onPlayerEnded gives up once it reaches kMostRuns.
    ++runs_;
    pending_.clear();
    action_.clear();
    timedOut_ = false;
    // The timer is made once and reused for every launch.
    if (!actionTimer_) {
        actionTimer_ = new QTimer(this);
        actionTimer_->setSingleShot(true);
        actionTimer_->setInterval(request_.secondsPerAction * 1000);
        connect(actionTimer_, &QTimer::timeout, this, &DiscCheck::onActionTimedOut);
    }
    player_ = new QProcess(this);
    connect(player_, &QProcess::readyReadStandardOutput, this, &DiscCheck::onOutput);
    connect(player_, &QProcess::finished, this, &DiscCheck::onPlayerEnded);
    connect(player_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onPlayerEnded();
    });
    QStringList arguments{QStringLiteral("--blocks"), QString::number(request_.blocksPerAction)};
    // Actions already seen are passed as one compact JSON argument mapping each action to its
    // landing, so the next child can get past them.
    if (!known_.isEmpty())
        arguments << QStringLiteral("--known") << QString::fromUtf8(QJsonDocument(known_).toJson(QJsonDocument::Compact));
    arguments << QStringLiteral("--") << request_.disc;
    // Started before the child, so the start-up until the first action is timed too.
    actionTimer_->start();
    player_->start(QDir(request_.programFolder).filePath(QLatin1String(kDiscPlayerProgram)), arguments,
                   QIODevice::ReadOnly);
}

void DiscCheck::onOutput()
{
    pending_ += player_->readAllStandardOutput();
    qsizetype end = 0;
    // Only complete lines are parsed, and the rest waits in pending_ for more output; a line that
    // is not a JSON object gives an empty object and is ignored.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QJsonObject line = QJsonDocument::fromJson(pending_.left(end)).object();
        pending_.remove(0, end + 1);
        if (line.contains("doing")) {
            action_ = line["doing"].toString();
            // Each new action restarts the timer, so secondsPerAction limits one action, not the
            // whole run.
            actionTimer_->start();
            emit progress(line["done"].toInt(), line["total"].toInt(), action_);
        } else if (line.contains("navigation")) {
            navigation_ = NavigationFromJson(line["navigation"].toObject());
        }
    }
}

void DiscCheck::onActionTimedOut()
{
    if (!player_)
        return;
    // Tells onPlayerEnded that this kill means a hang.
    timedOut_ = true;
    player_->kill();
}

void DiscCheck::onPlayerEnded()
{
    // player_ is cleared on the first call, so a second report of the same end does nothing.
    if (!player_ || !running_)
        return;
    actionTimer_->stop();
    // Reads any output left over, which may hold the final navigation line.
    onOutput();
    const QStringList errorLines =
        QString::fromLocal8Bit(player_->readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool crashed = player_->exitStatus() != QProcess::NormalExit || player_->exitCode() != 0;
    const bool started = player_->error() != QProcess::FailedToStart;
    player_->deleteLater();
    player_ = nullptr;
    if (navigation_ && !crashed) {
        finish(*navigation_);
        return;
    }
    if (!started) {
        fail(QStringLiteral("The disc cannot be played: %1 does not start").arg(QLatin1String(kDiscPlayerProgram)));
        return;
    }
    // A child that dies before naming any action cannot be got past, and neither can the run after
    // kMostRuns launches; the last standard-error line goes into the message.
    if (action_.isEmpty() || runs_ >= kMostRuns) {
        fail(QStringLiteral("%1 cannot be played: the player fails on it (%2)")
                 .arg(request_.disc, errorLines.isEmpty() ? QStringLiteral("no message") : errorLines.constLast()));
        return;
    }
    Landing landing;
    if (timedOut_) {
        landing.kind = LandingKind::Hang;
        landing.detail = QStringLiteral("the player did not come back within %1 s").arg(request_.secondsPerAction);
    } else {
        landing.kind = LandingKind::Aborted;
        landing.detail = errorLines.isEmpty() ? QStringLiteral("libdvdnav ended its process") : errorLines.constLast();
    }
    // Keyed by the action's text, so the next launch learns where this action leads.
    known_.insert(action_, LandingJson(landing));
    // Cleared so that a navigation from a run that crashed is not taken as the result of the next
    // one.
    navigation_.reset();
    runPlayer();
}

void DiscCheck::fail(const QString& error)
{
    DiscNavigation navigation;
    navigation.disc = request_.disc;
    navigation.error = error;
    finish(navigation);
}

void DiscCheck::finish(DiscNavigation navigation)
{
    running_ = false;
    DiscCheckReport report;
    report.navigation = std::move(navigation);
    report.faults = DiscFaults(report.navigation, request_.plan);
    emit finished(report);
}

DiscCheckReport CheckDisc(const DiscCheckRequest& request)
{
    DiscCheck check(request);
    DiscCheckReport report;
    QEventLoop loop;
    // The report is copied out and the local loop quits, so CheckDisc returns once the check has
    // finished.
    QObject::connect(&check, &DiscCheck::finished, &loop, [&](const DiscCheckReport& finished) {
        report = finished;
        loop.quit();
    });
    // Started inside the loop, so that an end reported at once is not lost.
    QTimer::singleShot(0, &check, [&check] { check.start(); });
    loop.exec();
    return report;
}
