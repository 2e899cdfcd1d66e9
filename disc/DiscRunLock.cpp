#include "disc/DiscRunLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockFile = QStringLiteral("run.lock");
// What the holder writes into the lock file: enough to name it to the run that is refused.
constexpr qint64 kMostHolderText = 512;

QString lockFileIn(const QString& workFolder)
{
    return QDir(workFolder).filePath(kLockFile);
}

QString holderText(int fd)
{
    char text[kMostHolderText];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    return length > 0 ? QString::fromUtf8(text, length).trimmed() : QString();
}

QString refusal(const QString& target, const QString& holder)
{
    return QStringLiteral("Another run is making a disc into %1%2: wait for it to end, or stop it, before making "
                          "this one.")
        .arg(target, holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder));
}

} // namespace

DiscRunLock::~DiscRunLock()
{
    release();
}

QString DiscRunLock::take(const QString& target, const QString& workFolder)
{
    release();
    const QString file = lockFileIn(workFolder);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return QStringLiteral("Cannot make the lock file %1: %2")
            .arg(file, QString::fromLocal8Bit(std::strerror(errno)));
    // Each run opens the file itself, so two runs of one process exclude each other too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const QString holder = holderText(fd);
        ::close(fd);
        if (error == EWOULDBLOCK)
            return refusal(target, holder);
        return QStringLiteral("Cannot lock %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(error)));
    }
    const QByteArray holder = QStringLiteral("process %1, started %2")
                                  .arg(::getpid())
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                  .toUtf8();
    // The holder's name is a courtesy to the run that is refused: the lock holds without it.
    const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) > 0;
    Q_UNUSED(named);
    fd_ = fd;
    file_ = file;
    return QString();
}

void DiscRunLock::release(bool remove)
{
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other run takes a lock on a file that is going.
    if (remove)
        QFile::remove(file_);
    ::close(fd_);
    fd_ = -1;
}

QString DiscRunLock::heldElsewhere(const QString& target, const QString& workFolder)
{
    const int fd = ::open(QFile::encodeName(lockFileIn(workFolder)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString why;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            why = refusal(target, holderText(fd));
    }
    ::close(fd);
    return why;
}
