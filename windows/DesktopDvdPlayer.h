#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How a finished disc (a DVD folder or an image) is opened in the desktop's DVD player.
struct DvdPlayerCommand {
    QString program;
    QStringList arguments;
};

// The player for a disc: the program on record for dvd:// URLs, else mpv or VLC found on PATH;
// nothing when there is none. Only looks, starts nothing.
std::optional<DvdPlayerCommand> FindDvdPlayer(const QString& disc);

// The arguments that make program play the disc as a DVD (with its menus), by the program's
// name: mpv takes the disc as its DVD device, others a dvd:// URL of its path.
QStringList DvdPlayerArguments(const QString& program, const QString& disc);

// Why no player was found, for the user.
QString NoDvdPlayerText(const QString& disc);
