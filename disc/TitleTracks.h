#pragma once

#include "tracks/SourceTracks.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which of a source's sound tracks and subtitles a title takes onto the disc, in what order and
// with which languages. The choice names tracks by ffmpeg's index in the source (or a subtitle
// file's path), so that it can be kept in a project file and read again against the source's
// tracks, which are probed anew whenever the project is opened.

// What DVD-Video allows a title.
inline constexpr int kMostAudioTracks = 8;
inline constexpr int kMostSubtitleStreams = 32;

// One track as the disc takes it.
struct TrackPick {
    int streamIndex = -1; // ffmpeg's index of the stream in the source; -1 for a subtitle file
    QString file;         // a subtitle file (beside the source, or named by the user); empty for a stream
    QString dvdLanguage;  // the language the disc labels it with (two letters); empty: unset

    bool operator==(const TrackPick&) const = default;
};

struct TitleTrackChoice {
    // False: the default, every sound track (the first 8) and every subtitle stream the disc can
    // carry, subtitles selectable but off. The lists below are then empty.
    bool chosen = false;
    QList<TrackPick> audio;     // in the disc's order: the first one plays
    QList<TrackPick> subtitles; // in the disc's order
    int shownSubtitle = -1;     // index into subtitles of the one shown from the start; -1: off
    std::optional<TrackPick> burned; // a subtitle stream drawn into the picture instead

    bool operator==(const TitleTrackChoice&) const = default;
};

// A sound track of a title as the encode takes it.
struct DiscAudioTrack {
    int streamIndex = -1; // in the source
    int channels = 2;     // of the AC-3 track: 1, 2 or 6
    QString dvdLanguage;

    bool operator==(const DiscAudioTrack&) const = default;
};

// The choice read against the source's tracks.
struct ResolvedTracks {
    QList<DiscAudioTrack> audio;      // empty: the source has no sound (a silent track is made)
    QList<SubtitleTrack> subtitles;   // dvdLanguage as the disc labels them
    int shownSubtitle = -1;
    std::optional<SubtitleTrack> burned;
    // What the choice could not take, each naming the title's source and the track: a ninth
    // sound track, a kind of subtitles a DVD cannot carry, a chosen track the source lacks.
    QStringList notes;
};

// The AC-3 channels a source track of that many channels is made into: mono and stereo stay,
// anything more becomes 5.1.
int DiscAudioChannels(int sourceChannels);

// The tracks of a title. tracks: the source's, as read (nothing when they were not read: then
// the title has its first sound track of firstAudioChannels channels, or none when 0).
ResolvedTracks ResolveTracks(const QString& source, const std::optional<SourceTracks>& tracks, int firstAudioChannels,
                             const TitleTrackChoice& choice);

// The default choice written out: the tracks ResolveTracks takes without a choice, as picks.
TitleTrackChoice DefaultTrackChoice(const QString& source, const std::optional<SourceTracks>& tracks,
                                    int firstAudioChannels);

// A subtitle file as a pick: its language from its name (film.de.srt), unless given.
TrackPick SubtitleFilePick(const QString& file, const QString& language = QString());

// The choice in a project file, and read back; a choice that is not an object is the default.
QJsonObject TitleTrackChoiceJson(const TitleTrackChoice& choice);
TitleTrackChoice ReadTitleTrackChoice(const QJsonObject& json);

// The source's tracks as ffprobe reads them (the program found as the other tools are);
// nothing when the source is not a file or its streams cannot be read.
std::optional<SourceTracks> TracksOfSource(const QString& source);
