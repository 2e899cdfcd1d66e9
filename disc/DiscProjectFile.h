#pragma once

#include "disc/DiscProject.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A disc project as a file of its own (JSON, "*.tamseldisc"): the titles (source and name) and
// the disc's settings. The probe's facts are not kept: they are read again from the sources
// when the project is opened, so a project never describes a source as it once was.

inline const QString kDiscProjectSuffix = QStringLiteral("tamseldisc");
// The format this program writes; it reads this one and every older one.
// Format 2 adds the menu's settings.
inline constexpr int kDiscProjectFormat = 2;
// A project is a few kilobytes (99 titles with long names and their tracks stay far below a
// megabyte): a larger file is something else, and is not read into memory.
inline constexpr qint64 kMostDiscProjectBytes = 4 * 1024 * 1024;

QByteArray DiscProjectJson(const DiscProject& project);

// A project read back, or why it could not be: a message that names the file and what is
// wrong (a folder, a FIFO, a device or a file too large to be a project, not JSON, a newer
// format, a field of the wrong kind or with an unknown value, more titles than a disc holds, a
// source that is gone). Nothing is opened before it is known to be a file of a project's size.
struct DiscProjectRead {
    std::optional<DiscProject> project; // titles without facts
    QString error;
};
DiscProjectRead ReadDiscProject(const QString& file);

// What a save to file would replace: nothing, a disc project (replaced only when the user says
// so), or something else, which a project never replaces (a source video, a text, a folder).
struct DiscProjectTarget {
    enum class Kind { Free, Project, Other };
    Kind kind = Kind::Free;
    QString refusal;  // Other: the message that names the file and what it is
    QString question; // Project: whether to replace it
};
DiscProjectTarget CheckDiscProjectTarget(const QString& file);

// Writes the project whole or not at all (a save that fails leaves the file as it was), with
// the permissions of the project it replaces. A file that is not a disc project is never
// replaced. Empty when written; otherwise the message that names the file and the reason.
QString SaveDiscProject(const QString& file, const DiscProject& project);
