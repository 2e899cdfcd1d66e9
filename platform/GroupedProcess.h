#pragma once

#include "platform/ProcessGroups.h"

#include <QProcess>

// A child process in a process group of its own, its standard output and error joined and
// its input closed (unless files are connected to them). Signals and the end reach the whole group, so whatever the child
// started goes with it. The group is listed in LiveProcessGroups while the child runs, and
// the child dies with the program even when the program is killed outright.
class GroupedProcess : public QProcess {
    Q_OBJECT
public:
    GroupedProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    ~GroupedProcess() override;

    // Connects the child's standard input to a file instead of an ended input, and its standard
    // output to a file (created or emptied): then its error output alone is what is read, so
    // that its messages never land in the file. Empty: as before.
    void connectFiles(const QString& standardInput, const QString& standardOutput);

    void startReading();
    void signalGroup(int signalNumber);
    // Asks the group to end, kills it when it has not ended within graceMs, and waits.
    void endGroup(int graceMs = kProcessGroupGraceMs);

    // An exit code as the runners report it: a child ended by a signal reports what a shell
    // would, 128 plus the signal.
    static quint32 reportedExitCode(int exitCode, QProcess::ExitStatus status);

private:
    void forgetGroup();

    // Kept: once the child has ended, processId() no longer tells it.
    qint64 groupId_ = 0;
    bool listed_ = false;
};
