/*
 * Turns a title's track choice into the tracks its encode takes, and writes that choice to a
 * project file and reads it back. ResolveTracks starts from the saved choice, or from the one
 * DefaultTrackChoice builds out of the probed tracks, and matches every pick against the source's
 * tracks again. A pick whose stream the source no longer has, whose kind a DVD cannot carry, or
 * that goes past a title's limits is dropped with a note instead of failing the run. findSubtitle
 * matches picks both by ffmpeg index and by file path, and TracksOfSource supplies the probed
 * tracks, which every function here accepts as absent.
 */
#include "disc/TitleTracks.h"

#include "platform/ProgramFolder.h"
#include "tracks/LanguageCodes.h"
#include "tracks/SubtitleText.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A stream is named by its index and kind: index 3 gives "subtitle stream 3 (" and then the kind's
// name. A file, whose index is below 0, is named by its file name alone.
QString subtitleName(const SubtitleTrack& track)
{
    if (track.streamIndex < 0)
        return fileName(track.file);
    return QStringLiteral("subtitle stream %1 (%2)").arg(track.streamIndex).arg(SubtitleKindName(track.kind));
}

// Bitmaps in many colours (PGS) and the rest cannot become a DVD subpicture as they are.
bool diskCanCarry(SubtitleKind kind)
{
    return IsTextSubtitle(kind) || kind == SubtitleKind::DvdBitmap;
}

// The kind comes from the file's name through SubtitleFormatOfName; a name it does not recognise
// is read as SRT. Only file and kind are set here.
SubtitleTrack fileTrack(const QString& file)
{
    SubtitleTrack track;
    track.file = file;
    switch (SubtitleFormatOfName(file).value_or(SubtitleFormat::Srt)) {
    case SubtitleFormat::Srt: track.kind = SubtitleKind::Srt; break;
    case SubtitleFormat::Ass: track.kind = SubtitleKind::Ass; break;
    case SubtitleFormat::WebVtt: track.kind = SubtitleKind::WebVtt; break;
    }
    return track;
}

// A stream pick matches the probed track with the same index. A file pick matches a probed track
// that has no index and the same path, which is why SubtitleFilePick stores absolute paths. A
// stream pick that is not found, or any pick when the tracks were not read, gives nothing, apart
// from the file case below.
std::optional<SubtitleTrack> findSubtitle(const std::optional<SourceTracks>& tracks, const TrackPick& pick)
{
    if (tracks) {
        for (const SubtitleTrack& track : tracks->subtitles) {
            if (pick.streamIndex >= 0 ? track.streamIndex == pick.streamIndex
                                      : (track.streamIndex < 0 && track.file == pick.file))
                return track;
        }
    }
    // A file the user named needs no probe: its name says its format.
    if (pick.streamIndex < 0 && !pick.file.isEmpty())
        return fileTrack(pick.file);
    return std::nullopt;
}

// Exactly one of "index" and "file" is written, so readPick can tell the kinds apart. The language
// is always written, even when it is empty.
QJsonObject pickJson(const TrackPick& pick)
{
    QJsonObject json;
    if (pick.streamIndex >= 0)
        json[QStringLiteral("index")] = pick.streamIndex;
    else
        json[QStringLiteral("file")] = pick.file;
    json[QStringLiteral("language")] = pick.dvdLanguage;
    return json;
}

TrackPick readPick(const QJsonObject& json)
{
    TrackPick pick;
    // A missing "index" reads as -1, so an object holding only "file" comes back as a file pick.
    pick.streamIndex = json.value(QStringLiteral("index")).toInt(-1);
    pick.file = json.value(QStringLiteral("file")).toString();
    pick.dvdLanguage = DvdLanguageCode(json.value(QStringLiteral("language")).toString());
    return pick;
}

QList<TrackPick> readPicks(const QJsonValue& value)
{
    QList<TrackPick> picks;
    for (const QJsonValue& entry : value.toArray()) {
        const TrackPick pick = readPick(entry.toObject());
        // An entry with neither an index nor a file is dropped. An array element that is not an
        // object reads as an empty object, so it ends here too.
        if (pick.streamIndex >= 0 || !pick.file.isEmpty())
            picks << pick;
    }
    return picks;
}

} // namespace

int DiscAudioChannels(int sourceChannels)
{
    // An unknown (0 or negative) count gives stereo. 1 and 2 stay as they are, and 3 or more give
    // 6: an 8-channel source becomes 5.1.
    if (sourceChannels <= 0)
        return 2;
    return sourceChannels > 2 ? 6 : sourceChannels;
}

