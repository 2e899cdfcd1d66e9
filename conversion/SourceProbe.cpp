#include "conversion/SourceProbe.h"

#include "conversion/PlayTime.h"
#include "conversion/ProbeArithmetic.h"
#include "platform/StrictNumbers.h"

#include <exception>

using MediaInfoDll::Stream_Audio;
using MediaInfoDll::Stream_General;
using MediaInfoDll::Stream_Video;

namespace {

// MediaInfo's answers that make up the picture's shape on screen.
struct PictureTexts {
    QString width;
    QString height;
    QString pixelAspect;
    QString aspect;
    QString rotation;
};

PictureTexts readPicture(MediaInfoSource& info)
{
    PictureTexts picture;
    picture.width = info.get(Stream_Video, QStringLiteral("Width"));
    picture.height = info.get(Stream_Video, QStringLiteral("Height"));
    picture.pixelAspect = info.get(Stream_Video, QStringLiteral("PixelAspectRatio"));
    picture.aspect = info.get(Stream_Video, QStringLiteral("AspectRatio/String"));
    picture.rotation = info.get(Stream_Video, QStringLiteral("Rotation"));
    return picture;
}

// Fails as the conversion of the width, then of the height, then as their division: a source
// without video fails with "'' is not a valid integer value".
SourceShape shapeOf(const PictureTexts& picture)
{
    const int width = StrToInt(picture.width);
    const int height = StrToInt(picture.height);
    return ShapeOnScreen(width, height, picture.pixelAspect, picture.aspect, picture.rotation);
}

void readReports(MediaInfoSource& info, SourceProbe& probe)
{
    info.option(QStringLiteral("Complete"), QString());
    probe.report = info.inform();
    info.option(QStringLiteral("Complete"), QStringLiteral("1"));
    probe.completeReport = info.inform();
    // A one-line report asked for and not used: kept so that the library sees the same calls,
    // in the same order, as it always has.
    info.option(QStringLiteral("Inform"), QStringLiteral("General;Width=%Width%"));
    info.inform();
    // The custom report is library-wide: left in force, every later probe would show it in
    // place of the full report.
    info.option(QStringLiteral("Inform"), QString());
}

void readAudio(MediaInfoSource& info, SourceProbe& probe)
{
    probe.audioCodec = info.get(Stream_Audio, QStringLiteral("Codec/String"));
    // Current MediaInfo leaves the codec text empty and names the codec in "Format".
    if (probe.audioCodec.isEmpty())
        probe.audioCodec = info.get(Stream_Audio, QStringLiteral("Format"));
    probe.audioChannels = info.get(Stream_Audio, QStringLiteral("Channel(s)"));
    probe.audioBitrateText = info.get(Stream_Audio, QStringLiteral("BitRate/String"));
    if (probe.audioBitrateText.isEmpty())
        probe.audioBitrateText = info.get(Stream_Audio, QStringLiteral("BitRate"));
    probe.audioBitrateChoice = AudioBitrateChoice(probe.audioBitrateText);
}

void recommend(const QString& playTimeText, SourceProbe& probe)
{
    // The recommendation counts milliseconds in 32 bits: a longer play time is unknown here.
    const QString secondsText = PlayTimeSecondsText(playTimeText);
    probe.playTimeLine = PlayTimeLine(secondsText);
    probe.seconds = secondsText.isEmpty() ? 0 : StrToInt(secondsText);
    probe.recommendedBitrate = RecommendedBitrate(probe.seconds);
    probe.bitratePresetIndex = BitratePresetIndex(probe.recommendedBitrate);
}

QStringList reportLinesOf(const SourceProbe& probe)
{
    QStringList lines{QStringLiteral("Recommend Bitrate: ") + QString::number(probe.recommendedBitrate)};
    if (!probe.audioBitrateText.isEmpty())
        lines << QStringLiteral("Audio Bitrate: ") + probe.audioBitrateText;
    lines << probe.playTimeLine;
    if (!probe.audioCodec.isEmpty())
        lines << QStringLiteral("Audio Codec: ") + probe.audioCodec;
    lines << probe.summaryLine;
    return lines;
}

} // namespace

SourceProbe ProbeSource(MediaInfoSource& info, const QString& file, const QString& aspectTextBefore)
{
    SourceProbe probe;
    probe.source = file;
    // Whether the library could read the file is not asked: a file it cannot read has no
    // picture size, and fails as a source without video does.
    info.open(file);
    const QString playTimeText = info.get(Stream_General, QStringLiteral("PlayTime"));
    probe.playTimeMilliseconds = PlayTimeMilliseconds(playTimeText);
    readReports(info, probe);

    const PictureTexts picture = readPicture(info);
    probe.widthText = picture.width;
    probe.heightText = picture.height;
    probe.pixelAspectText = picture.pixelAspect;
    probe.aspectText = picture.aspect;
    probe.rotationText = picture.rotation;
    probe.frameRateText = info.get(Stream_Video, QStringLiteral("FrameRate"));
    probe.reached = SourceProbe::Reached::Reports;
    try {
        probe.shape = shapeOf(picture);
    } catch (const std::exception& error) {
        probe.error = QString::fromUtf8(error.what());
        return probe;
    }

    probe.aspect = NearestDvdAspect(probe.shape.displayAspect);
    probe.keptAspectText = AspectTextFor(probe.aspectText.isEmpty() ? aspectTextBefore : probe.aspectText);
    recommend(playTimeText, probe);
    readAudio(info, probe);
    probe.summaryLine = SummaryLine(probe.widthText, probe.heightText, probe.frameRateText, probe.keptAspectText);
    probe.reportLines = reportLinesOf(probe);
    probe.reached = SourceProbe::Reached::Everything;
    return probe;
}

SourceProbe ProbeSource(const QString& file, const QString& aspectTextBefore, MediaInfoDll::Library& library)
{
    try {
        LibraryMediaInfo info(library);
        return ProbeSource(info, file, aspectTextBefore);
    } catch (const std::exception& error) {
        SourceProbe probe;
        probe.source = file;
        probe.error = QString::fromUtf8(error.what());
        return probe;
    }
}

std::optional<SourceShape> ReadSourceShape(MediaInfoSource& info, const QString& file)
{
    info.open(file);
    try {
        return shapeOf(readPicture(info));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<SourceShape> ReadSourceShape(const QString& file, MediaInfoDll::Library& library)
{
    try {
        LibraryMediaInfo info(library);
        return ReadSourceShape(info, file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
