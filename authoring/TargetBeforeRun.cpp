#include "authoring/TargetBeforeRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kVideoFolder = QStringLiteral("/VIDEO_TS");
const QString kAudioFolder = QStringLiteral("/AUDIO_TS");

// A link that leads nowhere is still a name that is taken.
bool Present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Removes a DVD folder the run made; a link in its place is removed, never followed.
bool RemoveMade(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

TargetBeforeRun::TargetBeforeRun(const QString& target)
{
    if (target.isEmpty())
        return;
    folder_ = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    folderExisted_ = Present(folder_);
    videoExisted_ = Present(folder_ + kVideoFolder);
    audioExisted_ = Present(folder_ + kAudioFolder);
}

TargetBeforeRun::Removal TargetBeforeRun::removeWhatTheRunMade() const
{
    Removal removal;
    if (folder_.isEmpty())
        return removal;
    const auto removeIfMade = [&](const QString& path, bool existed) {
        if (existed || !Present(path))
            return;
        (RemoveMade(path) ? removal.removed : removal.failed) << path;
    };
    removeIfMade(folder_ + kVideoFolder, videoExisted_);
    removeIfMade(folder_ + kAudioFolder, audioExisted_);
    // Whatever else is found in a folder the run made came from somewhere else: it stays, and so does the folder.
    if (!folderExisted_ && QFileInfo(folder_).isDir() && QDir().rmdir(folder_))
        removal.removed << folder_;
    return removal;
}
