#include "conversion/FfmpegProgress.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// hh:mm:ss with an optional fraction; ffmpeg writes two decimals, more are tolerated.
const QString kClock = QStringLiteral(R"((\d+):(\d{2}):(\d{2})(?:\.(\d+))?)");

qint64 clockMs(const QRegularExpressionMatch& match, int first)
{
    const qint64 hours = match.captured(first).toLongLong();
    const qint64 minutes = match.captured(first + 1).toLongLong();
    const qint64 seconds = match.captured(first + 2).toLongLong();
    // Only the first three decimals count: a millisecond is finer than any percentage here.
    const QString fraction = (match.captured(first + 3) + QStringLiteral("000")).left(3);
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction.toLongLong();
}

} // namespace

std::optional<int> FfmpegProgress::percentFor(const QString& line)
{
    static const QRegularExpression duration(QStringLiteral("Duration:\\s*") + kClock);
    // Before the first frame is written the position can be "N/A" or slightly negative.
    static const QRegularExpression position(QStringLiteral("time=\\s*(-?)") + kClock);

    if (!durationMs_) {
        const QRegularExpressionMatch match = duration.match(line);
        // "Duration: N/A" (a stream without a known length) leaves the gauge alone.
        if (match.hasMatch() && clockMs(match, 1) > 0)
            durationMs_ = clockMs(match, 1);
        if (match.hasMatch())
            return std::nullopt;
    }
    if (!durationMs_)
        return std::nullopt;
    const QRegularExpressionMatch match = position.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    if (!match.captured(1).isEmpty())
        return 0;
    const qint64 percent = clockMs(match, 2) * 100 / *durationMs_;
    // The last status line can run a frame past the header's length.
    return static_cast<int>(std::min<qint64>(percent, 100));
}
