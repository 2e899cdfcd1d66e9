/*
 * Keeps at most kShown lines and drops the oldest when an add goes beyond them; replaceLast
 * overwrites the newest line, or adds one when none is kept.
 */
#include "platform/ToolLastLines.h"

void ToolLastLines::add(const QString& line)
{
    lines_ << line;
    if (lines_.size() > kShown)
        lines_.removeFirst();
}

void ToolLastLines::replaceLast(const QString& line)
{
    if (lines_.isEmpty())
        add(line);
    else
        lines_.last() = line;
}

QString ToolLastLines::sentence() const
{
    if (lines_.isEmpty())
        return QString();
    return QStringLiteral(". Its last lines:\n") + lines_.join(QLatin1Char('\n'));
}
