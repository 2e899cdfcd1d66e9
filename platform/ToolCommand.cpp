/*
 * Builds the one-line display form of a command and finds an option's value in an argument list.
 */
#include "platform/ToolCommand.h"

QString OneLineForm(const QString& shownName, const QStringList& arguments, const QList<qsizetype>& quotedPositions)
{
    QStringList shown = {shownName};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool quote =
            quotedPositions.contains(i) || argument.isEmpty() || argument.contains(QLatin1Char(' '));
        shown << (quote ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return shown.join(QLatin1Char(' '));
}

std::optional<QString> OptionValue(const QStringList& arguments, const QString& option)
{
    // lastIndexOf makes the last repeat win; an option that is the final argument has no value.
    const qsizetype at = arguments.lastIndexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments[at + 1];
}
