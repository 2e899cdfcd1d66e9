/*
 * Reports a failed step: the message, the tool's last lines that are not blank, and the whole log
 * written to a file.
 */
#include "cli/FailureReport.h"

#include "cli/Console.h"
#include "platform/ToolLastLines.h"

#include <QFile>

QStringList LastToolLines(const QStringList& log, int most)
{
    QStringList last;
    // Walks back from the end and stops at index 1, so the command at index 0 is never shown, and
    // blank lines do not count towards most; log [cmd, a, "", b] with most 2 gives [a, b].
    for (qsizetype i = log.size() - 1; i >= 1 && last.size() < most; --i) {
        if (!log[i].trimmed().isEmpty())
            last.prepend(log[i]);
    }
    return last;
}

void ReportFailure(Console& console, const QString& message, const QStringList& log, const QString& logFile)
{
    console.error(message);
    const QStringList last = LastToolLines(log, ToolLastLines::kShown);
    if (!last.isEmpty())
        console.error(QStringLiteral("the tool's last lines:\n") + last.join(QLatin1Char('\n')));
    WriteFailureLog(console, log, logFile);
}

void WriteFailureLog(Console& console, const QStringList& log, const QString& logFile)
{
    if (log.isEmpty())
        return;
    QFile file(logFile);
    // When the file cannot be opened nothing more is said.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        // Truncate replaces an earlier log; the lines are joined, closed with one newline and
        // written in the local 8-bit encoding.
        file.write((log.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLocal8Bit());
        console.error(QStringLiteral("the step's whole output is in %1").arg(logFile));
    }
}
