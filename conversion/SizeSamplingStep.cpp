/*
 * Runs the sampling as a chain of ffmpeg encodes driven by the runner's ended signal. start()
 * checks the request and plans the spans, nextSample() launches the command for the next span, and
 * onSampleEnded() weighs its statistics, then either launches another sample or ends. Every
 * outcome passes through end(), which stops the step before emitting finished with the sampled
 * forecast or, through fallBack(), the bitrate-alone forecast and a reason. running_ guards the
 * deferred lambdas and late signals, so nothing is reported after stop(). The folder holds one
 * sample file and one stats file, reused for each sample.
 */
#include "conversion/SizeSamplingStep.h"

#include "platform/LineRunner.h"
#include "platform/StrictNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Fixed names, so each sample overwrites the one before it.
const QString kSampleName = QStringLiteral("sample.mpg");
const QString kStatsName = QStringLiteral("sample.vstats");

int wholeOrZero(const QString& text)
{
    int value = 0;
    // A text TryStrToInt rejects gives 0, which start() treats as no video bitrate to sample.
    return TryStrToInt(text, value) ? value : 0;
}

} // namespace

SizeSamplingStep::SizeSamplingStep(SizeSamplingRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request))
{
}

SizeSamplingStep::~SizeSamplingStep()
{
    // Ends any sample still running and removes the folder, as stop() does.
    stop();
}

int SizeSamplingStep::videoKbpsOf(const EncodeSettings& settings)
{
    return wholeOrZero(settings.videoBitrate);
}

int SizeSamplingStep::audioKbpsOf(const EncodeSettings& settings)
{
    return wholeOrZero(settings.audioBitrate);
}

void SizeSamplingStep::start()
{
    // A restart first discards the earlier run's runner and folder.
    stop();
    running_ = true;
    weights_.clear();
    const std::optional<qint64> playTime = request_.playTimeMilliseconds;
    // Failures found inside start() go through fallBackLater(), so finished is emitted from the
    // event loop and never from within start().
    if (!request_.encoder || request_.encoder->name() != QStringLiteral("ffmpeg")) {
        // mencoder's rate control is another one; nothing here has been measured against it.
        fallBackLater(QStringLiteral("only ffmpeg's encodes are sampled"));
        return;
    }
    // Whole groups of pictures of the length the conversion asks for.
    const DvdFrame frame = request_.settings.frame();
    int gop = frame.gopLength;
    try {
        // The conversion's own -g overrides the frame's default GOP length; conversion() may throw
        // for settings it refuses.
        gop = WholeOption(request_.encoder->conversion(request_.settings).arguments, QStringLiteral("-g"), gop);
    } catch (const std::exception& error) {
        // Settings the conversion itself would refuse, with the same words.
        fallBackLater(QString::fromUtf8(error.what()));
        return;
    }
    // For example 3 GOPs of 15 frames at 25 fps give 1.8 s; a -g of 0 or less counts as 1.
    const double seconds = double(request_.gopsPerSample * std::max(1, gop)) / double(frame.framesPerSecond);
    // A missing play time becomes 0 s, for which ChooseSampleSpans returns no spans and the step
    // falls back.
    spans_ = ChooseSampleSpans(playTime ? double(*playTime) / 1000.0 : 0.0, request_.count, seconds);
    if (spans_.isEmpty() || videoKbpsOf(request_.settings) <= 0) {
        fallBackLater(QStringLiteral("nothing to sample"));
        return;
    }
    // A folder of the step's own, never beside the user's files.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tamsel-sample-XXXXXX"));
    // The error text is read before reset() destroys the directory object.
    if (!folder_->isValid()) {
        const QString why = folder_->errorString();
        folder_.reset();
        fallBackLater(QStringLiteral("no folder for the samples (%1)").arg(why));
        return;
    }
    // The runner is made for each start and owned by the step; stop() disconnects it and deletes
    // it later.
    runner_ = new LineRunner(this);
    // Keeps the last non-blank output line so a failure note can quote it.
    connect(runner_, &LineRunner::lineRead, this, [this](const QString& line, LineSplitter::Kind) {
        if (!line.trimmed().isEmpty())
            lastLine_ = line.trimmed();
    });
    connect(runner_, &LineRunner::ended, this, &SizeSamplingStep::onSampleEnded);
    // Deferred, so no sample starts within start(); a stop() before this runs leaves running_
    // false, and nothing starts.
    QTimer::singleShot(0, this, [this] {
        if (running_)
            nextSample();
    });
}

