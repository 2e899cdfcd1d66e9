/*
 * Reads a file's play time through MediaInfo and writes it as a clock. The library overload loads
 * the library when it is not bound and wraps it for the source overload, which opens the file and
 * parses its "PlayTime" field.
 */
#include "conversion/PlayTime.h"

#include "platform/TextFormat.h"

std::optional<qint64> PlayTimeMilliseconds(const QString& playTimeText)
{
    bool ok = false;
    // "6120.000" keeps "6120": the fraction is dropped, not rounded.
    const qint64 milliseconds = playTimeText.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    if (!ok || milliseconds < 0)
        return std::nullopt;
    return milliseconds;
}

std::optional<qint64> ReadPlayTime(MediaInfoSource& info, const QString& file)
{
    if (info.open(file) == 0)
        return std::nullopt;
    return PlayTimeMilliseconds(info.get(MediaInfoDll::Stream_General, QStringLiteral("PlayTime")));
}

std::optional<qint64> ReadPlayTime(const QString& file, MediaInfoDll::Library& library)
{
    if (!library.isBound() && !library.load())
        return std::nullopt;
    LibraryMediaInfo info(library);
    return ReadPlayTime(info, file);
}

QString ClockText(qint64 milliseconds)
{
    const long long s = milliseconds / 1000;
    return FormatText(QStringLiteral("%.2d:%.2d:%.2d"), {s / 3600, (s / 60) % 60, s % 60});
}
