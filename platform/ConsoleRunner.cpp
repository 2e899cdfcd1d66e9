/*
 * Each start() builds one Child (a GroupedProcess plus its CursorLineBuilder), wires the process's
 * readyRead and finished signals to readBlocks and finishChild, and keeps it in child_ until it
 * ends or stop() is called. Handlers capture the raw Child pointer and compare it with child_
 * before acting, so events from a child that was stopped or replaced are dropped. A Child is never
 * deleted inside its own process's signal; it is handed to a zero-delay timer instead.
 */
#include "platform/ConsoleRunner.h"

#include "platform/AppError.h"
#include "platform/CursorLineBuilder.h"
#include "platform/GroupedProcess.h"

#include <QTimer>

namespace {

// The most bytes taken per read, so one readyRead may yield several blocks, each fed and reported
// in turn.
constexpr qint64 kBlockSize = 1024;
// How long start() blocks waiting for the program to start before it throws.
constexpr int kStartWaitMs = 30000;

} // namespace

// The process and its line builder live and die together, so a deleted child leaves no half-built
// line behind.
struct ConsoleRunner::Child {
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
        : process(program, arguments, environment)
    {
    }

    GroupedProcess process;
    CursorLineBuilder lines;
};

ConsoleRunner::ConsoleRunner(QObject* parent) : QObject(parent) {}

ConsoleRunner::~ConsoleRunner()
{
    stop();
}

void ConsoleRunner::setCommand(const QString& program, const QStringList& arguments)
{
    program_ = program;
    arguments_ = arguments;
}

qint64 ConsoleRunner::processId() const
{
    return child_ ? child_->process.processId() : 0;
}

void ConsoleRunner::start()
{
    if (child_)
        throw AppError(QStringLiteral("Cannot perform this operation when process is running"));

    // Without a set environment, the child gets the system environment.
    auto child = std::make_unique<Child>(program_, arguments_,
                                         environment_.value_or(QProcessEnvironment::systemEnvironment()));
    // The lambdas need a pointer that stays valid after the unique_ptr has been moved into child_.
    Child* raw = child.get();
    GroupedProcess& process = child->process;
    process.connectFiles(standardInput_, standardOutput_);
    connect(&process, &QProcess::readyRead, this, [this, raw] { readBlocks(raw); });
    // Output still buffered is read first and the unfinished line flushed, so ended always comes
    // after all of the child's text.
    connect(&process, &QProcess::finished, this, [this, raw](int exitCode, QProcess::ExitStatus status) {
        readBlocks(raw);
        for (const CursorLineBuilder::Report& report : raw->lines.finish())
            emit textRead(report.text, report.startsOnNewLine);
        finishChild(raw, GroupedProcess::reportedExitCode(exitCode, status));
    });

    process.startReading();
    if (!process.waitForStarted(kStartWaitMs)) {
        const QString reason = process.errorString();
        // Disconnecting first means no event follows the throw; endGroup ends anything the child
        // may already have started.
        process.disconnect(this);
        process.endGroup();
        throw AppError(QStringLiteral("Cannot start the program \"%1\": %2").arg(program_, reason));
    }
    // Only from here on do the pointer checks accept this child's events.
    child_ = std::move(child);
}

void ConsoleRunner::readBlocks(Child* child)
{
    if (child_.get() != child)
        return;
    while (child->process.bytesAvailable() > 0) {
        const QByteArray block = child->process.read(kBlockSize);
        // An empty read ends the loop even if bytesAvailable still reports data.
        if (block.isEmpty())
            break;
        for (const CursorLineBuilder::Report& report : child->lines.feed(block)) {
            emit textRead(report.text, report.startsOnNewLine);
            // A handler may have stopped the runner.
            if (child_.get() != child)
                return;
        }
    }
}

void ConsoleRunner::finishChild(Child* child, quint32 exitCode)
{
    if (child_.get() != child)
        return;
    // This runs inside a signal of the child's own process object: delete it afterwards.
    child_.release();
    child->process.disconnect(this);
    QTimer::singleShot(0, [child] { delete child; });
    emit ended(exitCode);
}

void ConsoleRunner::stop()
{
    if (!child_)
        return;
    // Disconnected before the group is ended, so no finished or readyRead from this child reaches
    // the runner.
    Child* child = child_.release();
    child->process.disconnect(this);
    child->process.endGroup();
    // Stop may be called from a handler of this very child's output: delete it afterwards.
    QTimer::singleShot(0, [child] { delete child; });
}
