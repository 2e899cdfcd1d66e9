/*
 * Only one Run exists at a time. It holds the QProcess, a LineSplitter that emits NewLine, and the
 * child's group id once it has started. Execute ends any previous run and reports StillActive
 * before creating the new one. Both finished and FailedToStart go through finishRun, which ignores
 * runs that are no longer current and deletes the run on a zero-delay timer.
 */
#include "platform/DosCommand.h"

#include "platform/Dialogs.h"

#include <QTimer>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

struct DosCommand::Run {
    // The splitter hands each line straight to the owner's NewLine signal.
    explicit Run(DosCommand* owner)
        : splitter([owner](const QString& line, LineSplitter::Kind kind) { emit owner->NewLine(line, kind); })
    {
    }

    // A negative pid makes kill reach the whole group; while groupId is still 0 (before started),
    // nothing is sent.
    void signalGroup(int signalNumber)
    {
        if (groupId > 0)
            ::kill(-static_cast<pid_t>(groupId), signalNumber);
    }

    // Ends the child and everything it started, and waits for it to be gone.
    void end()
    {
        // The group is killed, then the leader itself; the wait of up to three seconds lets it be
        // reaped.
        signalGroup(SIGKILL);
        process.kill();
        process.waitForFinished(3000);
    }

    QProcess process;
    LineSplitter splitter;
    qint64 groupId = 0;
};

DosCommand::DosCommand(Dialogs& dialogs, QWidget* owner, QObject* parent)
    : QObject(parent), dialogs_(dialogs), owner_(owner)
{
}

DosCommand::~DosCommand()
{
    Stop();
}

void DosCommand::setCommand(const QString& program, const QStringList& arguments)
{
    program_ = program;
    arguments_ = arguments;
}

bool DosCommand::isRunning() const
{
    return run_ && run_->process.state() != QProcess::NotRunning;
}

void DosCommand::Execute()
{
    if (run_) {
        // Stop disconnects the old run, so its only reported end is the StillActive emitted below.
        Stop();
        emit Terminated(StillActive);
    }

    run_ = std::make_unique<Run>(this);
    Run* run = run_.get();
    QProcess& process = run->process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment_);
    process.setProgram(program_);
    process.setArguments(arguments_);
    // A group of its own, so that Break and clean-up reach the encoder and its helpers only.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    // After setpgid(0, 0) the child's pid is also its group's id.
    connect(&process, &QProcess::started, this, [run] { run->groupId = run->process.processId(); });
    connect(&process, &QProcess::readyRead, this, [run] { run->splitter.feed(run->process.readAll()); });
    connect(&process, &QProcess::finished, this, [this, run](int exitCode, QProcess::ExitStatus status) {
        run->splitter.feed(run->process.readAll());
        run->splitter.finish();
        // A child ended by a signal reports what a shell would: 128 plus the signal.
        const quint32 code = status == QProcess::NormalExit ? static_cast<quint32>(exitCode)
                                                            : 128u + static_cast<quint32>(exitCode);
        finishRun(run, code);
    });
    connect(&process, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        // Other errors are left alone; a child that fails to start gets no finished, so its end is
        // reported here.
        if (error != QProcess::FailedToStart)
            return;
        dialogs_.showError(owner_, QStringLiteral("A required Program doesn't exist."));
        finishRun(run, NotStarted);
    });

    process.start(QIODevice::ReadOnly);
}

void DosCommand::finishRun(Run* run, quint32 exitCode)
{
    if (run_.get() != run)
        return;
    // This runs inside a signal of the run's own process, so the run is deleted afterwards.
    run_.release();
    run->process.disconnect(this);
    QTimer::singleShot(0, [run] { delete run; });
    emit Terminated(exitCode);
}

void DosCommand::Interrupt()
{
    if (run_)
        run_->signalGroup(SIGINT);
}

void DosCommand::Stop()
{
    if (!run_)
        return;
    // Taking ownership locally deletes the run when Stop returns, after end() has waited for it.
    const std::unique_ptr<Run> run = std::move(run_);
    run->process.disconnect(this);
    run->end();
}

bool DosCommand::waitForEnd(int milliseconds)
{
    // With no run there is nothing to wait for, so the result is true at once.
    if (!run_)
        return true;
    return run_->process.waitForFinished(milliseconds);
}
