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

QByteArray DiscProjectJson(const DiscProject& project);

// A project read back, or why it could not be: a message that names the file and what is
// wrong (not JSON, a newer format, a field of the wrong kind, a source that is gone).
struct DiscProjectRead {
    std::optional<DiscProject> project; // titles without facts
    QString error;
};
DiscProjectRead ReadDiscProject(const QString& file);

// Writes the project whole or not at all (a save that fails leaves the file as it was).
// Empty when written; otherwise the message that names the file and the reason.
QString SaveDiscProject(const QString& file, const DiscProject& project);
