#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One step's progress as a terminal user expects it. On a terminal one line is redrawn in
// place: the step, its percent, the time it has taken and an estimate of the time left (a
// step that tells no percent shows its time alone). Elsewhere (a pipe, a log file) plain lines,
// one per whole percent reached. Fed what the step tells; hands back the text to write.
class ProgressLine {
public:
    ProgressLine(const QString& step, bool terminal);

    // The text for the step's state now; empty when nothing needs writing. remainingMs: the
    // time left as the step tells it, when it can (otherwise the same pace to the end is
    // assumed); detail: what the step does now, shown after the times on a terminal's line.
    QString update(std::optional<int> percent, qint64 elapsedMs, std::optional<qint64> remainingMs = std::nullopt,
                   const QString& detail = QString());
    // The step's last words when it ended well.
    QString finish(qint64 elapsedMs);
    // What ends a redrawn line before other text is written below it; empty when none is drawn.
    QString interrupt();

private:
    QString step_;
    bool terminal_;
    std::optional<int> percent_;
    QString drawn_; // the terminal line on screen, without its control characters
};

// Whole seconds as h:mm:ss.
QString DurationText(qint64 milliseconds);

// What is left of a step that took elapsedMs for percent: the same pace to the end. Nothing
// before the first percent.
std::optional<qint64> RemainingMs(int percent, qint64 elapsedMs);
