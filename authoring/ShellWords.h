#pragma once

#include <QString>
#include <QStringList>

// Splits a text into arguments as a POSIX shell splits a simple command's words, without any
// expansion: blanks, tabs and newlines separate; single quotes keep everything up to the
// next single quote; double quotes group, and inside them a backslash escapes only "$", "`",
// "\"", "\\" and a newline; outside quotes a backslash keeps the next character (and a
// backslash-newline vanishes). Quotes may make an empty argument. Nothing else is special:
// no variables, globs, comments or operators. An unterminated quote throws AppError.
QStringList SplitShellWords(const QString& text);
