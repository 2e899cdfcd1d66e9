/*
 * Turns a disc run's reports into one console step. stepStarted notes each step except encoding,
 * titleProgress and titleDone track the titles being encoded in a map, and discProgress records
 * the time left the run tells. Every report and each tick goes through redraw, which hands the
 * console the disc's percent, the time left counted down since the last report and, on a terminal,
 * the running titles or step. Titles reported as reused are remembered so that their later reports
 * are ignored; begin comes before the reports and end after them.
 */
#include "cli/DiscProgress.h"

#include "cli/Console.h"
#include "disc/DiscWords.h"

#include <algorithm>

DiscProgress::DiscProgress(Console& console, bool terminal, int titleCount)
    : console_(console), terminal_(terminal), titleCount_(titleCount)
{
}

void DiscProgress::begin()
{
    console_.beginStep(QStringLiteral("disc"));
}

void DiscProgress::stepStarted(DiscRun::Step step)
{
    step_ = step;
    // The encodes tell their own progress, title by title.
    if (step != DiscRun::Step::Encode)
        console_.note(DiscStepText(step));
}

void DiscProgress::titleProgress(int title, int percent)
{
    // A reused title's reports are dropped, as titleReused explains.
    if (reused_.contains(title))
        return;
    auto found = running_.find(title);
    // A title's first report starts its clock and its plain line, so its time counts from that
    // report.
    if (found == running_.end()) {
        const QString name = QStringLiteral("title %1").arg(title + 1);
        found = running_.insert(title, RunningTitle{0, {}, ProgressLine(name, false)});
        found->clock.start();
    }
    // Percents outside 0..100 are clamped: -5 shows as 0, 120 as 100.
    found->percent = std::clamp(percent, 0, 100);
    if (!terminal_) {
        // On a pipe the plain line gives text only at a new whole percent; its trailing newline is
        // chopped off before it is noted.
        const QString lines = found->plainLine.update(found->percent, found->clock.elapsed());
        if (!lines.isEmpty())
            console_.note(lines.chopped(1));
    }
    // Only the disc's own reports carry a percent; a title's report redraws with none.
    redraw(std::nullopt);
}

void DiscProgress::titleDone(int title, qint64 bytes)
{
    if (reused_.contains(title))
        return;
    const auto found = running_.constFind(title);
    // A title done with no report before it has no clock, so its line tells no time.
    const QString took =
        found == running_.cend() ? QString() : QStringLiteral(" in %1").arg(DurationText(found->clock.elapsed()));
    running_.remove(title);
    console_.note(QStringLiteral("title %1/%2 done%3, %4 MB")
                      .arg(title + 1)
                      .arg(titleCount_)
                      .arg(took)
                      .arg((bytes + 500'000) / 1'000'000));
}

void DiscProgress::titleReused(int title)
{
    // The run says so in its own note, and reports the title as done as well: it was done by
    // an earlier run, and none of its lines are news.
    reused_.insert(title);
    running_.remove(title);
}

void DiscProgress::discProgress(int percent, std::optional<qint64> remainingMs)
{
    remainingMs_ = remainingMs;
    // The moment of the report is kept so that remainingNow can count down from it.
    remainingToldAt_.start();
    redraw(percent);
}

void DiscProgress::tick()
{
    redraw(std::nullopt);
}

void DiscProgress::end(bool succeeded)
{
    running_.clear();
    console_.endStep(succeeded);
}

std::optional<qint64> DiscProgress::remainingNow() const
{
    if (!remainingMs_)
        return std::nullopt;
    // Between the run's reports the time left goes on running down.
    return std::max<qint64>(0, *remainingMs_ - remainingToldAt_.elapsed());
}

QString DiscProgress::detail() const
{
    switch (step_) {
    case DiscRun::Step::Menu:
        return QStringLiteral("making the menu");
    case DiscRun::Step::Author:
        return QStringLiteral("authoring");
    case DiscRun::Step::Image:
        return QStringLiteral("packing the image");
    case DiscRun::Step::Check:
        return QStringLiteral("checking the disc");
    case DiscRun::Step::Encode:
        break;
    }
    // During encoding the detail lists every running title in index order: titles 0 and 2 of 3 at
    // 45 and 10 percent give "title 1/3 45%, title 3/3 10%".
    QStringList titles;
    for (auto title = running_.cbegin(); title != running_.cend(); ++title)
        titles << QStringLiteral("title %1/%2 %3%").arg(title.key() + 1).arg(titleCount_).arg(title->percent);
    return titles.join(QStringLiteral(", "));
}

void DiscProgress::redraw(std::optional<int> percent)
{
    // A pipe gets no detail, since its titles have plain lines of their own.
    console_.progress(percent, remainingNow(), terminal_ ? detail() : QString());
}
