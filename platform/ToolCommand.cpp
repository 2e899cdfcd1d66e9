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
