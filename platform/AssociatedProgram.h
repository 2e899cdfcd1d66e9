#pragma once

#include <QString>

// The program the desktop has on record for opening files named like fileName: the default
// application for the content type of the name, as the freedesktop store (mimeapps.list,
// mimeinfo.cache, desktop entries) gives it. Answers the bare program path without its
// arguments; empty when nothing is on record. Only reads, starts nothing.
QString FindAssociatedProgram(const QString& fileName);

// The program the desktop has on record for opening URLs of a scheme ("dvd" for dvd://...): the
// default handler of x-scheme-handler/<scheme>, as a bare program path like FindAssociatedProgram.
// Empty when nothing is on record.
QString FindSchemeHandler(const QString& scheme);

// The program of a desktop entry's command line: its first word with the shell quoting
// undone, so a quoted path with blanks stays whole. A bare name is searched along PATH.
// Empty when the line cannot be parsed or a bare name is not found.
QString ProgramOfCommandLine(const QString& commandLine);
