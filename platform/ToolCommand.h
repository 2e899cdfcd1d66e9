#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A command ready for a runner: the program and its arguments, each typed value inside the
// argument where it stands, and the one-line form shown to people, made from the arguments
// (OneLineForm), never written beside them.
struct ToolCommand {
    QString program;
    QStringList arguments;
    QString rendered;
};

// shownName and the arguments joined by blanks; the arguments at quotedPositions (the file
// names), and any that is empty or holds a blank, in double quotes.
QString OneLineForm(const QString& shownName, const QStringList& arguments, const QList<qsizetype>& quotedPositions);

// The value that follows the last appearance of option (as the tools read a repeated option);
// nothing when the option is absent or ends the list.
std::optional<QString> OptionValue(const QStringList& arguments, const QString& option);