ResolvedTracks ResolveTracks(const QString& source, const std::optional<SourceTracks>& tracks, int firstAudioChannels,
                             const TitleTrackChoice& choice)
{
    const TitleTrackChoice wanted = choice.chosen ? choice : DefaultTrackChoice(source, tracks, firstAudioChannels);
    ResolvedTracks resolved;
    const QString name = fileName(source);
    if (tracks)
        resolved.notes << tracks->notes;
    // These notes come only without a user's choice. DefaultTrackChoice has already dropped,
    // silently, any sound track past the eighth and any subtitle kind a DVD cannot carry, so this
    // is where the user hears of them. An explicit choice is reported pick by pick in the loops
    // below.
    if (!choice.chosen) {
        if (tracks && tracks->audio.size() > kMostAudioTracks)
            resolved.notes << QStringLiteral("%1: the first %2 of its %3 sound tracks are taken; a DVD title holds no "
                                             "more.")
                                  .arg(name)
                                  .arg(kMostAudioTracks)
                                  .arg(tracks->audio.size());
        if (tracks) {
            for (const SubtitleTrack& track : tracks->subtitles) {
                if (!diskCanCarry(track.kind))
                    resolved.notes << QStringLiteral("%1: %2 is left out: a DVD cannot show %3 subtitles.")
                                          .arg(name, subtitleName(track), SubtitleKindName(track.kind));
            }
        }
    }

    for (const TrackPick& pick : wanted.audio) {
        if (resolved.audio.size() >= kMostAudioTracks) {
            resolved.notes << QStringLiteral("%1: sound stream %2 is left out: a DVD title holds at most %3 sound "
                                             "tracks.")
                                  .arg(name)
                                  .arg(pick.streamIndex)
                                  .arg(kMostAudioTracks);
            continue;
        }
        // With no probed tracks the pick cannot be checked. The default's pick of index -1 passes
        // with the channel count the caller gave.
        if (!tracks) {
            resolved.audio << DiscAudioTrack{pick.streamIndex, DiscAudioChannels(firstAudioChannels), pick.dvdLanguage};
            continue;
        }
        const auto found = std::find_if(tracks->audio.cbegin(), tracks->audio.cend(),
                                        [&](const AudioTrack& track) { return track.streamIndex == pick.streamIndex; });
        if (found == tracks->audio.cend()) {
            resolved.notes << QStringLiteral("%1 has no sound stream %2 any more: it is left out.")
                                  .arg(name)
                                  .arg(pick.streamIndex);
            continue;
        }
        resolved.audio << DiscAudioTrack{found->streamIndex, DiscAudioChannels(found->channels), pick.dvdLanguage};
    }

    // shownSubtitle indexes the wanted list, so it is moved to the pick's place among the
    // subtitles actually kept. For example, with 3 picks where the first is missing and
    // shownSubtitle is 2, the shown one becomes 1. A shown pick that is itself dropped leaves
    // subtitles off.
    for (qsizetype i = 0; i < wanted.subtitles.size(); ++i) {
        const TrackPick& pick = wanted.subtitles[i];
        std::optional<SubtitleTrack> track = findSubtitle(tracks, pick);
        if (!track) {
            resolved.notes << QStringLiteral("%1 has no subtitle stream %2 any more: it is left out.")
                                  .arg(name)
                                  .arg(pick.streamIndex);
            continue;
        }
        if (!diskCanCarry(track->kind)) {
            resolved.notes << QStringLiteral("%1: %2 is left out: a DVD cannot show %3 subtitles.")
                                  .arg(name, subtitleName(*track), SubtitleKindName(track->kind));
            continue;
        }
        // The limit is checked after the missing and kind checks, so only carriable, present
        // tracks count towards the 32.
        if (resolved.subtitles.size() >= kMostSubtitleStreams) {
            resolved.notes << QStringLiteral("%1: %2 is left out: a DVD title holds at most %3 subtitle streams.")
                                  .arg(name, subtitleName(*track))
                                  .arg(kMostSubtitleStreams);
            continue;
        }
        track->dvdLanguage = pick.dvdLanguage;
        if (i == wanted.shownSubtitle)
            resolved.shownSubtitle = int(resolved.subtitles.size());
        resolved.subtitles << *track;
    }

    if (wanted.burned) {
        std::optional<SubtitleTrack> track = findSubtitle(tracks, *wanted.burned);
        // Burning draws into the picture, so any bitmap kind is accepted here, including those
        // diskCanCarry refuses as a subpicture.
        if (track && (IsTextSubtitle(track->kind) || IsBitmapSubtitle(track->kind))) {
            track->dvdLanguage = wanted.burned->dvdLanguage;
            resolved.burned = track;
        } else {
            resolved.notes << QStringLiteral("%1: the subtitles to burn into the picture (%2) cannot be drawn: the "
                                             "picture is made without them.")
                                  .arg(name, track ? subtitleName(*track)
                                                   : QStringLiteral("stream %1").arg(wanted.burned->streamIndex));
        }
    }
    return resolved;
}

