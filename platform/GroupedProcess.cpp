#include "platform/GroupedProcess.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

GroupedProcess::GroupedProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment)
{
    setProcessChannelMode(QProcess::MergedChannels);
    setProcessEnvironment(environment);
    setProgram(program);
    setArguments(arguments);
    setChildProcessModifier([] { ::setpgid(0, 0); });
    // The id is kept: once the child has ended, processId() no longer tells it.
    connect(this, &QProcess::started, this, [this] { groupId_ = processId(); });
}

void GroupedProcess::startReading()
{
    // Nobody writes to the child: it reads an ended input rather than waiting forever.
    start(QIODevice::ReadOnly);
}

void GroupedProcess::signalGroup(int signalNumber)
{
    if (groupId_ > 0)
        ::kill(-static_cast<pid_t>(groupId_), signalNumber);
}

void GroupedProcess::endGroup(int graceMs)
{
    if (state() == QProcess::NotRunning) {
        signalGroup(SIGKILL);
        return;
    }
    signalGroup(SIGTERM);
    if (!waitForFinished(graceMs)) {
        signalGroup(SIGKILL);
        kill();
        waitForFinished(graceMs);
    }
}

quint32 GroupedProcess::reportedExitCode(int exitCode, QProcess::ExitStatus status)
{
    return status == QProcess::NormalExit ? static_cast<quint32>(exitCode) : 128u + static_cast<quint32>(exitCode);
}
