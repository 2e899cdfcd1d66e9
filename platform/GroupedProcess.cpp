#include "platform/GroupedProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Runs in the child between fork and exec: only async-signal-safe calls.
void prepareChild(pid_t parent)
{
    ::setpgid(0, 0);
    // The backstop for a program killed outright (SIGKILL), when nothing of it runs to end
    // the group. The signal comes when the thread that started the child ends: the runners
    // live on the user-interface thread.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have died before the line above took effect.
    if (::getppid() != parent)
        ::_exit(127);
}

} // namespace

GroupedProcess::GroupedProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment)
{
    setProcessChannelMode(QProcess::MergedChannels);
    setProcessEnvironment(environment);
    setProgram(program);
    setArguments(arguments);
    setChildProcessModifier([parent = ::getpid()] { prepareChild(parent); });
    // Nobody writes to the child: it reads an ended input rather than waiting forever (opening
    // the process read-only still gives it an open pipe).
    setStandardInputFile(QProcess::nullDevice());
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            forgetGroup();
    });
}

GroupedProcess::~GroupedProcess()
{
    // Nobody listens any more; nothing of the group outlives its process object.
    blockSignals(true);
    if (state() != QProcess::NotRunning)
        endGroup();
    forgetGroup();
}

void GroupedProcess::connectFiles(const QString& standardInput, const QString& standardOutput)
{
    if (!standardInput.isEmpty())
        setStandardInputFile(standardInput);
    if (!standardOutput.isEmpty()) {
        setProcessChannelMode(QProcess::SeparateChannels);
        setStandardOutputFile(standardOutput, QIODevice::Truncate);
        setReadChannel(QProcess::StandardError);
    }
}

void GroupedProcess::startReading()
{
    start(QIODevice::ReadOnly);
    if (state() == QProcess::NotRunning)
        return;
    groupId_ = processId();
    LiveProcessGroups::add(static_cast<pid_t>(groupId_));
    listed_ = true;
}

void GroupedProcess::forgetGroup()
{
    if (!listed_)
        return;
    listed_ = false;
    LiveProcessGroups::remove(static_cast<pid_t>(groupId_));
}

void GroupedProcess::signalGroup(int signalNumber)
{
    if (groupId_ > 0)
        ::kill(-static_cast<pid_t>(groupId_), signalNumber);
}

void GroupedProcess::endGroup(int graceMs)
{
    if (groupId_ <= 0)
        return;
    EndProcessGroups({static_cast<pid_t>(groupId_)}, graceMs);
    // The leader has ended by now or been killed: reap it.
    if (state() != QProcess::NotRunning)
        waitForFinished(graceMs);
}

quint32 GroupedProcess::reportedExitCode(int exitCode, QProcess::ExitStatus status)
{
    return status == QProcess::NormalExit ? static_cast<quint32>(exitCode) : 128u + static_cast<quint32>(exitCode);
}
