#include "authoring/AuthoringPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString FolderPart(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString DefaultTarget(const QString& sourceFile)
{
    return FolderPart(sourceFile) + QStringLiteral("DVD");
}

QString ProjectFolder(const QString& programFolder)
{
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable())
        return programFolder;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(own);
    return own + QLatin1Char('/');
}

QString UserConfigFolder()
{
    // A fixed name, not the application's: the folder must not depend on how the program was
    // started or on its executable's name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tamsel/");
}
