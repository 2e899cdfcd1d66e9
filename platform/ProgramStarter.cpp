#include "platform/ProgramStarter.h"

#include <QProcess>

StartResult DetachedProgramStarter::start(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // The instance, unlike the static call, keeps the reason of a failed start.
    if (process.startDetached())
        return {true, QString()};
    return {false, process.errorString()};
}
