#pragma once

#include <QString>
#include <QStringList>

class Console;

// What a failed step leaves the user: its message, the tool's last lines and, in a log file,
// everything the step wrote. log holds the step's command line first, then the tool's lines;
// an empty log leaves no file.
void ReportFailure(Console& console, const QString& message, const QStringList& log, const QString& logFile);

// Writes the log to logFile and says where it is; an empty log leaves no file.
void WriteFailureLog(Console& console, const QStringList& log, const QString& logFile);

// The last lines of a log worth showing: up to `most` lines that are not blank, after its
// first line (the command, which the log file keeps).
QStringList LastToolLines(const QStringList& log, int most);
