/*
 * Drives the end of one title's work as a chain on the event loop: an optional subtitle step
 * first, then a background hash of the partial MPEG, then FinishTitle, with end() emitting
 * finished() once the chain stops. running_ gates every callback, so after stop() nothing more is
 * reported. Each completion handler also compares the stored pointer with the one it captured, so
 * a completion from a worker that stop() already let go of is ignored.
 */
#include "disc/TitleFinishStep.h"

#include "conversion/PlayTime.h"
#include "platform/BackgroundWork.h"

#include <QFileInfo>
#include <QTimer>

TitleFinishStep::TitleFinishStep(TitleFinishRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request))
{
}

TitleFinishStep::~TitleFinishStep()
{
    stop();
}

void TitleFinishStep::start()
{
    if (running_)
        return;
    running_ = true;
    if (!request_.subtitles) {
        // With nothing to draw, hashing is still deferred to the event loop so that start() itself
        // never reports; a stop() before the timer fires leaves running_ false and the lambda does
        // nothing.
        QTimer::singleShot(0, this, [this] {
            if (running_)
                hash();
        });
        return;
    }
    subtitleWork_ = new TitleSubtitleStep(*request_.subtitles, request_.drawer, this);
    connect(subtitleWork_, &TitleSubtitleStep::note, this, &TitleFinishStep::note);
    connect(subtitleWork_, &TitleSubtitleStep::toolLine, this, &TitleFinishStep::toolLine);
    TitleSubtitleStep* work = subtitleWork_;
    connect(work, &TitleSubtitleStep::finished, this, [this, work](const QString& error) {
        // A worker already dropped by stop() has subtitleWork_ cleared, so its late finished
        // signal lands here and is ignored.
        if (subtitleWork_ != work)
            return;
        work->deleteLater();
        subtitleWork_ = nullptr;
        if (!running_)
            return;
        if (!error.isEmpty())
            end(error);
        else
            hash();
    });
    work->start();
}

void TitleFinishStep::stop()
{
    running_ = false;
    if (subtitleWork_) {
        subtitleWork_->stop();
        subtitleWork_->deleteLater();
        subtitleWork_ = nullptr;
    }
    if (hashing_) {
        hashing_->stop();
        hashing_->deleteLater();
        hashing_ = nullptr;
    }
}

void TitleFinishStep::hash()
{
    TitleRecord& record = request_.record;
    const QString mpeg = request_.files.partial;
    // Size and play time are read before hashing; when the play time cannot be read, the
    // encoding's source play time is recorded instead.
    record.mpegBytes = QFileInfo(mpeg).size();
    record.mpegPlayTimeMs = ReadPlayTime(mpeg).value_or(record.encoding.playTimeMs);
    // The hash reads the whole MPEG: off the event loop.
    auto hash = std::make_shared<QByteArray>();
    hashing_ = new BackgroundWork([hash, mpeg](const std::atomic_bool& stop) { *hash = ContentHash(mpeg, &stop); },
                                  this);
    BackgroundWork* hashing = hashing_;
    connect(hashing, &BackgroundWork::finished, this, [this, hashing, hash] {
        if (hashing_ != hashing)
            return;
        hashing->deleteLater();
        hashing_ = nullptr;
        if (!running_)
            return;
        // An empty hash here means the read failed: a stop clears hashing_ first, so a stopped
        // hash returns at the pointer check above and never reaches this line.
        if (hash->isEmpty()) {
            end(request_.title + QStringLiteral(": cannot read back %1").arg(request_.files.partial));
            return;
        }
        request_.record.mpegHash = *hash;
        const QString failure = FinishTitle(request_.files, request_.record);
        end(failure.isEmpty() ? QString() : request_.title + QStringLiteral(": ") + failure);
    });
    hashing->start();
}

void TitleFinishStep::end(const QString& error)
{
    running_ = false;
    emit finished(error, request_.record);
}
