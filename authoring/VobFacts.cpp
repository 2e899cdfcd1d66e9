/*
 * Fills a VobFacts with MediaInfo's texts for one file. The overload that takes the library loads
 * it when it is not yet bound, wraps it in a LibraryMediaInfo and passes that to the overload that
 * takes a source. That overload opens the file and reads video, general and per-stream audio
 * fields. Either failure returns facts whose texts are all empty and whose unread says why.
 */
#include "authoring/VobFacts.h"

#include "conversion/PlayTime.h"

std::optional<qint64> VobFacts::playTimeMilliseconds() const
{
    return PlayTimeMilliseconds(playTime);
}

VobFacts ReadVobFacts(MediaInfoSource& info, const QString& file)
{
    using namespace MediaInfoDll;
    VobFacts facts;
    // An open result of 0 means the file was not opened, so no field is read.
    if (info.open(file) == 0) {
        facts.unread = QStringLiteral("MediaInfo cannot read \"%1\"").arg(file);
        return facts;
    }
    facts.videoFormat = info.get(Stream_Video, QStringLiteral("Format"));
    facts.videoFormatVersion = info.get(Stream_Video, QStringLiteral("Format_Version"));
    facts.width = info.get(Stream_Video, QStringLiteral("Width"));
    facts.height = info.get(Stream_Video, QStringLiteral("Height"));
    facts.frameRate = info.get(Stream_Video, QStringLiteral("FrameRate"));
    facts.displayAspect = info.get(Stream_Video, QStringLiteral("DisplayAspectRatio/String"));
    facts.maximumBitrate = info.get(Stream_Video, QStringLiteral("BitRate_Maximum"));
    facts.playTime = info.get(Stream_General, QStringLiteral("PlayTime"));
    // An empty or non-numeric count becomes 0, which adds no audio entries. Streams are then asked
    // for by index from 0.
    const int audioStreams = info.get(Stream_General, QStringLiteral("AudioCount")).toInt();
    for (int stream = 0; stream < audioStreams; ++stream) {
        facts.audio.append({info.get(Stream_Audio, stream, QStringLiteral("Format")),
                            info.get(Stream_Audio, stream, QStringLiteral("Format_Profile")),
                            info.get(Stream_Audio, stream, QStringLiteral("SamplingRate"))});
    }
    return facts;
}

VobFacts ReadVobFacts(const QString& file, MediaInfoDll::Library& library)
{
    if (!library.isBound() && !library.load()) {
        VobFacts facts;
        facts.unread = QStringLiteral("the MediaInfo library %1 could not be loaded (%2)")
                           .arg(library.fileName(), library.failure());
        return facts;
    }
    LibraryMediaInfo info(library);
    return ReadVobFacts(info, file);
}
