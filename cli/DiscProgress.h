#pragma once

#include "cli/ProgressLine.h"
#include "disc/DiscRun.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

class Console;

// The progress of a disc's run as the command line shows it. The disc is the console's step,
// with the time left as the run tells it; on a terminal its redrawn line ends with the titles
// being encoded ("title 2/3 45%") or the step that runs; on a pipe every title also gets plain
// lines of whole percents. A title that is done leaves a line of its own on both; the line is
// drawn again at the next report or tick, so that a note of the run that follows does not leave
// a stale drawing above it.
class DiscProgress {
public:
    DiscProgress(Console& console, bool terminal, int titleCount);

    void begin();
    void stepStarted(DiscRun::Step step);
    void titleProgress(int title, int percent);
    void titleDone(int title, qint64 bytes);
    void titleReused(int title);
    void discProgress(int percent, std::optional<qint64> remainingMs);
    // Redraws the terminal's line with its clocks moved on.
    void tick();
    void end(bool succeeded);

    // What follows the disc's times on a terminal's line now.
    QString detail() const;

private:
    struct RunningTitle {
        int percent = 0;
        QElapsedTimer clock;
        ProgressLine plainLine; // a pipe's lines of this title
    };

    std::optional<qint64> remainingNow() const;
    void redraw(std::optional<int> percent);

    Console& console_;
    bool terminal_;
    int titleCount_;
    DiscRun::Step step_ = DiscRun::Step::Encode;
    QMap<int, RunningTitle> running_; // by title index, in the disc's order
    QSet<int> reused_;
    std::optional<qint64> remainingMs_;
    QElapsedTimer remainingToldAt_;
};
