/*
 * Decides, before anything is encoded, whether a target folder can take a disc. The target and its
 * ".work" neighbour are made where missing and a probe file is written in each, then every folder
 * the check made is removed again. CheckDiscTarget chains the refusals in order (empty name, root
 * folder, a run lock held elsewhere, folder problems), and only then reports the free space and,
 * for an image, the question asked before an existing one is replaced.
 */
#include "disc/DiscFolders.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringSteps.h"
#include "disc/DiscRunLock.h"
#include "disc/DiscWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStagingFolder = QStringLiteral(".tamsel-partial-disc");

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes each missing folder of an absolute path, noting the ones it made (outermost first).
// 0 when the whole path is a folder; otherwise the system's error.
int makeFolders(const QString& path, QList<QByteArray>& made)
{
    // The prefix always starts with '/', so the path must be absolute; "/mnt/x/disc" with only
    // /mnt present stats /mnt, then makes and notes /mnt/x and /mnt/x/disc.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(prefix);
        struct stat info;
        if (::stat(name.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            continue;
        }
        // errno still holds stat's error: anything but "missing" ends the walk, and the folders
        // noted so far are left for the caller to remove.
        if (errno != ENOENT)
            return errno;
        if (::mkdir(name.constData(), 0777) != 0)
            return errno;
        made << name;
    }
    return 0;
}

void removeFolders(const QList<QByteArray>& made)
{
    // Innermost first, since rmdir only removes empty folders and an outer one holds the inner.
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        ::rmdir(folder->constData());
}

// 0 when a file can be made in the folder; otherwise the system's error.
int writeProbe(const QString& folder)
{
    // The process id keeps concurrent checks apart; O_EXCL fails rather than reuse a file already
    // there.
    const QByteArray name
        = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tamsel-write-check-%1").arg(::getpid())));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

QString folderRefusal(const QString& target, const QString& work, bool makeImage)
{
    const QFileInfo info(target);
    if (info.exists() && !info.isDir())
        return QStringLiteral("The target %1 is a file, not a folder: name a folder for the disc.").arg(target);
    if (!makeImage && HoldsDvdFolder(target))
        return QStringLiteral("The target folder %1 already holds a DVD (VIDEO_TS): choose another folder or empty "
                              "it first.")
            .arg(target);
    QList<QByteArray> made;
    QString refusal;
    // The target is made and probed before the work folder; the first failure stops the chain, and
    // made collects from both calls so one removal undoes both.
    if (const int error = makeFolders(target, made))
        refusal = QStringLiteral("Cannot make the target folder %1: %2.").arg(target, systemWords(error));
    else if (const int error = writeProbe(target))
        refusal = QStringLiteral("Cannot write in the target folder %1: %2.").arg(target, systemWords(error));
    else if (const int error = makeFolders(work, made))
        refusal = QStringLiteral("Cannot make the work folder %1 beside the target: %2.").arg(work, systemWords(error));
    else if (const int error = writeProbe(work))
        refusal = QStringLiteral("Cannot write in the work folder %1: %2.").arg(work, systemWords(error));
    // Done on success too: the check leaves no new folders behind, and the run makes them again.
    removeFolders(made);
    return refusal;
}

} // namespace

QString DiscWorkFolder(const QString& target)
{
    // "/home/u/disc/" cleans to "/home/u/disc" and gives "/home/u/disc.work", a sibling, not a
    // child.
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath()) + QStringLiteral(".work");
}

QString DiscStagingFolder(const QString& target)
{
    return QDir(target).filePath(kStagingFolder);
}

DiscTargetCheck CheckDiscTarget(const QString& target, bool makeImage)
{
    DiscTargetCheck check;
    if (target.trimmed().isEmpty()) {
        check.refusal = QStringLiteral("Choose the target folder of the disc first.");
        return check;
    }
    const QString folder = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // For "/" the work folder would be "/.work".
    if (QDir(folder).isRoot()) {
        check.refusal = QStringLiteral("The target cannot be the root folder %1: name a folder of its own for the "
                                       "disc.")
                            .arg(folder);
        return check;
    }
    const QString work = DiscWorkFolder(folder);
    // The lock is checked first, so a folder another run uses is neither made nor probed.
    check.refusal = DiscRunLock::heldElsewhere(folder, work);
    if (check.refusal.isEmpty())
        check.refusal = folderRefusal(folder, work, makeImage);
    if (!check.refusal.isEmpty())
        return check;
    // The work folder is the target's neighbour: one file system holds both, the one of the
    // nearest folder that is there now.
    QString existing = folder;
    // The check removed what it made, so the free space is read on the nearest existing ancestor:
    // "/mnt/x/disc" with only /mnt present reads /mnt.
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    if (storage.isValid())
        check.freeBytes = storage.bytesAvailable();
    check.makesImage = makeImage;
    if (!makeImage)
        return check;
    // A folder at the image's name is refused; an existing file only raises the question, so a
    // refusal and a question never come together.
    const QFileInfo image(IsoImageName(folder));
    if (image.exists() && !image.isFile())
        check.refusal = QStringLiteral("The target folder's %1 is not a file: the image cannot take its place.")
                            .arg(image.filePath());
    else if (image.exists())
        check.imageQuestion = QStringLiteral("The target folder already holds an image, %1 (%2). Replace it with "
                                             "this disc's image? The old one stays until the new one is whole.")
                                  .arg(image.filePath(), SizeText(image.size()));
    return check;
}