TitleTrackChoice DefaultTrackChoice(const QString& source, const std::optional<SourceTracks>& tracks,
                                    int firstAudioChannels)
{
    // Without a choice every carriable track is taken, with chosen set so the result can be stored
    // and edited. shownSubtitle stays -1, so subtitles start off, and nothing is burned.
    Q_UNUSED(source);
    TitleTrackChoice choice;
    choice.chosen = true;
    // A pick of index -1 has no source stream to name. ResolveTracks lets it through unchecked
    // only when the tracks were not read.
    if (!tracks) {
        // Not read: the first sound track, as a single title has it.
        if (firstAudioChannels > 0)
            choice.audio << TrackPick{-1, QString(), QString()};
        return choice;
    }
    for (const AudioTrack& track : tracks->audio) {
        if (choice.audio.size() < kMostAudioTracks)
            choice.audio << TrackPick{track.streamIndex, QString(), track.dvdLanguage};
    }
    for (const SubtitleTrack& track : tracks->subtitles) {
        if (diskCanCarry(track.kind) && choice.subtitles.size() < kMostSubtitleStreams)
            choice.subtitles << TrackPick{track.streamIndex, track.file, track.dvdLanguage};
    }
    return choice;
}

TrackPick SubtitleFilePick(const QString& file, const QString& language)
{
    TrackPick pick;
    // The path is made absolute so that it matches findSubtitle's path comparison, wherever the
    // run was started.
    pick.file = QFileInfo(file).absoluteFilePath();
    if (!language.isEmpty()) {
        pick.dvdLanguage = DvdLanguageCode(language);
    } else {
        // The name may say the language as a file beside a source does: "film.de.srt".
        const QStringList words = QFileInfo(pick.file).completeBaseName().split(QLatin1Char('.'));
        // "film.de.srt" has the complete base name "film.de", which splits into "film" and "de",
        // giving "de". "film.srt" gives one word only, so the language stays unset.
        if (words.size() > 1)
            pick.dvdLanguage = DvdLanguageCode(words.last());
    }
    return pick;
}

QJsonObject TitleTrackChoiceJson(const TitleTrackChoice& choice)
{
    QJsonObject json;
    // The default is written as an empty object. Without "audio" it reads back through
    // ReadTitleTrackChoice as the default, so probing the source again decides its tracks.
    if (!choice.chosen)
        return json;
    QJsonArray audio;
    for (const TrackPick& pick : choice.audio)
        audio.append(pickJson(pick));
    QJsonArray subtitles;
    for (const TrackPick& pick : choice.subtitles)
        subtitles.append(pickJson(pick));
    json[QStringLiteral("audio")] = audio;
    json[QStringLiteral("subtitles")] = subtitles;
    json[QStringLiteral("shownSubtitle")] = choice.shownSubtitle;
    if (choice.burned)
        json[QStringLiteral("burnedSubtitle")] = pickJson(*choice.burned);
    return json;
}

TitleTrackChoice ReadTitleTrackChoice(const QJsonObject& json)
{
    TitleTrackChoice choice;
    if (!json.contains(QStringLiteral("audio")))
        return choice;
    choice.chosen = true;
    choice.audio = readPicks(json.value(QStringLiteral("audio")));
    choice.subtitles = readPicks(json.value(QStringLiteral("subtitles")));
    const int shown = json.value(QStringLiteral("shownSubtitle")).toInt(-1);
    // The index is checked against the subtitles read back: a shownSubtitle of 4 with 3 subtitles
    // becomes -1.
    choice.shownSubtitle = shown >= 0 && shown < choice.subtitles.size() ? shown : -1;
    if (json.value(QStringLiteral("burnedSubtitle")).isObject())
        choice.burned = readPick(json.value(QStringLiteral("burnedSubtitle")).toObject());
    return choice;
}

std::optional<SourceTracks> TracksOfSource(const QString& source)
{
    // A path that is no file never runs ffprobe. A probe that reports an error gives nothing as
    // well, so callers fall back on the unread case.
    if (!QFileInfo(source).isFile())
        return std::nullopt;
    SourceTracks tracks = ReadSourceTracks(source, ProgramToRun(ExecutableFolder(), QStringLiteral("ffprobe")));
    if (!tracks.error.isEmpty())
        return std::nullopt;
    return tracks;
}
