/*
 * Runs a title's ffmpeg passes one after another through one LineRunner, turning its output into
 * tool lines, an overall percentage and one finished report. start chooses the range of passes;
 * runPass builds each pass's command and starts it from the event loop; onLine reads progress;
 * onPassEnded moves to the next pass or judges the MPEG. running_ is checked after every emit,
 * since a listener may stop the step from inside a signal, after which nothing more is reported.
 */
#include "disc/TitleEncodeStep.h"

#include "conversion/EncoderResult.h"
#include "conversion/FfmpegProgress.h"
#include "conversion/PlayTime.h"
#include "platform/LineRunner.h"

#include <QFileInfo>
#include <algorithm>

TitleEncodeStep::TitleEncodeStep(TitleEncodeRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request)), passes_(PassesOf(request_.encoding))
{
}

TitleEncodeStep::~TitleEncodeStep()
{
    stop();
}

void TitleEncodeStep::start()
{
    if (running_)
        return;
    running_ = true;
    const int last = int(passes_.size()) - 1;
    // lastPass -1 means the title's last; otherwise it is clamped to no less than the first, so
    // firstPass 1 with lastPass 0 runs pass 1 alone.
    pass_ = std::clamp(request_.firstPass, 0, last);
    lastPass_ = request_.lastPass < 0 ? last : std::clamp(request_.lastPass, pass_, last);
    runner_ = new LineRunner(this);
    // Queued: a listener may end the step, and a runner must not be ended from inside its own
    // report of a line.
    connect(runner_, &LineRunner::lineRead, this, &TitleEncodeStep::onLine, Qt::QueuedConnection);
    connect(runner_, &LineRunner::ended, this, &TitleEncodeStep::onPassEnded, Qt::QueuedConnection);
    runPass();
}

void TitleEncodeStep::stop()
{
    running_ = false;
    if (runner_) {
        // stop emits no finished; end below is the path that does.
        runner_->stop();
        runner_->deleteLater();
        runner_ = nullptr;
    }
}

void TitleEncodeStep::runPass()
{
    const ToolCommand command = TitlePassCommand(request_.ffmpeg, request_.encoding, passes_[pass_], request_.threads,
                                                 request_.files.passLog, request_.files.partial);
    // A fresh reader and line record for each pass, so an error quotes only the failing pass's
    // lines.
    reader_ = std::make_unique<FfmpegProgress>();
    lastLines_.clear();
    // Told from the event loop, as every other report.
    QMetaObject::invokeMethod(
        this,
        [this, command] {
            // Checked twice: a stop before this queued call, or from a toolLine listener, leaves
            // the runner unstarted.
            if (!running_)
                return;
            emit toolLine(command.rendered);
            if (!running_)
                return;
            runner_->setCommand(command.program, command.arguments);
            runner_->start();
        },
        Qt::QueuedConnection);
}

void TitleEncodeStep::onLine(const QString& line, LineSplitter::Kind kind)
{
    if (!running_)
        return;
    // Only whole lines are kept and echoed; other kinds are read for progress alone.
    if (kind == LineSplitter::Kind::EntireLine) {
        lastLines_.add(line);
        emit toolLine(line);
        if (!running_)
            return;
    }
    std::optional<int> percent;
    try {
        percent = reader_->percentFor(line);
    } catch (const std::exception&) {
        // A line the reader cannot make sense of tells no progress; the encode goes on.
    }
    if (!percent)
        return;
    const int passes = int(passes_.size());
    // The second of two passes at 40% gives (100 + 40) / 2 = 70; a repeated value is not emitted.
    const int overall = (pass_ * 100 + *percent) / passes;
    if (overall == percent_)
        return;
    percent_ = overall;
    emit progress(overall);
}

void TitleEncodeStep::onPassEnded(quint32 exitCode, const QString& notStarted)
{
    if (!running_)
        return;
    if (!notStarted.isEmpty()) {
        end(QStringLiteral("%1: ffmpeg could not be started: %2").arg(request_.title, notStarted));
        return;
    }
    const int passes = int(passes_.size());
    if (exitCode != 0) {
        QString why = QStringLiteral("%1: ffmpeg ended with exit code %2").arg(request_.title).arg(exitCode);
        if (passes > 1)
            why += QStringLiteral(" in pass %1").arg(pass_ + 1);
        end(why + lastLines_.sentence());
        return;
    }
    // A pass that ended well leads to the next one in range.
    if (pass_ < lastPass_) {
        ++pass_;
        runPass();
        return;
    }
    // A first pass alone writes no MPEG (its output is /dev/null), so it ends with 0 bytes and
    // nothing to judge.
    if (passes_[pass_] == EncodePass::First) {
        end(QString());
        return;
    }
    const TitleEncoding& e = request_.encoding;
    const ConversionVerdict verdict =
        JudgeConversion(exitCode, request_.files.partial, e.source, ProbedPlayTime{e.source, e.playTimeMs});
    if (!verdict.succeeded) {
        end(request_.title + QStringLiteral(": ") + verdict.failureLines.join(QLatin1Char(' ')));
        return;
    }
    end(QString(), QFileInfo(request_.files.partial).size());
}

void TitleEncodeStep::end(const QString& error, qint64 bytes)
{
    // Reached only after the runner reported its end, so it is deleted without being stopped.
    running_ = false;
    if (runner_) {
        runner_->deleteLater();
        runner_ = nullptr;
    }
    emit finished(error, bytes);
}
