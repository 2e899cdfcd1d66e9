#pragma once

// Sound tracks, subtitle streams and titles made up for the tests of the track choice: what
// ffprobe would have found in a source, without a source.

#include "disc/DiscProject.h"

#include <QList>
#include <QString>

inline AudioTrack MadeUpAudio(int index, const QString& dvdLanguage)
{
    AudioTrack track;
    track.streamIndex = index;
    track.codec = QStringLiteral("aac");
    track.channels = 2;
    track.dvdLanguage = dvdLanguage;
    return track;
}

inline SubtitleTrack MadeUpSubtitle(int index, const QString& dvdLanguage)
{
    SubtitleTrack track;
    track.streamIndex = index;
    track.kind = SubtitleKind::Srt;
    track.dvdLanguage = dvdLanguage;
    return track;
}

// "/videos/<name>.mkv", a minute of 4:3 picture with stereo sound and these tracks.
inline DiscTitle TitleWithTracks(const QString& name, const QList<AudioTrack>& sound,
                                 const QList<SubtitleTrack>& subtitles)
{
    TitleFacts facts;
    facts.playTimeMs = 60'000;
    facts.ratio = 4.0 / 3.0;
    facts.audioChannels = 2;
    SourceTracks tracks;
    tracks.audio = sound;
    tracks.subtitles = subtitles;
    facts.tracks = tracks;
    return DiscTitle{QStringLiteral("/videos/%1.mkv").arg(name), name, facts};
}
