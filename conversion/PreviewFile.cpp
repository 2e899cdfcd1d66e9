#include "conversion/PreviewFile.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString PreviewFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw AppError(QStringLiteral("Can not create the folder %1").arg(folder));
    return QDir(folder).filePath(QStringLiteral("preview-%1.mpg").arg(QCoreApplication::applicationPid()));
}
