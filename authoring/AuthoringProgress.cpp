/*
 * Turns single status lines of dvdauthor and mkisofs into a percentage, or into nothing for a line
 * that carries none; each reader is given one line at a time through percentFor.
 */
#include "authoring/AuthoringProgress.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kReadingShare = 90;

} // namespace

std::optional<int> DvdauthorProgress::percentFor(const QString& line)
{
    static const QRegularExpression fixing(QStringLiteral("^STAT: fixing VOBU at \\d+MB \\(\\d+/\\d+, (\\d+)%\\)"));
    static const QRegularExpression reading(QStringLiteral("^STAT: VOBU \\d+ at (\\d+)MB,"));
    const QString trimmed = line.trimmed();
    if (const QRegularExpressionMatch match = fixing.match(trimmed); match.hasMatch())
        return kReadingShare + std::min(match.captured(1).toInt(), 100) * (100 - kReadingShare) / 100;
    // Reading lines count only when the stream size is known and positive, which also keeps the
    // division away from zero; at 7MB of a 70 MiB stream, 7340032 * 90 / 73400320 = 9, and the cap
    // at 90 keeps an undersized stream from reaching the fixing share.
    if (const QRegularExpressionMatch match = reading.match(trimmed); match.hasMatch() && streamBytes_ > 0) {
        const qint64 readBytes = match.captured(1).toLongLong() * 1024 * 1024;
        return int(std::min<qint64>(readBytes * kReadingShare / streamBytes_, kReadingShare));
    }
    return std::nullopt;
}

std::optional<int> MkisofsProgress::percentFor(const QString& line)
{
    static const QRegularExpression done(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)% done"));
    const QRegularExpressionMatch match = done.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // Rounded down and capped: "58.73% done" gives 58, anything above 100 gives 100.
    return std::min(int(std::floor(match.captured(1).toDouble())), 100);
}
