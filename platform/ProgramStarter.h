#pragma once

#include <QString>
#include <QStringList>

// What came of a request to start a program.
struct StartResult {
    bool started = false;
    QString failure; // why it did not start, in the system's words; empty when it started
};

// Starts players and burners: they run on their own and are not watched.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts a program detached with an argument list. A program that cannot be started
    // (missing, not executable) is reported in the result, not thrown.
    virtual StartResult start(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
    // For callers that only ask whether it started.
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
    {
        return start(program, arguments, workingFolder).started;
    }
};

class DetachedProgramStarter : public ProgramStarter {
public:
    StartResult start(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
};
