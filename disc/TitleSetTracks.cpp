/*
 * Fits each title's sound and subtitle tracks into the shared layout of its DVD title set. A
 * TitleSetTracks lists audio slots (language and channels) and subtitle languages, copied bitmap
 * streams first. TracksOfTitleAlone builds a layout from one title, JoinTitleSet grows it with
 * another title or refuses, and audioPlaces and subtitlePlaces map each title track to a slot.
 * From that mapping come the encode's per-slot audio (silence where a title lacks a slot's track),
 * the subtitle stream positions, the bitrates and the notes shown to the user.
 */
#include "disc/TitleSetTracks.h"

#include "disc/DiscPlan.h"
#include "tracks/LanguageCodes.h"

namespace {

AudioSlot slotOf(const DiscAudioTrack& track)
{
    return AudioSlot{track.dvdLanguage, track.channels};
}

// A source without sound is made with silent stereo.
const AudioSlot kSilentSlot{QString(), 2};

// Where each of the title's sound tracks stands in the set: matched by language and layout,
// the first to the first; -1 where the set has no place left for it.
QList<int> audioPlaces(const QList<AudioSlot>& setSlots, const QList<DiscAudioTrack>& audio)
{
    QList<int> places;
    QList<bool> used(setSlots.size(), false);
    for (qsizetype i = 0; i < audio.size(); ++i) {
        int place = -1;
        // The first track may take only slot 0 and later tracks only slots from 1, so slot 0 holds
        // a title's first track or none of its tracks.
        if (i == 0) {
            if (!setSlots.isEmpty() && setSlots[0] == slotOf(audio[0]))
                place = 0;
        } else {
            // The first free equal slot wins. Example: set [en 2ch, fr 2ch, fr 6ch] and title [en
            // 2ch, fr 6ch, fr 6ch] give places [0, 2, -1], the second French 6ch finding its slot
            // used.
            for (qsizetype k = 1; k < setSlots.size() && place < 0; ++k) {
                if (!used[k] && setSlots[k] == slotOf(audio[i]))
                    place = int(k);
            }
        }
        if (place >= 0)
            used[place] = true;
        places << place;
    }
    return places;
}

// Text subtitles are drawn onto the disc after the set's bitmap streams, which the encode copies
// in their order; a stream neither drawn nor copied gets no place, so that the remote offers no
// stream that shows nothing.
QList<int> subtitlePlaces(const TitleSetTracks& set, const ResolvedTracks& tracks)
{
    const QList<int> carried = CarriedBitmapSubtitles(tracks);
    QList<int> places;
    QList<bool> used(set.subtitles.size(), false);
    for (qsizetype i = 0; i < tracks.subtitles.size(); ++i) {
        const SubtitleTrack& track = tracks.subtitles[i];
        int place = -1;
        // A copied stream keeps its rank among the copied ones: the nth copied must be the set's
        // nth bitmap language, else it gets no place.
        if (const qsizetype bitmap = carried.indexOf(int(i)); bitmap >= 0) {
            if (bitmap < set.bitmapSubtitles && set.subtitles[bitmap] == track.dvdLanguage)
                place = int(bitmap);
        } else if (IsTextSubtitle(track.kind)) {
            for (qsizetype k = set.bitmapSubtitles; k < set.subtitles.size() && place < 0; ++k) {
                if (!used[k] && set.subtitles[k] == track.dvdLanguage)
                    place = int(k);
            }
        }
        if (place >= 0)
            used[place] = true;
        places << place;
    }
    return places;
}

QString languageText(const QString& dvdLanguage)
{
    const QString name = LanguageName(dvdLanguage);
    // A code LanguageName gives no name for, such as the silent slot's empty one, reads as
    // "unlabelled" in the notes.
    return name.isEmpty() ? QStringLiteral("unlabelled") : name;
}

} // namespace

QList<int> CarriedBitmapSubtitles(const ResolvedTracks& tracks)
{
    QList<int> carried;
    for (qsizetype i = 0; i < tracks.subtitles.size(); ++i) {
        const SubtitleTrack& track = tracks.subtitles[i];
        // Only DVD bitmap streams with a real stream index and a full 16-colour palette can be
        // copied.
        if (track.kind != SubtitleKind::DvdBitmap || track.streamIndex < 0 || track.palette.size() != 16)
            continue;
        // A title carries one palette: the first qualifying stream sets it and later streams with
        // any other palette are left out.
        if (carried.isEmpty() || tracks.subtitles[carried[0]].palette == track.palette)
            carried << int(i);
    }
    return carried;
}

