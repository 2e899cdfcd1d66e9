#pragma once

#include "disc/DiscProject.h"
#include "disc/TitleTracks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The sound and subtitle streams of a title set. A title set has one table of streams, and
// players remember a track by its number as they go from title to title: every title of a set
// has the same sound tracks in the same places, a title that lacks one gets a silent track of
// the same layout there. A title whose first sound track (the one that plays) differs from its
// set's goes into a set of its own.

struct AudioSlot {
    QString dvdLanguage; // empty: unset
    int channels = 2;    // of the AC-3 track

    bool operator==(const AudioSlot&) const = default;
};

struct TitleSetTracks {
    QList<AudioSlot> audio;   // at least one: every title has a sound track, if silent
    QStringList subtitles;    // the subpicture streams' languages, in stream order
    // How many of the first streams are DVD bitmap streams copied by the encode. ffmpeg numbers
    // the subpicture streams it copies from the first, so they come before the drawn ones.
    int bitmapSubtitles = 0;

    bool operator==(const TitleSetTracks&) const = default;
};

// The title's DVD bitmap subtitle streams the encode copies onto the disc (indexes into
// tracks.subtitles): those whose source tells their 16 colours, and only those with the first
// one's colours, as a title has one palette.
QList<int> CarriedBitmapSubtitles(const ResolvedTracks& tracks);

// The palette the title's program chain takes: its bitmap streams' (empty when it has none).
QList<quint32> TitleSubtitlePalette(const ResolvedTracks& tracks);

// A title's tracks, its choice read against its source's tracks.
ResolvedTracks TitleTracksOf(const DiscTitle& title);

// The streams of a title set holding only this title.
TitleSetTracks TracksOfTitleAlone(const ResolvedTracks& tracks);

// The set's streams grown to hold the title too; nothing when the title cannot join: its first
// sound track is not the set's first, or the set would hold more than 8 sound tracks or 32
// subtitle streams.
std::optional<TitleSetTracks> JoinTitleSet(const TitleSetTracks& set, const ResolvedTracks& tracks);

// One sound track of a title's MPEG, in stream order.
struct EncodedAudio {
    int streamIndex = -1; // ffmpeg's index in the source; -1: its first sound stream
    bool silent = false;  // made of silence: the title lacks the set's track here
    int channels = 2;
    int kbps = 192;

    bool operator==(const EncodedAudio&) const = default;
};

// The AC-3 bitrate of a track: stereo and mono at the disc's, more channels at 448 kbit/s.
int AudioSlotKbps(const AudioSlot& slot, const DiscSettings& settings);
// All sound tracks of every title of the set together, kbit/s.
int TitleSetAudioKbps(const TitleSetTracks& set, const DiscSettings& settings);

// The title's sound tracks in the set's order, silence where it lacks one.
QList<EncodedAudio> TitleAudioInSet(const TitleSetTracks& set, const ResolvedTracks& tracks,
                                    const DiscSettings& settings);

// The set's subpicture stream number (from 0) of each of the title's subtitle streams.
QList<int> TitleSubtitleStreamsInSet(const TitleSetTracks& set, const ResolvedTracks& tracks);

// What a title gets from its set beyond its own tracks, for the plan to tell: "Title 2 "b" has
// no German sound: a silent track keeps track 2 German, as in the other titles of its set."
// title: its number in the list (from 1).
QStringList SilentTrackNotes(const TitleSetTracks& set, const ResolvedTracks& tracks, int title,
                             const QString& name);

struct DiscPlan;
// The streams of the plan's title set that holds the title (index into the list); nothing when
// no set holds it.
const TitleSetTracks* TitleSetTracksOf(const DiscPlan& plan, int title);
