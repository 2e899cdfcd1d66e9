#pragma once

#include <QString>
#include <QStringList>

// The burner's arguments: the parameter template filled with the image's full name by the
// checked printf-style formatting (so a template asking for a number or for more than one
// value fails with the formatter's error), split as a shell splits words. The template is
// split first and each word filled on its own, so the image's name always stays inside the
// word where its "%s" stands, whatever blanks or quotes it holds.
QStringList BurnerArguments(const QString& paramsTemplate, const QString& imageName);