QList<quint32> TitleSubtitlePalette(const ResolvedTracks& tracks)
{
    const QList<int> carried = CarriedBitmapSubtitles(tracks);
    return carried.isEmpty() ? QList<quint32>() : tracks.subtitles[carried[0]].palette;
}

ResolvedTracks TitleTracksOf(const DiscTitle& title)
{
    return ResolveTracks(title.source, title.facts.tracks, title.facts.audioChannels, title.tracks);
}

TitleSetTracks TracksOfTitleAlone(const ResolvedTracks& tracks)
{
    TitleSetTracks set;
    for (const DiscAudioTrack& track : tracks.audio)
        set.audio << slotOf(track);
    // With no sound the set still gets one silent stereo slot, matching the silent track the
    // encode makes.
    if (set.audio.isEmpty())
        set.audio << kSilentSlot;
    for (const int bitmap : CarriedBitmapSubtitles(tracks))
        set.subtitles << tracks.subtitles[bitmap].dvdLanguage;
    // bitmapSubtitles counts the copied streams, which lead the list; text languages follow in
    // stream order.
    set.bitmapSubtitles = int(set.subtitles.size());
    for (const SubtitleTrack& track : tracks.subtitles) {
        if (IsTextSubtitle(track.kind))
            set.subtitles << track.dvdLanguage;
    }
    return set;
}

std::optional<TitleSetTracks> JoinTitleSet(const TitleSetTracks& set, const ResolvedTracks& tracks)
{
    TitleSetTracks joined = set;
    if (tracks.audio.isEmpty()) {
        // Silence fits any set whose first track it can stand in for.
        if (set.audio.isEmpty() || set.audio[0].channels != kSilentSlot.channels)
            return std::nullopt;
    } else {
        const QList<int> places = audioPlaces(set.audio, tracks.audio);
        // The title's first track must land in slot 0, or the join is refused.
        if (places[0] != 0)
            return std::nullopt;
        for (qsizetype i = 1; i < places.size(); ++i) {
            // Tracks with no free matching slot are appended as new slots; TitleAudioInSet fills
            // such slots with silence for titles that lack them.
            if (places[i] < 0)
                joined.audio << slotOf(tracks.audio[i]);
        }
        // Going over kMostAudioTracks refuses the join rather than dropping tracks.
        if (joined.audio.size() > kMostAudioTracks)
            return std::nullopt;
    }
    // The title's copied streams must stand where the set's are, as ffmpeg numbers them.
    const QList<int> carried = CarriedBitmapSubtitles(tracks);
    if (!carried.isEmpty()) {
        QStringList languages;
        for (const int bitmap : carried)
            languages << tracks.subtitles[bitmap].dvdLanguage;
        // Example: a set with bitmap languages [en, fr] accepts a title carrying [en, fr] and
        // refuses [en] or [fr, en]; a title carrying none skips this check.
        if (languages != set.subtitles.mid(0, set.bitmapSubtitles))
            return std::nullopt;
    }
    const QList<int> subtitles = subtitlePlaces(set, tracks);
    for (qsizetype i = 0; i < subtitles.size(); ++i) {
        // Only text streams are added; a bitmap stream without a place is not copied and needs no
        // slot.
        if (subtitles[i] < 0 && IsTextSubtitle(tracks.subtitles[i].kind))
            joined.subtitles << tracks.subtitles[i].dvdLanguage;
    }
    if (joined.subtitles.size() > kMostSubtitleStreams)
        return std::nullopt;
    return joined;
}

int AudioSlotKbps(const AudioSlot& slot, const DiscSettings& settings)
{
    // Slots of more than two channels take the fixed kSurroundAudioKbps whatever the settings; the
    // others take the settings' rate.
    return slot.channels > 2 ? kSurroundAudioKbps : settings.audioKbps;
}

