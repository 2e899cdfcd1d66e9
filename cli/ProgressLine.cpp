/*
 * Produces the text of one step's progress for a terminal or a pipe, with helpers for h:mm:ss and
 * for a time left at the same pace. On a terminal update redraws one line in place, returning a
 * carriage return, the line and an erase-to-end sequence, and nothing when the line is what is
 * already drawn. On a pipe it returns a line only when the percent rises. finish and interrupt end
 * a drawn line, so that later text starts on a fresh line.
 */
#include "cli/ProgressLine.h"

#include <algorithm>

namespace {

// Back to the line's start, and everything of the previous drawing after the cursor erased.
const QString kRedraw = QStringLiteral("\r");
// The ANSI erase-to-end sequence clears what a longer earlier drawing left after the cursor.
const QString kEraseRest = QStringLiteral("\x1b[K");

} // namespace

ProgressLine::ProgressLine(const QString& step, bool terminal) : step_(step), terminal_(terminal) {}

QString DurationText(qint64 milliseconds)
{
    // Negative times show as 0:00:00; 3,725,999 ms is 1:02:05, the fraction of a second dropped.
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> RemainingMs(int percent, qint64 elapsedMs)
{
    if (percent <= 0)
        return std::nullopt;
    if (percent >= 100)
        return 0;
    // Same pace to the end: 30% after 60,000 ms leaves 60,000 * 70 / 30 = 140,000 ms.
    return elapsedMs * (100 - percent) / percent;
}

QString ProgressLine::update(std::optional<int> percent, qint64 elapsedMs, std::optional<qint64> remainingMs,
                            const QString& detail)
{
    if (percent)
        percent = std::clamp(*percent, 0, 100);
    if (!terminal_) {
        // A percent going back (a second pass) is not news to a log.
        if (!percent || (percent_ && *percent <= *percent_))
            return QString();
        percent_ = percent;
        return QStringLiteral("%1 %2%\n").arg(step_).arg(*percent);
    }
    if (percent)
        percent_ = percent;
    QString text = step_;
    if (percent_) {
        // The percent is padded to three characters so the line keeps its width, as in "  7%".
        text += QStringLiteral(" %1%").arg(*percent_, 3);
        text += QStringLiteral("  %1 elapsed").arg(DurationText(elapsedMs));
        // The step's own estimate wins; otherwise the pace estimate, which is none at 0%.
        const std::optional<qint64> left = remainingMs ? remainingMs : RemainingMs(*percent_, elapsedMs);
        text += left ? QStringLiteral(", about %1 left").arg(DurationText(*left))
                     : QStringLiteral(", time left unknown");
    } else {
        text += QStringLiteral("  %1 elapsed").arg(DurationText(elapsedMs));
    }
    if (!detail.isEmpty())
        text += QStringLiteral("  ") + detail;
    // A drawing equal to the one on screen writes nothing, so ticks that change nothing cost no
    // output.
    if (text == drawn_)
        return QString();
    drawn_ = text;
    return kRedraw + text + kEraseRest;
}

QString ProgressLine::finish(qint64 elapsedMs)
{
    const QString done = QStringLiteral("%1 done in %2").arg(step_, DurationText(elapsedMs));
    if (!terminal_) {
        // A pipe whose last line was below 100% gets a 100% line before the done line; one that
        // never told a percent gets none.
        const QString last = percent_ && *percent_ < 100 ? QStringLiteral("%1 100%\n").arg(step_) : QString();
        percent_ = 100;
        return last + done + QLatin1Char('\n');
    }
    // Clearing drawn_ makes an interrupt after finish write nothing, and the next update draws
    // afresh.
    drawn_.clear();
    return kRedraw + done + kEraseRest + QLatin1Char('\n');
}

QString ProgressLine::interrupt()
{
    // Only a terminal line still on screen needs a newline; clearing drawn_ makes a second call
    // write nothing.
    if (!terminal_ || drawn_.isEmpty())
        return QString();
    drawn_.clear();
    return QStringLiteral("\n");
}
