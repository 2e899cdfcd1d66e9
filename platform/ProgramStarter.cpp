#include "platform/ProgramStarter.h"

#include <QProcess>

bool DetachedProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}
