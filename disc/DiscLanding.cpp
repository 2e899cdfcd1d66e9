#include "disc/DiscLanding.h"

#include "conversion/DiscSizeModel.h"
#include "conversion/FfmpegQualityOptions.h"
#include "disc/DiscPlan.h"

#include <algorithm>
#include <cmath>

namespace {

// An upward correction that grows a title by less than this share of what it asked for has
// met the quality floor: the encoder spends no more bits on the picture, whatever it is asked.
constexpr double kLeastUsefulGrowth = 0.25;

// The rate factors searched, as logarithms: at this one every picture is at the finest quantizer.
constexpr double kFinestLogFactor = 30;

} // namespace

DiscLanding::DiscLanding(const QList<DiscTitle>& titles, const DiscSettings& settings, int planKbps)
    : tvStandard_(settings.tvStandard), gopPictures_(DiscGopPictures(settings)),
      qcompress_(FfmpegQcompress(settings.quality, EncodePass::Second)), capacityBytes_(settings.capacityBytes)
{
    int largestAudio = 0;
    const QList<int> audioKbps = TitlesAudioKbps(titles, settings);
    for (const DiscTitle& title : titles) {
        Title t;
        t.seconds = double(title.facts.playTimeMs) / 1000.0;
        t.audioKbps = audioKbps[titles_.size()];
        largestAudio = std::max(largestAudio, t.audioKbps);
        titles_ << t;
    }
    mostKbps_ = std::max(1, kDvdMaxBitrateKbps - largestAudio);
    QList<qint64> titleBytes;
    const qint64 image = PredictedDiscBytes(titles, settings, planKbps, &titleBytes);
    qint64 mpegs = 0;
    for (const qint64 bytes : titleBytes)
        mpegs += bytes;
    overheadBytes_ = std::max<qint64>(0, image - mpegs);
}

qint64 DiscLanding::predictedBytes(int title, int videoKbps) const
{
    const Title& t = titles_[title];
    const ImageSize size = PredictedImageSize({t.seconds, videoKbps, t.audioKbps, tvStandard_, gopPictures_});
    return size.titleBytes + size.encoderStartBytes;
}

qint64 DiscLanding::aimBytes() const
{
    return qint64(std::floor(double(capacityBytes_) * kLandingAim));
}

void DiscLanding::setFinished(int title, qint64 bytes)
{
    titles_[title].state = State::Finished;
    titles_[title].bytes = bytes;
}

void DiscLanding::setRunning(int title, int videoKbps)
{
    titles_[title].state = State::Running;
    titles_[title].bytes = predictedBytes(title, videoKbps);
}

qint64 DiscLanding::committedBytes(int except) const
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (i != except && titles_[i].state != State::Waiting)
            bytes += titles_[i].bytes;
    }
    return bytes;
}

qint64 DiscLanding::waitingBytes(int videoKbps, int except) const
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (i != except && titles_[i].state == State::Waiting)
            bytes += predictedBytes(int(i), videoKbps);
    }
    return bytes;
}

void DiscLanding::setDemand(int title, FirstPassDemand demand)
{
    titles_[title].demand = std::move(demand);
}

QList<int> DiscLanding::sharedRates(int title) const
{
    const qint64 room = aimBytes() - overheadBytes_ - committedBytes(title);
    QList<int> open;
    bool everyDemandKnown = true;
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (i == title || titles_[i].state == State::Waiting) {
            open << int(i);
            everyDemandKnown = everyDemandKnown && titles_[i].demand.has_value();
        }
    }
    QList<int> rates(titles_.size(), 0);
    if (!everyDemandKnown) {
        const auto fits = [&](int kbps) { return predictedBytes(title, kbps) + waitingBytes(kbps, title) <= room; };
        const int rate = fits(1) ? LargestFittingBitrate(1, mostKbps(), fits) : 1;
        for (const int i : open)
            rates[i] = rate;
        return rates;
    }
    const DvdFrame frame = FrameOf(tvStandard_);
    const auto ratesAt = [&](double logFactor) {
        for (const int i : open) {
            const double kbps =
                titles_[i].demand->kbpsAt(std::exp(logFactor), double(frame.framesPerSecond), qcompress_);
            rates[i] = std::clamp(int(std::floor(kbps)), 1, mostKbps());
        }
    };
    const auto fits = [&](double logFactor) {
        ratesAt(logFactor);
        qint64 bytes = 0;
        for (const int i : open)
            bytes += predictedBytes(i, rates[i]);
        return bytes <= room;
    };
    // The largest rate factor that fits: every title's bitrate grows with it, until its
    // pictures reach the finest quantizer.
    double low = -kFinestLogFactor;
    double high = kFinestLogFactor;
    // fits() leaves the rates at the factor it tried: the coarsest when even they do not fit,
    // the finest when every title can have all it would use.
    if (!fits(low) || fits(high))
        return rates;
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    ratesAt(low);
    return rates;
}

