/*
 * Checks whether a path can be a video before a prober reads it, and explains afterwards why a
 * probed file holds no video. FactsOfPath classifies the path with stat, without opening it.
 * SourceFileProblem refuses anything that is not a regular file, using KindName for the wording,
 * and then reads one byte to catch files that cannot be read or are empty. NoVideoReason asks
 * MediaInfo which general, video and sound formats it sees and picks its message from which of
 * them are empty.
 */
#include "conversion/SourceFile.h"

#include "mediainfo/MediaInfoSource.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every message names the path with the platform's own separators, so on Windows the user sees
// backslashes.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// strerror answers in the locale's encoding, hence fromLocal8Bit rather than UTF-8.
QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

PathFacts FactsOfPath(const QString& path)
{
    PathFacts facts;
    struct stat status {};
    // stat follows symbolic links, so a link to a folder is reported as a folder. Only ENOENT
    // keeps the default Missing kind with an empty error; any other failure, such as a folder on
    // the way that cannot be entered, becomes Unreachable.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        if (errno != ENOENT) {
            facts.kind = PathFacts::Kind::Unreachable;
            facts.error = systemError(errno);
        }
        return facts;
    }
    // The size is recorded for every kind stat answers for; for a missing or unreachable path it
    // stays 0.
    facts.size = qint64(status.st_size);
    if (S_ISREG(status.st_mode))
        facts.kind = PathFacts::Kind::File;
    else if (S_ISDIR(status.st_mode))
        facts.kind = PathFacts::Kind::Folder;
    else if (S_ISFIFO(status.st_mode))
        facts.kind = PathFacts::Kind::Fifo;
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        facts.kind = PathFacts::Kind::Device;
    else if (S_ISSOCK(status.st_mode))
        facts.kind = PathFacts::Kind::Socket;
    else
        facts.kind = PathFacts::Kind::Other;
    return facts;
}

// File, Missing and Unreachable fall to the default and give an empty name; SourceFileProblem
// words those three itself and never asks for them.
QString KindName(PathFacts::Kind kind)
{
    switch (kind) {
    case PathFacts::Kind::Folder:
        return QStringLiteral("a folder");
    case PathFacts::Kind::Fifo:
        return QStringLiteral("a named pipe (FIFO)");
    case PathFacts::Kind::Device:
        return QStringLiteral("a device");
    case PathFacts::Kind::Socket:
        return QStringLiteral("a socket");
    case PathFacts::Kind::Other:
        return QStringLiteral("not a regular file");
    default:
        return QString();
    }
}

QString SourceFileProblem(const QString& path)
{
    const PathFacts facts = FactsOfPath(path);
    // Only a regular file goes on to the read check below. A FIFO, for example, ends here as
    // "<path> is a named pipe (FIFO), not a video file".
    switch (facts.kind) {
    case PathFacts::Kind::Missing:
        return QStringLiteral("no such file: %1").arg(shown(path));
    case PathFacts::Kind::Unreachable:
        return QStringLiteral("%1 cannot be read: %2").arg(shown(path), facts.error);
    case PathFacts::Kind::File:
        break;
    default:
        return QStringLiteral("%1 is %2, not a video file").arg(shown(path), KindName(facts.kind));
    }
    // Opened as the prober will open it; without waiting, should it have become a FIFO since.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return QStringLiteral("%1 cannot be read: %2").arg(shown(path), systemError(errno));
    // Reading one byte tells an empty file from a filled one without relying on the size stat
    // reported earlier.
    char first = 0;
    const ssize_t got = ::read(descriptor, &first, 1);
    // errno is saved before close, because close may overwrite it.
    const int readError = errno;
    ::close(descriptor);
    if (got < 0)
        return QStringLiteral("%1 cannot be read: %2").arg(shown(path), systemError(readError));
    // A read of 0 bytes means end of file at once, so the file is empty.
    if (got == 0)
        return QStringLiteral("%1 is empty, not a video").arg(shown(path));
    // An empty result means the file may be a video; the prober decides the rest.
    return QString();
}

QString NoVideoReason(const QString& path)
{
    QString format;
    QString videoFormat;
    QString audioFormat;
    // A library that cannot be loaded, or a file it cannot open, throws; that ends in the "cannot
    // be probed" message.
    try {
        LibraryMediaInfo info;
        info.open(path);
        format = info.get(MediaInfoDll::Stream_General, QStringLiteral("Format"));
        videoFormat = info.get(MediaInfoDll::Stream_Video, QStringLiteral("Format"));
        audioFormat = info.get(MediaInfoDll::Stream_Audio, QStringLiteral("Format"));
    } catch (const std::exception& error) {
        return QStringLiteral("%1 cannot be probed: %2").arg(shown(path), QString::fromUtf8(error.what()));
    }
    // The checks run in this order: no general format means MediaInfo recognised nothing; a video
    // format without a picture suggests a truncated file; a sound format alone means audio only; a
    // format with no streams also suggests truncation.
    if (format.isEmpty())
        return QStringLiteral("%1 is not a video: MediaInfo recognises no video or sound format in it").arg(shown(path));
    if (!videoFormat.isEmpty())
        return QStringLiteral("%1 holds no picture that can be read: MediaInfo reads it as %2 with %3 video, but "
                              "finds no picture size (is the file cut short?)")
            .arg(shown(path), format, videoFormat);
    if (!audioFormat.isEmpty())
        return QStringLiteral("%1 is not a video: MediaInfo reads it as %2 with %3 sound and no picture")
            .arg(shown(path), format, audioFormat);
    return QStringLiteral("%1 is not a video: MediaInfo reads it as %2 but finds no stream in it (is the file cut "
                          "short?)")
        .arg(shown(path), format);
}
