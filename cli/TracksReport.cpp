/*
 * Turns a source's audio and subtitle tracks into JSON for scripts. Each track becomes one object,
 * in the order its list holds it, under audioTracks or subtitles, with the tracks' error beside
 * them. Empty texts become null, so a missing language or title reads as absent rather than as an
 * empty string.
 */
#include "cli/TracksReport.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject audioJson(const AudioTrack& track)
{
    QJsonObject json;
    // An audio track's stream index is written as it is, with no null for a negative value, unlike
    // a subtitle's.
    json.insert(QStringLiteral("index"), track.streamIndex);
    json.insert(QStringLiteral("codec"), track.codec);
    json.insert(QStringLiteral("channels"), track.channels);
    json.insert(QStringLiteral("channelLayout"), textOrNull(track.channelLayout));
    json.insert(QStringLiteral("language"), textOrNull(track.language));
    // The language as the source tags it and its DVD form are both kept; either may be null.
    json.insert(QStringLiteral("dvdLanguage"), textOrNull(track.dvdLanguage));
    json.insert(QStringLiteral("title"), textOrNull(track.title));
    json.insert(QStringLiteral("default"), track.isDefault);
    return json;
}

QJsonObject subtitleJson(const SubtitleTrack& track)
{
    QJsonObject json;
    // A stream has ffmpeg's index, a file beside the source its path: never both.
    json.insert(QStringLiteral("index"), track.streamIndex >= 0 ? QJsonValue(track.streamIndex) : QJsonValue());
    json.insert(QStringLiteral("file"), textOrNull(track.file));
    json.insert(QStringLiteral("kind"), SubtitleKindName(track.kind));
    // text tells scripts whether the kind is a text subtitle, as IsTextSubtitle judges it.
    json.insert(QStringLiteral("text"), IsTextSubtitle(track.kind));
    json.insert(QStringLiteral("language"), textOrNull(track.language));
    json.insert(QStringLiteral("dvdLanguage"), textOrNull(track.dvdLanguage));
    json.insert(QStringLiteral("title"), textOrNull(track.title));
    json.insert(QStringLiteral("default"), track.isDefault);
    json.insert(QStringLiteral("forced"), track.forced);
    return json;
}

} // namespace

QJsonObject TracksJson(const SourceTracks& tracks)
{
    QJsonArray audio;
    for (const AudioTrack& track : tracks.audio)
        audio.append(audioJson(track));
    QJsonArray subtitles;
    for (const SubtitleTrack& track : tracks.subtitles)
        subtitles.append(subtitleJson(track));
    QJsonObject json;
    json.insert(QStringLiteral("audioTracks"), audio);
    json.insert(QStringLiteral("subtitles"), subtitles);
    // tracksError is null when no error was recorded; the two lists are written either way.
    json.insert(QStringLiteral("tracksError"), textOrNull(tracks.error));
    return json;
}