int DiscLanding::firstWaiting() const
{
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (titles_[i].state == State::Waiting)
            return int(i);
    }
    return -1;
}

int DiscLanding::mostUsableKbps(int title) const
{
    const Title& t = titles_[title];
    if (!t.demand)
        return mostKbps();
    const double kbps = t.demand->kbpsAt(std::exp(kFinestLogFactor), double(FrameOf(tvStandard_).framesPerSecond),
                                         qcompress_);
    return std::clamp(int(std::ceil(kbps)), 1, mostKbps());
}

qint64 DiscLanding::roomUnusedAfter(int title, qint64 bytes) const
{
    qint64 room = aimBytes() - overheadBytes_ - committedBytes(title) - bytes;
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (i != title && titles_[i].state == State::Waiting)
            room -= predictedBytes(int(i), mostUsableKbps(int(i)));
    }
    return std::max<qint64>(0, room);
}

int DiscLanding::rateForNext(int title) const
{
    return sharedRates(title)[title];
}

qint64 DiscLanding::projectedImageBytes() const
{
    qint64 bytes = overheadBytes_ + committedBytes(-1);
    const int next = firstWaiting();
    if (next < 0)
        return bytes;
    const QList<int> rates = sharedRates(next);
    for (qsizetype i = 0; i < titles_.size(); ++i) {
        if (titles_[i].state == State::Waiting)
            bytes += predictedBytes(int(i), rates[i]);
    }
    return bytes;
}

std::optional<int> DiscLanding::correction(int title, int videoKbps, qint64 bytes, int corrections,
                                           qint64 previousBytes) const
{
    const double capacity = double(capacityBytes_);
    const qint64 others = overheadBytes_ + committedBytes(title);
    // Titles still to come, or still being encoded, take up what this one missed: the last one
    // to finish lands the disc.
    bool othersOpen = false;
    for (qsizetype i = 0; i < titles_.size(); ++i)
        othersOpen = othersOpen || (i != title && titles_[i].state != State::Finished);

    qint64 wanted = bytes;
    if (othersOpen) {
        // Unless this one took so much that the titles to come would all look worse, or more
        // than they can give at the lowest bitrate. What they cannot use (their pictures at the
        // finest quantizer already) this one may have.
        const qint64 share = predictedBytes(title, videoKbps);
        const qint64 unused = roomUnusedAfter(title, share);
        const bool tooLarge = (double(bytes) > double(share) * (1.0 + kTitleOvershootAllowed) && bytes > share + unused)
                              || double(others + bytes + waitingBytes(1, title)) > capacity * kLandingHighest;
        if (tooLarge)
            wanted = share + unused;
    } else {
        const double image = double(others + bytes);
        if (image > capacity * kLandingHighest || image < capacity * kLandingLowest)
            wanted = aimBytes() - others;
    }
    if (wanted == bytes)
        return std::nullopt;

    const bool overflows = double(others + bytes) > capacity;
    // Past the usual number of tries only an image that would not fit is tried again.
    if (corrections >= (overflows ? 2 * kMostCorrections : kMostCorrections))
        return std::nullopt;
    if (wanted > bytes) {
        if (videoKbps >= mostKbps())
            return std::nullopt;
        // Only after a correction upwards: one downwards had a smaller result by design.
        if (previousBytes > 0 && bytes >= previousBytes
            && double(bytes - previousBytes) < kLeastUsefulGrowth * double(wanted - previousBytes))
            return std::nullopt;
    }

    // The bitrate moves the video's bytes; the sound and the stream's own bytes stay.
    const qint64 fixed = predictedBytes(title, 0);
    if (bytes <= fixed || wanted <= fixed)
        return wanted < bytes ? std::optional<int>(1) : std::nullopt;
    const double scale = double(wanted - fixed) / double(bytes - fixed);
    const int rate = std::clamp(int(std::floor(videoKbps * scale)), 1, mostKbps());
    if (rate == videoKbps)
        return std::nullopt;
    return rate;
}
