/*
 * Compares two paths by the device and inode numbers stat reports, so two spellings of one file
 * match; an empty path or a failing stat gives false.
 */
#include "conversion/SameFile.h"

#include <QFile>
#include <sys/stat.h>

bool IsSameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    if (first.isEmpty() || second.isEmpty() || ::stat(QFile::encodeName(first).constData(), &a) != 0
        || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
