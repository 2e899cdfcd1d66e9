#pragma once

#include <QString>

// Names the file system holds that are not valid UTF-8 ("caf\xe9.mp4", written by an older
// system in Latin-1). Qt decodes such a name with replacement characters and cannot encode it
// back, so the file cannot be opened, nor handed to a tool, by the name a QString holds. Such
// a source is reached through a symbolic link with a readable name, in a folder of the user's
// runtime folder, that points at the bytes the file system holds: every tool opens it as it
// opens any file. A folder so named is linked the same way, so that what lies beside its files
// (subtitles, the DVD folder) is found through the link.

// The name by which the file `path` names can be opened: path itself when it can be; else the
// link to the one file whose decoded name is path; empty when no file, or more than one,
// decodes to it.
QString ReachableName(const QString& path);

// The name as the user knows it: for a link made here, the file's own name decoded (what
// ReachableName finds the file by again, in a project file read later); path itself otherwise.
QString HeldName(const QString& path);

// The folder that really holds the file, by a name that can be opened: where a DVD folder
// proposed beside the file goes.
QString FolderHolding(const QString& path);

// Where the links are made.
QString HeldNamesFolder();