int TitleSetAudioKbps(const TitleSetTracks& set, const DiscSettings& settings)
{
    int kbps = 0;
    for (const AudioSlot& slot : set.audio)
        kbps += AudioSlotKbps(slot, settings);
    return kbps;
}

QList<EncodedAudio> TitleAudioInSet(const TitleSetTracks& set, const ResolvedTracks& tracks,
                                    const DiscSettings& settings)
{
    QList<EncodedAudio> encoded;
    // Every slot starts as silence at its own channels and rate; the title's matched tracks then
    // put their stream index in place of it.
    for (const AudioSlot& slot : set.audio)
        encoded << EncodedAudio{-1, true, slot.channels, AudioSlotKbps(slot, settings)};
    const QList<int> places = audioPlaces(set.audio, tracks.audio);
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (places[i] >= 0) {
            encoded[places[i]].streamIndex = tracks.audio[i].streamIndex;
            encoded[places[i]].silent = false;
        }
    }
    return encoded;
}

QList<int> TitleSubtitleStreamsInSet(const TitleSetTracks& set, const ResolvedTracks& tracks)
{
    return subtitlePlaces(set, tracks);
}

QStringList SilentTrackNotes(const TitleSetTracks& set, const ResolvedTracks& tracks, int title, const QString& name)
{
    QStringList notes;
    if (tracks.audio.isEmpty())
        return notes;
    // One note per slot the title fills with silence; a title without any sound gets none here.
    const QList<int> places = audioPlaces(set.audio, tracks.audio);
    for (qsizetype k = 0; k < set.audio.size(); ++k) {
        if (places.contains(int(k)))
            continue;
        // k + 1 numbers the slots from 1 for the user.
        notes << QStringLiteral("Title %1 \"%2\" has no %3 sound: a silent track keeps sound track %4 %3, as in the "
                                "other titles of its title set.")
                     .arg(title)
                     .arg(name, languageText(set.audio[k].dvdLanguage))
                     .arg(k + 1);
    }
    return notes;
}

QList<int> TitlesAudioKbps(const QList<DiscTitle>& titles, const DiscSettings& settings)
{
    // Titles that no set lists keep 0.
    QList<int> kbps(titles.size(), 0);
    for (const TitleSetPlan& set : GroupTitleSets(titles)) {
        for (const int title : set.titles)
            kbps[title] = TitleSetAudioKbps(set.tracks, settings);
    }
    return kbps;
}

QStringList TrackNotes(const QList<DiscTitle>& titles, const QList<TitleSetPlan>& titleSets)
{
    QStringList notes;
    for (const TitleSetPlan& set : titleSets) {
        for (const int title : set.titles) {
            const ResolvedTracks tracks = TitleTracksOf(titles[title]);
            notes << tracks.notes;
            notes << SilentTrackNotes(set.tracks, tracks, title + 1, titles[title].name);
            // Text subtitles are drawn and muxed or burned in by the run, DVD bitmap ones copied
            // with their palette; the rest (PGS, a stream without its colours or with colours
            // other than the title's) are not: say so rather than leave the user to find a disc
            // without them.
            qsizetype bitmaps = -CarriedBitmapSubtitles(tracks).size();
            for (const SubtitleTrack& track : tracks.subtitles)
                bitmaps += IsBitmapSubtitle(track.kind) ? 1 : 0;
            if (bitmaps > 0)
                notes << QStringLiteral("Title %1 \"%2\": its %3 DVD bitmap subtitle stream(s) are not put on the "
                                        "disc by this version of Tamsel.")
                             .arg(title + 1)
                             .arg(titles[title].name)
                             .arg(bitmaps);
            if (tracks.burned && IsBitmapSubtitle(tracks.burned->kind))
                notes << QStringLiteral("Title %1 \"%2\": bitmap subtitles are not burned into the picture by this "
                                        "version of Tamsel; it is made without them.")
                             .arg(title + 1)
                             .arg(titles[title].name);
        }
    }
    return notes;
}

const TitleSetTracks* TitleSetTracksOf(const DiscPlan& plan, int title)
{
    for (const TitleSetPlan& set : plan.titleSets) {
        // A title in no set gives nullptr, which EncodingOf takes as a set of the title alone.
        if (set.titles.contains(title))
            return &set.tracks;
    }
    return nullptr;
}
