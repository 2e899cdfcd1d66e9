/*
 * Finds a DVD player and builds its command line: the desktop's dvd scheme handler first, then
 * mpv, then VLC on PATH, with the arguments chosen by the found program's file name.
 */
#include "windows/DesktopDvdPlayer.h"

#include "platform/AssociatedProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<DvdPlayerCommand> FindDvdPlayer(const QString& disc)
{
    QString program = FindSchemeHandler(QStringLiteral("dvd"));
    // The loop only looks while nothing has been found, so the first hit wins: with no handler and
    // no mpv but vlc on PATH, the result is vlc.
    for (const char* known : {"mpv", "vlc"}) {
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QString::fromLatin1(known));
    }
    if (program.isEmpty())
        return std::nullopt;
    return DvdPlayerCommand{program, DvdPlayerArguments(program, disc)};
}

QStringList DvdPlayerArguments(const QString& program, const QString& disc)
{
    // Absolute, so the path can never read as an option and the URL has its three slashes.
    const QString path = QDir::cleanPath(QFileInfo(disc).absoluteFilePath());
    if (QFileInfo(program).fileName() == QLatin1String("mpv"))
        return {QStringLiteral("dvd://"), QStringLiteral("--dvd-device=") + path};
    return {QStringLiteral("dvd://") + path};
}

QString NoDvdPlayerText(const QString& disc)
{
    return QStringLiteral("No DVD player was found to play %1: the desktop has no program on record for DVDs, and "
                          "neither mpv nor VLC is on the PATH. Install one of them (for example: sudo apt install "
                          "mpv) and try again.")
        .arg(QDir::toNativeSeparators(disc));
}
