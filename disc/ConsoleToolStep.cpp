/*
 * Runs one console tool through a ConsoleRunner that the step owns. It passes each line on, keeps
 * the last lines and emits progress percentages that only rise. start builds the runner but leaves
 * the echoed command line and the launch to the event loop. running_ is the flag every queued
 * handler checks, so stop, including one called by a listener reacting to a signal, silences
 * everything that follows.
 */
#include "disc/ConsoleToolStep.h"

#include "platform/AppError.h"
#include "platform/ConsoleRunner.h"

#include <QFileInfo>
#include <QTimer>

ConsoleToolStep::ConsoleToolStep(ConsoleToolRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request))
{
}

ConsoleToolStep::~ConsoleToolStep()
{
    stop();
}

QString ConsoleToolStep::toolName() const
{
    return QFileInfo(request_.step.command.program).fileName();
}

void ConsoleToolStep::start()
{
    // A second start while the tool runs is ignored.
    if (running_)
        return;
    running_ = true;
    const ToolStep& step = request_.step;
    runner_ = new ConsoleRunner(this);
    if (request_.environment)
        runner_->setEnvironment(*request_.environment);
    runner_->setCommand(step.command.program, step.command.arguments);
    runner_->setStandardInputFile(step.standardInput);
    runner_->setStandardOutputFile(step.standardOutput);
    // Queued: a listener may end the step, and a runner must not be ended from inside its own
    // report.
    connect(runner_, &ConsoleRunner::textRead, this, &ConsoleToolStep::onText, Qt::QueuedConnection);
    connect(
        runner_, &ConsoleRunner::ended, this,
        [this](quint32 exitCode) {
            // An end that arrives after stop reports nothing.
            if (!running_)
                return;
            running_ = false;
            emit finished(exitCode, QString());
        },
        Qt::QueuedConnection);
    // The log shows the files a filter reads and writes as a shell would.
    QString shown = step.command.rendered;
    if (!step.standardInput.isEmpty())
        shown += QStringLiteral(" < \"%1\"").arg(step.standardInput);
    if (!step.standardOutput.isEmpty())
        shown += QStringLiteral(" > \"%1\"").arg(step.standardOutput);
    // Deferred to the event loop, so neither line nor finished is ever emitted from inside start.
    QTimer::singleShot(0, this, [this, shown] {
        if (!running_)
            return;
        emit line(shown);
        // Checked again because a listener of line may have stopped the step.
        if (!running_)
            return;
        try {
            runner_->start();
        } catch (const AppError& error) {
            running_ = false;
            emit finished(0, error.message());
        }
    });
}

void ConsoleToolStep::stop()
{
    running_ = false;
    if (runner_) {
        runner_->stop();
        runner_->deleteLater();
        runner_ = nullptr;
    }
}

void ConsoleToolStep::onText(const QString& text, bool startsOnNewLine)
{
    if (!running_)
        return;
    // Text that continues the current line, such as a progress counter rewritten in place,
    // replaces the last kept line instead of adding a new one.
    if (startsOnNewLine)
        lastLines_.add(text);
    else
        lastLines_.replaceLast(text);
    if (startsOnNewLine) {
        emit line(text);
        if (!running_)
            return;
    }
    std::optional<int> percent;
    // A progress reader that throws on a line counts as giving no progress for it.
    try {
        if (request_.progress)
            percent = request_.progress->percentFor(text);
    } catch (const std::exception&) {
        // No progress in this line.
    }
    // Percentages only rise: after 55 has been emitted, a line read as 40 emits nothing.
    if (percent && *percent > percent_) {
        percent_ = *percent;
        emit progress(percent_);
    }
}
