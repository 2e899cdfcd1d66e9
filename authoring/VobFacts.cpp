#include "authoring/VobFacts.h"

#include "conversion/PlayTime.h"

std::optional<qint64> VobFacts::playTimeMilliseconds() const
{
    return PlayTimeMilliseconds(playTime);
}

VobFacts ReadVobFacts(const QString& file, MediaInfoDll::Library& library)
{
    using namespace MediaInfoDll;
    VobFacts facts;
    if (!library.isBound() && !library.load()) {
        facts.unread = QStringLiteral("the MediaInfo library %1 could not be loaded (%2)")
                           .arg(library.fileName(), library.failure());
        return facts;
    }
    Handle info(library);
    if (info.Open(file) == 0) {
        facts.unread = QStringLiteral("MediaInfo cannot read \"%1\"").arg(file);
        return facts;
    }
    facts.videoFormat = info.Get(Stream_Video, QStringLiteral("Format"));
    facts.videoFormatVersion = info.Get(Stream_Video, QStringLiteral("Format_Version"));
    facts.width = info.Get(Stream_Video, QStringLiteral("Width"));
    facts.height = info.Get(Stream_Video, QStringLiteral("Height"));
    facts.frameRate = info.Get(Stream_Video, QStringLiteral("FrameRate"));
    facts.displayAspect = info.Get(Stream_Video, QStringLiteral("DisplayAspectRatio/String"));
    facts.maximumBitrate = info.Get(Stream_Video, QStringLiteral("BitRate_Maximum"));
    facts.playTime = info.Get(Stream_General, QStringLiteral("PlayTime"));
    const int audioStreams = info.Get(Stream_General, QStringLiteral("AudioCount")).toInt();
    for (int stream = 0; stream < audioStreams; ++stream) {
        facts.audio.append({info.Get(Stream_Audio, stream, QStringLiteral("Format")),
                            info.Get(Stream_Audio, stream, QStringLiteral("Format_Profile")),
                            info.Get(Stream_Audio, stream, QStringLiteral("SamplingRate"))});
    }
    return facts;
}
