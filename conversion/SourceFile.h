#pragma once

#include <QString>
#include <QtGlobal>

// What stands at a path, as the file system tells it without opening it: a folder, a named
// pipe or a device is named for what it is before anything reads it (opening a FIFO waits
// for a writer; reading a device never ends).
struct PathFacts {
    enum class Kind { Missing, File, Folder, Fifo, Device, Socket, Other, Unreachable };
    Kind kind = Kind::Missing;
    qint64 size = 0;
    QString error; // Unreachable: the system's own words (a folder on the way that cannot be entered)
};
PathFacts FactsOfPath(const QString& path);

// "a folder", "a named pipe (FIFO)", "a device", "a socket", "not a regular file"; empty for a
// file and for what is missing or unreachable.
QString KindName(PathFacts::Kind kind);

// Why the file at path cannot be a video, before any prober reads it: missing, a folder, a
// FIFO, a device, not readable, empty. The message names the file; empty when it may be one.
QString SourceFileProblem(const QString& path);

// Why a file the probe found no picture in is no video, in the prober's own words (the format
// MediaInfo reads it as, and what it misses), naming the file.
QString NoVideoReason(const QString& path);
