/*
 * Runs one command at a time in a GroupedProcess, splits its output into lineRead signals through
 * a LineSplitter, and reports its end once through ended. Each start builds a new Run, and the
 * connected lambdas capture that Run's pointer, so finishRun can tell a current run from a
 * replaced one. stop takes the Run out of run_ and disconnects it before ending the group, so it
 * reports nothing more. finishRun instead leaves deletion to a zero-delay timer, because it runs
 * inside the process's own signal.
 */
#include "platform/LineRunner.h"

#include "platform/GroupedProcess.h"

#include <QTimer>
#include <csignal>

// The splitter's sink emits on owner, so every line of this run is reported through the runner
// that built it.
struct LineRunner::Run {
    Run(LineRunner* owner, const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
        : process(program, arguments, environment),
          splitter([owner](const QString& line, LineSplitter::Kind kind) { emit owner->lineRead(line, kind); })
    {
    }

    GroupedProcess process;
    LineSplitter splitter;
};

LineRunner::LineRunner(QObject* parent) : QObject(parent)
{
}

LineRunner::~LineRunner()
{
    stop();
}

void LineRunner::setCommand(const QString& program, const QStringList& arguments)
{
    program_ = program;
    arguments_ = arguments;
}

bool LineRunner::isRunning() const
{
    return run_ && run_->process.state() != QProcess::NotRunning;
}

void LineRunner::start()
{
    // The old run is stopped silently, so the runner reports its end itself, which gives each
    // start exactly one end.
    if (run_) {
        stop();
        emit ended(StillActive, QString());
    }

    run_ = std::make_unique<Run>(this, program_, arguments_, environment_);
    Run* run = run_.get();
    GroupedProcess& process = run->process;
    process.connectFiles(standardInput_, standardOutput_);
    // Captures run rather than run_, so a late signal only ever feeds the splitter of its own run.
    connect(&process, &QProcess::readyRead, this, [run] { run->splitter.feed(run->process.readAll()); });
    connect(&process, &QProcess::finished, this, [this, run](int exitCode, QProcess::ExitStatus status) {
        // Output still buffered is split before finish flushes the tail, so every line is reported
        // before the end.
        run->splitter.feed(run->process.readAll());
        run->splitter.finish();
        finishRun(run, GroupedProcess::reportedExitCode(exitCode, status));
    });
    connect(&process, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        // Other errors are left to finished; a process that failed to start emits no finished, so
        // this is its only end.
        if (error != QProcess::FailedToStart)
            return;
        finishRun(run, NotStarted, QStringLiteral("A required Program doesn't exist."));
    });
    process.startReading();
}

void LineRunner::finishRun(Run* run, quint32 exitCode, const QString& notStartedReason)
{
    // A run that stop or a newer start has already replaced is ignored here.
    if (run_.get() != run)
        return;
    // This runs inside a signal of the run's own process, so the run is deleted afterwards.
    run_.release();
    run->process.disconnect(this);
    QTimer::singleShot(0, [run] { delete run; });
    // Emitted last, with run_ already empty, so a slot that calls start again creates no
    // StillActive end.
    emit ended(exitCode, notStartedReason);
}

void LineRunner::interrupt()
{
    if (run_)
        run_->process.signalGroup(SIGINT);
}

void LineRunner::stop()
{
    if (!run_)
        return;
    // run_ is empty before endGroup, and the Run is destroyed when this scope ends.
    const std::unique_ptr<Run> run = std::move(run_);
    run->process.disconnect(this);
    run->process.endGroup();
}

bool LineRunner::waitForEnd(int milliseconds)
{
    if (!run_)
        return true;
    return run_->process.waitForFinished(milliseconds);
}
