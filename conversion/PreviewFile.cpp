#include "conversion/PreviewFile.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

namespace {

bool processRuns(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Previews of program runs that have ended are of no use to anyone: without this the cache
// would keep one file per run for ever.
void removePreviewsOfEndedRuns(QDir folder)
{
    static const QRegularExpression previewName(QStringLiteral("^preview-(\\d+)\\.mpg$"));
    for (const QString& name : folder.entryList({QStringLiteral("preview-*.mpg")}, QDir::Files)) {
        const QRegularExpressionMatch match = previewName.match(name);
        if (match.hasMatch() && !processRuns(match.captured(1).toLongLong()))
            folder.remove(name);
    }
}

} // namespace

QString PreviewFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw AppError(QStringLiteral("Can not create the folder %1").arg(folder));
    removePreviewsOfEndedRuns(QDir(folder));
    return QDir(folder).filePath(QStringLiteral("preview-%1.mpg").arg(QCoreApplication::applicationPid()));
}
