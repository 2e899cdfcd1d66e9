#pragma once

#include <QString>
#include <QStringList>

// Starts players and burners: they run on their own and are not watched.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts a program detached with an argument list; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
};

class DetachedProgramStarter : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
};
