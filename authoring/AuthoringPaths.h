#pragma once

#include <QString>

// The name of the dvdauthor project file that "Start" writes.
inline const QString kProjectFileName = QStringLiteral("convert.xml");

// Everything up to and including the last "/"; empty for a bare name.
QString FolderPart(const QString& path);

// The target folder proposed for a source: its folder followed by "DVD".
QString DefaultTarget(const QString& sourceFile);

// Where the project file goes: the program's folder (with its final "/") when it can be
// written to; otherwise, as for an installed program, the user's own application-data
// folder, created when missing.
QString ProjectFolder(const QString& programFolder);

// The user's own configuration folder of the program, with its final "/":
// $XDG_CONFIG_HOME/Tamsel/, or ~/.config/Tamsel/ when that is not set.
QString UserConfigFolder();
