#include "tracks/FileKind.h"

#include <QFile>
#include <sys/stat.h>

QString SpecialFileKind(const QString& path)
{
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return QStringLiteral("nothing that can be read");
    if (S_ISDIR(facts.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(facts.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(facts.st_mode) || S_ISBLK(facts.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(facts.st_mode))
        return QStringLiteral("a socket");
    if (S_ISREG(facts.st_mode))
        return QStringLiteral("a file");
    return QStringLiteral("a special file");
}
