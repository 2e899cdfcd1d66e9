#include "conversion/DiscSizeModel.h"

#include "platform/StrictNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSector = 2048;

// Measured with bench/calibrate-size on 20-second noise-rich titles, ffmpeg and mencoder,
// 2000 to 8000 kbit/s, PAL and NTSC (figures in bench/size-model.md); the pack census of each
// title splits its bytes into full packs of video and audio and the rest.

// Per VOBU beyond full packs of the streams: its navigation pack (2048), the padding that
// fills the last pack before the next group of pictures, and the frames' time stamps.
// Measured 2928 to 3657 bytes; this is the mean.
constexpr long double kBytesPerVobu = 3248;

// Both encoders start their rate control high: the first group of pictures comes out several
// times its share, and what follows does not quite make it up. Measured beyond the asked
// bitrates: ffmpeg 22 to 90 KB, mencoder 90 to 180 KB (more at low bitrates), about the same
// for 10- and 20-second titles. 128 KB covers ffmpeg's and most of mencoder's, and still puts
// a 6-second ffmpeg title within 2 %; on a film it is nothing.
constexpr qint64 kEncoderStartBytes = 128 * 1024;

// dvdauthor's files: VIDEO_TS.IFO and its BUP take 3 sectors each. VTS_01_0.IFO (and its BUP)
// holds 4 sectors of tables, then the time map (a 12-byte header and 4 bytes per entry, at
// most 2048 entries of a whole number of seconds each) and the VOBU address map (4 bytes
// and 4 per VOBU), each begun on a sector of its own. Matches titles of 10 s to 3 h.
constexpr qint64 kVideoManagerBytes = 2 * 3 * kSector;
constexpr qint64 kTitleSetTableSectors = 4;
constexpr long double kTimeMapEntries = 2048;

// mkisofs -dvd-video -udf: 277 sectors before the first file (volume descriptors, path tables,
// directories, UDF), a gap of 26 after VIDEO_TS.IFO and 151 at the end (its padding and UDF's
// closing anchor): 454 for every title measured, and one more for each further VOB file
// (dvdauthor begins a new one every GiB).
constexpr qint64 kFileSystemBytes = 454 * kSector;
constexpr qint64 kVobFileBytes = 1024LL * 1024 * 1024;

qint64 sectors(qint64 bytes)
{
    return (bytes + kSector - 1) / kSector;
}

qint64 roundUpToSector(qint64 bytes)
{
    return sectors(bytes) * kSector;
}

// A VOBU is one group of pictures: at most 15 frames at 25 per second, 18 at 30000/1001.
qint64 vobus(long double seconds, TvStandard tvStandard, int gopPictures)
{
    const DvdFrame frame = FrameOf(tvStandard);
    const int pictures = gopPictures > 0 ? std::min(gopPictures, frame.gopLength) : frame.gopLength;
    return qint64(std::ceil(seconds * frame.framesPerSecond / pictures));
}

QString sizeLine(const char* label, qint64 imageBytes)
{
    const long long megabytes = RoundHalfEven(static_cast<long double>(imageBytes) / 1'000'000.0L);
    const long long percent = RoundHalfEven(static_cast<long double>(imageBytes) * 100.0L / kSingleLayerDvdBytes);
    return QStringLiteral("%1: %2 MB (%3% of a single-layer DVD)")
        .arg(QLatin1String(label))
        .arg(megabytes)
        .arg(percent);
}

} // namespace

ImageSize PredictedImageSize(const TitleRates& title)
{
    const long double seconds = std::max(0.0L, static_cast<long double>(title.seconds));
    const qint64 units = vobus(seconds, title.tvStandard, title.gopPictures);
    const long double videoBytes = std::max(0, title.videoKbps) * 125.0L * seconds;
    const long double audioBytes = std::max(0, title.audioKbps) * 125.0L * seconds;

    ImageSize size;
    if (seconds > 0) {
        const long double packs = videoBytes / kVideoBytesPerPack + audioBytes / kAudioBytesPerPack;
        size.titleBytes = roundUpToSector(qint64(std::ceil(packs * kSector + units * kBytesPerVobu)));
        size.encoderStartBytes = kEncoderStartBytes;
    }
    const long double timeUnit = std::max(1.0L, std::ceil(seconds / kTimeMapEntries));
    const qint64 timeMapEntries = qint64(std::ceil(seconds / timeUnit));
    const qint64 titleSetIfoSectors = kTitleSetTableSectors + sectors(12 + 4 * timeMapEntries) + sectors(4 + 4 * units);
    size.navigationBytes = kVideoManagerBytes + 2 * titleSetIfoSectors * kSector;
    const qint64 vobBytes = size.titleBytes + size.encoderStartBytes;
    const qint64 vobFiles = std::max<qint64>(1, (vobBytes + kVobFileBytes - 1) / kVobFileBytes);
    size.fileSystemBytes = kFileSystemBytes + (vobFiles - 1) * kSector;
    return size;
}

std::optional<int> LargestFittingVideoBitrate(double seconds, int audioKbps, TvStandard tvStandard, qint64 capacityBytes,
                                              std::optional<int> reachedKbps)
{
    const auto fits = [&](int videoKbps) {
        const int reached = reachedKbps ? std::min(videoKbps, *reachedKbps) : videoKbps;
        const qint64 predicted = PredictedImageSize({seconds, reached, audioKbps, tvStandard}).total();
        return predicted * 101 <= capacityBytes * 100;
    };
    const int most = kDvdMaxBitrateKbps - std::max(0, audioKbps);
    if (most < 1 || !fits(1))
        return std::nullopt;
    return LargestFittingBitrate(1, most, fits);
}

int LargestFittingBitrate(int least, int most, const std::function<bool(int)>& fits)
{
    // The largest that fits lies in [least, most].
    while (least < most) {
        const int middle = least + (most - least + 1) / 2;
        if (fits(middle))
            least = middle;
        else
            most = middle - 1;
    }
    return least;
}

QString PredictedSizeLine(qint64 imageBytes)
{
    return sizeLine("Predicted size", imageBytes);
}

QString ImageSizeLine(qint64 imageBytes)
{
    return sizeLine("Image size", imageBytes);
}

QString FitLine(int videoKbps)
{
    return QStringLiteral("Fits a single-layer DVD up to video bitrate %1").arg(videoKbps);
}
