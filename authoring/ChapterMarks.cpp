/*
 * Lists chapter start times for dvdauthor as comma-joined marks, counting whole minutes from the
 * start.
 */
#include "authoring/ChapterMarks.h"

#include "platform/TextFormat.h"

#include <QStringList>

QString ChapterMarks(std::optional<qint64> playTimeMilliseconds, qint64 spacingMilliseconds)
{
    QStringList marks{QStringLiteral("00:00:00.00")};
    // A spacing of 0 or less sets end to 0 so the loop cannot run forever; 720000 ms (12 minutes)
    // gives marks at 00:05 and 00:10 after the start.
    const qint64 end = spacingMilliseconds > 0 ? playTimeMilliseconds.value_or(0) : 0;
    for (qint64 mark = spacingMilliseconds; mark < end; mark += spacingMilliseconds) {
        const long long minutes = mark / 60'000;
        marks << FormatText(QStringLiteral("%.2d:%.2d:00.00"), {minutes / 60, minutes % 60});
    }
    return marks.join(QLatin1Char(','));
}
