/*
 * Looks for a program in the given folder first, then along PATH; ProgramToRun falls back to the
 * bare name.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool IsProgramIn(const QString& folder, const QString& name)
{
    const QFileInfo beside(folder + name);
    return beside.isFile() && beside.isExecutable();
}

QString FindProgram(const QString& folder, const QString& name)
{
    if (IsProgramIn(folder, name))
        return QFileInfo(folder + name).absoluteFilePath();
    return QStandardPaths::findExecutable(name);
}

QString ProgramToRun(const QString& folder, const QString& name)
{
    const QString found = FindProgram(folder, name);
    return found.isEmpty() ? name : found;
}
