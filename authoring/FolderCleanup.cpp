/*
 * Empties and removes folders left by authoring; file deletions fail quietly, folder removal
 * reports its error.
 */
#include "authoring/FolderCleanup.h"

#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

void DeleteMatchingFiles(const QString& folder, const QString& mask)
{
    // "*.*" is turned into "*" so names without a dot are matched as well.
    const QString pattern = mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask;
    const QDir::Filters every =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive;
    const QStringList names = QDir(folder).entryList({pattern}, every);
    for (const QString& name : names)
        QFile::remove(folder + name);
}

void RemoveFolder(const QString& folder)
{
    if (::rmdir(QFile::encodeName(folder).constData()) == 0)
        return;
    // errno is saved at once, before other calls can overwrite it.
    const int error = errno;
    throw AppError(QStringLiteral("Cannot remove the folder \"%1\": %2")
                       .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}
