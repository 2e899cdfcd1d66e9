/*
 * Writes the command line's output, flushing each piece at once: notes, errors and tool lines go
 * to the error stream, results to the output stream. From beginStep to endStep a step's progress
 * line lives in line_, and any other text first has that line interrupted so the text lands below
 * it. The detail level decides which notes, tool lines and progress are written, while errors and
 * results are written at every level.
 */
#include "cli/Console.h"

Console::Console(Detail detail, bool terminal, FILE* out, FILE* err)
    : detail_(detail), terminal_(terminal), out_(out), err_(err)
{
}

QString TerminalText(const QString& text)
{
    QString plain = text;
    // Only CR LF pairs are changed: "a\r\nb" becomes "a\nb", and a lone CR stays as it is.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plain;
}

void Console::write(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void Console::leaveProgressLine()
{
    if (line_)
        write(err_, line_->interrupt());
}

void Console::note(const QString& text)
{
    if (detail_ == Detail::Quiet)
        return;
    leaveProgressLine();
    write(err_, TerminalText(text) + QLatin1Char('\n'));
}

void Console::error(const QString& text)
{
    leaveProgressLine();
    write(err_, QStringLiteral("tamsel: ") + TerminalText(text) + QLatin1Char('\n'));
}

void Console::toolLine(const QString& line)
{
    if (detail_ != Detail::Verbose)
        return;
    leaveProgressLine();
    write(err_, line + QLatin1Char('\n'));
}

void Console::result(const QString& text)
{
    leaveProgressLine();
    write(out_, text + QLatin1Char('\n'));
}

bool Console::ask(const QString& question, bool answeredYes)
{
    if (answeredYes) {
        note(question + QStringLiteral(" Yes (--yes)"));
        return true;
    }
    // Without --yes the question goes out as an error, so it shows even under --quiet, and false
    // tells the caller to stop.
    error(question + QStringLiteral("\n(a question: --yes answers it with yes)"));
    return false;
}

void Console::beginStep(const QString& name)
{
    // Replaces any line a previous step left without endStep, writing nothing for it, and restarts
    // the step's clock.
    line_.emplace(name, terminal_);
    stepClock_.start();
    // Draws the line at once with no percent known yet.
    progress(std::nullopt);
}

void Console::progress(std::optional<int> percent)
{
    progress(percent, std::nullopt, QString());
}

void Console::progress(std::optional<int> percent, std::optional<qint64> remainingMs, const QString& detail)
{
    // Progress outside a step, or under --quiet, is dropped.
    if (!line_ || detail_ == Detail::Quiet)
        return;
    write(err_, line_->update(percent, stepClock_.elapsed(), remainingMs, detail));
}

void Console::endStep(bool succeeded)
{
    if (!line_)
        return;
    // A failed step only has its line interrupted, with no finished time, and the line is cleared
    // in every case.
    if (detail_ != Detail::Quiet) {
        if (succeeded)
            write(err_, line_->finish(stepClock_.elapsed()));
        else
            leaveProgressLine();
    }
    line_.reset();
}
