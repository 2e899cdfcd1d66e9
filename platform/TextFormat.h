#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// One value for a template: a text for "%s" or a whole number for "%d".
using FormatArg = std::variant<QString, long long>;

// printf-style filling of a template, checked against its arguments so that a template
// typed by a user can never reach printf: "%s" takes a text unchanged, "%d" a whole number,
// "%.Nd" a whole number of at least N digits, "%%" a percent sign. A directive that does not
// fit its argument, or a missing argument, is an error; surplus arguments are ignored.
QString FormatText(const QString& templateText, const QList<FormatArg>& args);