void SizeSamplingStep::nextSample()
{
    // The number of weights so far indexes the next span, so the first run uses spans_[0]; with
    // five spans progress reads 0, 20, 40, 60 and 80.
    const qsizetype index = weights_.size();
    emit progress(int(index * 100 / spans_.size()));
    EncodeSettings settings = request_.settings;
    // The output goes into the step's folder, so the conversion's real target is never written.
    settings.outputFile = folder_->filePath(kSampleName);
    const QString stats = folder_->filePath(kStatsName);
    // Removing the old statistics keeps a sample that writes none from being weighed by the
    // previous one's file.
    QFile::remove(stats);
    ToolCommand command;
    try {
        command = SampleCommand(request_.encoder->conversion(settings), spans_[index], settings.outputFile, stats);
    } catch (const std::exception& error) {
        // Settings the conversion itself would refuse, with the same words.
        fallBack(QString::fromUtf8(error.what()));
        return;
    }
    lastLine_.clear();
    runner_->setCommand(command.program, command.arguments);
    runner_->start();
}

void SizeSamplingStep::onSampleEnded(quint32 exitCode, const QString& notStarted)
{
    // A signal arriving after stop() is ignored.
    if (!running_)
        return;
    if (!notStarted.isEmpty()) {
        fallBack(QStringLiteral("the sample encode did not start (%1)").arg(notStarted));
        return;
    }
    if (exitCode != 0) {
        fallBack(lastLine_.isEmpty() ? QStringLiteral("the sample encode failed (exit code %1)").arg(exitCode)
                                     : QStringLiteral("the sample encode failed (exit code %1: %2)")
                                           .arg(exitCode)
                                           .arg(lastLine_));
        return;
    }
    QFile file(folder_->filePath(kStatsName));
    // A stats file that cannot be opened reads as no frames and falls back like an empty one.
    const QList<qint64> sizes =
        file.open(QIODevice::ReadOnly) ? FrameSizesOf(QString::fromLatin1(file.readAll())) : QList<qint64>();
    file.close();
    if (sizes.isEmpty()) {
        fallBack(QStringLiteral("the sample encode wrote no pictures"));
        return;
    }
    weights_.append(WeighSample(sizes));
    const EncodeSettings& s = request_.settings;
    const double framesPerSecond = double(s.frame().framesPerSecond);
    // Sampling goes on until every span is done or the samples show rate control holding the
    // bitrate; with five spans at 5000 kbit/s, two samples each above 6000 skip the other three.
    if (weights_.size() < spans_.size() && !SamplesSettleOnTheBitrate(weights_, framesPerSecond, videoKbpsOf(s))) {
        nextSample();
        return;
    }

    // Pools every sample taken, including when sampling stopped early.
    const std::optional<double> finest = SampledVideoKbps(weights_, framesPerSecond);
    if (!finest) {
        fallBack(QStringLiteral("the samples held no pictures"));
        return;
    }
    emit progress(100);
    // The empty note marks a forecast that stands on the samples.
    end(ForecastSampledSize(request_.playTimeMilliseconds, videoKbpsOf(s), *finest, audioKbpsOf(s), s.tvStandard),
        QString());
}

void SizeSamplingStep::fallBackLater(const QString& why)
{
    // why is captured by value because the call runs later; the running_ check drops it if stop()
    // came first.
    QTimer::singleShot(0, this, [this, why] {
        if (running_)
            fallBack(why);
    });
}

void SizeSamplingStep::fallBack(const QString& why)
{
    const EncodeSettings& s = request_.settings;
    // The note is kBitrateAloneNote followed by the reason.
    end(ForecastSize(request_.playTimeMilliseconds, videoKbpsOf(s), audioKbpsOf(s), s.tvStandard),
        kBitrateAloneNote + why);
}

void SizeSamplingStep::end(const SizeForecast& forecast, const QString& note)
{
    // Stopping first leaves the step idle, with its runner and folder gone, before any slot sees
    // finished.
    stop();
    emit finished(forecast, note);
}

void SizeSamplingStep::stop()
{
    running_ = false;
    if (runner_) {
        // Disconnecting keeps a late ended signal from reaching onSampleEnded; deleteLater is used
        // because this can run inside the runner's own ended emission.
        runner_->disconnect(this);
        runner_->stop();
        runner_->deleteLater();
        runner_ = nullptr;
    }
    // The samples and their statistics go with the folder.
    folder_.reset();
}
