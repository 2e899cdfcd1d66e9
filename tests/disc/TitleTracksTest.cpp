/*
 * Tests how a title's sound and subtitle tracks are picked for a disc: by default, from a saved
 * choice, through the project file, and across title sets that share one numbering. Small helpers
 * build tracks and titles with fixed facts. TitleTracksOf turns a title into ResolvedTracks,
 * EncodingOf and TitlePassArguments turn that into encoder arguments, and PlanDisc groups titles
 * into sets. In each set, every title fills the shared audio slots with its own stream or with
 * silence.
 */
#include "disc/DiscPlan.h"
#include "disc/DiscProjectFile.h"
#include "disc/TitleEncoding.h"
#include "disc/TitleTracks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A title's choice of sound tracks and subtitles, and the title sets that keep one numbering.

namespace {

// Builds an AAC sound track; channels default to stereo, which later tests rely on for the 192
// kbps rate.
AudioTrack audio(int index, const QString& dvdLanguage, int channels = 2)
{
    AudioTrack track;
    track.streamIndex = index;
    track.codec = QStringLiteral("aac");
    track.channels = channels;
    track.dvdLanguage = dvdLanguage;
    return track;
}

SubtitleTrack subtitle(int index, SubtitleKind kind, const QString& dvdLanguage)
{
    SubtitleTrack track;
    track.streamIndex = index;
    track.kind = kind;
    track.dvdLanguage = dvdLanguage;
    return track;
}

// Builds a one-minute 4:3 title at /videos/<name>.mkv, the path the notes are expected to name.
// audioChannels follows the first sound track, or is 0 when there is none.
DiscTitle titleWith(const QString& name, const QList<AudioTrack>& sound, const QList<SubtitleTrack>& subtitles = {})
{
    TitleFacts facts;
    facts.playTimeMs = 60'000;
    facts.ratio = 4.0 / 3.0;
    facts.audioChannels = sound.isEmpty() ? 0 : sound.first().channels;
    SourceTracks tracks;
    tracks.audio = sound;
    tracks.subtitles = subtitles;
    facts.tracks = tracks;
    return DiscTitle{QStringLiteral("/videos/%1.mkv").arg(name), name, facts};
}

// With no choice made, ten sound tracks are cut to streams 1 through 8. Of the three subtitles,
// the PGS bitmap one (stream 12) is dropped, while text and DVD bitmap subtitles stay. Each cut
// gets its own note.
TEST(TitleTracks, ByDefaultEveryTrackTheDiscCanCarryTheFirstEightSoundTracksWithANote)
{
    QList<AudioTrack> sound;
    for (int i = 0; i < 10; ++i)
        sound << audio(i + 1, QStringLiteral("en"));
    const DiscTitle title = titleWith("many", sound,
                                      {subtitle(11, SubtitleKind::Srt, "en"), subtitle(12, SubtitleKind::PgsBitmap, "de"),
                                       subtitle(13, SubtitleKind::DvdBitmap, "fr")});
    const ResolvedTracks tracks = TitleTracksOf(title);
    ASSERT_EQ(tracks.audio.size(), 8);
    EXPECT_EQ(tracks.audio.first().streamIndex, 1);
    EXPECT_EQ(tracks.audio.last().streamIndex, 8);
    ASSERT_EQ(tracks.subtitles.size(), 2);
    EXPECT_EQ(tracks.subtitles[0].streamIndex, 11);
    EXPECT_EQ(tracks.subtitles[1].streamIndex, 13);
    EXPECT_EQ(tracks.shownSubtitle, -1); // selectable, but off
    ASSERT_EQ(tracks.notes.size(), 2) << tracks.notes.join('\n').toStdString();
    EXPECT_TRUE(tracks.notes[0].contains("many.mkv") && tracks.notes[0].contains("first 8 of its 10"));
    EXPECT_TRUE(tracks.notes[1].contains("subtitle stream 12") && tracks.notes[1].contains("PGS"));
}

TEST(TitleTracks, AChoiceKeepsItsOrderLanguagesAndTheShownSubtitle)
{
    DiscTitle title = titleWith("film", {audio(1, "en"), audio(2, "de", 6)},
                                {subtitle(3, SubtitleKind::Srt, "en"), subtitle(4, SubtitleKind::Ass, "fr")});
    // Once chosen is set, the picks rule: their order sets the disc order, and a pick's language
    // replaces the source's, so stream 1, read as "en", is carried as "es".
    title.tracks.chosen = true;
    title.tracks.audio = {TrackPick{2, {}, "de"}, TrackPick{1, {}, "es"}};
    // A pick with stream index -1 names an outside subtitle file instead of a source stream; it is
    // expected to resolve as an Srt subtitle.
    title.tracks.subtitles = {TrackPick{4, {}, "fr"}, TrackPick{-1, "/videos/film.it.srt", "it"}};
    title.tracks.shownSubtitle = 1;
    const ResolvedTracks tracks = TitleTracksOf(title);
    ASSERT_EQ(tracks.audio.size(), 2);
    // Channel counts come from the source track, not the pick: stream 2 was built with 6 channels,
    // stream 1 with the default 2.
    EXPECT_EQ(tracks.audio[0], (DiscAudioTrack{2, 6, "de"}));
    EXPECT_EQ(tracks.audio[1], (DiscAudioTrack{1, 2, "es"}));
    ASSERT_EQ(tracks.subtitles.size(), 2);
    EXPECT_EQ(tracks.subtitles[1].file, "/videos/film.it.srt");
    EXPECT_EQ(tracks.subtitles[1].kind, SubtitleKind::Srt);
    EXPECT_EQ(tracks.shownSubtitle, 1);

    const TitleEncoding encoding = EncodingOf(title, DiscSettings{}, 5000);
    const QStringList args = TitlePassArguments(encoding, EncodePass::Only, 2, {}, "/work/t.mpg");
    const QString line = args.join(' ');
    // The map order follows the picks: the first video stream, then source stream 2, then stream
    // 1.
    EXPECT_TRUE(line.contains("-map 0:V:0 -map 0:2 -map 0:1 ")) << line.toStdString();
    // Per-track options are indexed by output position: the 6-channel track gets 448k and the
    // stereo one 192k.
    EXPECT_TRUE(line.contains("-ac:a:0 6 -b:a:0 448k -ac:a:1 2 -b:a:1 192k")) << line.toStdString();
    // The mux rate holds the picture's peaks and both tracks.
    EXPECT_TRUE(line.contains("-maxrate 9352k")) << line.toStdString();
}

// A saved choice reads back equal, including the outside file, the empty language, the shown
// subtitle and the burned pick. A title that was never given a choice reads back unchosen.
TEST(TitleTracks, TheChoiceIsKeptInTheProjectFileAndAnOlderFileStillReads)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("film.mkv");
    QFile(source).open(QIODevice::WriteOnly);
    DiscProject project;
    DiscTitle title(source, "Film");
    title.tracks.chosen = true;
    title.tracks.audio = {TrackPick{2, {}, "de"}};
    title.tracks.subtitles = {TrackPick{-1, folder.filePath("film.fr.srt"), "fr"}, TrackPick{3, {}, ""}};
    title.tracks.shownSubtitle = 0;
    title.tracks.burned = TrackPick{4, {}, "en"};
    project.titles << title << DiscTitle(source, "Default");
    const QString file = folder.filePath("disc.tamseldisc");
    ASSERT_TRUE(SaveDiscProject(file, project).isEmpty());
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    EXPECT_EQ(read.project->titles[0].tracks, title.tracks);
    EXPECT_FALSE(read.project->titles[1].tracks.chosen);

    QFile older(folder.filePath("older.tamseldisc"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // A format-1 file whose title has no tracks entry still reads, and that title gets no choice.
    older.write(R"({"kind": "tamsel-disc", "format": 1, "disc": {}, "titles": [{"source": "film.mkv"}]})");
    older.close();
    const DiscProjectRead old = ReadDiscProject(older.fileName());
    ASSERT_TRUE(old.project) << old.error.toStdString();
    EXPECT_FALSE(old.project->titles[0].tracks.chosen);
}

// Titles whose first sound track has the same language share a set. Slots are the union of
// languages in first-seen order: en and de come from title 0, and fr from title 1, whose stream 1
// is already en.
TEST(TitleTracks, TitlesOfOneSetKeepOneNumberingWithSilenceWhereATitleLacksATrack)
{
    DiscProject project;
    project.settings.fixedVideoKbps = 4000;
    project.titles << titleWith("both", {audio(1, "en"), audio(2, "de")}, {subtitle(3, SubtitleKind::Srt, "en")})
                   << titleWith("german", {audio(1, "en"), audio(5, "fr")}, {subtitle(2, SubtitleKind::Srt, "fr")})
                   << titleWith("other first", {audio(1, "de"), audio(2, "en")});
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();
    // The third title plays German first: a set of its own, or players would start it in English.
    ASSERT_EQ(plan.titleSets.size(), 2);
    EXPECT_EQ(plan.titleSets[0].titles, (QList<int>{0, 1}));
    const TitleSetTracks& set = plan.titleSets[0].tracks;
    EXPECT_EQ(set.audio, (QList<AudioSlot>{{"en", 2}, {"de", 2}, {"fr", 2}}));
    EXPECT_EQ(set.subtitles, (QStringList{"en", "fr"}));

    const QList<EncodedAudio> first = TitleAudioInSet(set, TitleTracksOf(project.titles[0]), project.settings);
    const QList<EncodedAudio> second = TitleAudioInSet(set, TitleTracksOf(project.titles[1]), project.settings);
    EXPECT_EQ(first, (QList<EncodedAudio>{{1, false, 2, 192}, {2, false, 2, 192}, {-1, true, 2, 192}}));
    EXPECT_EQ(second, (QList<EncodedAudio>{{1, false, 2, 192}, {-1, true, 2, 192}, {5, false, 2, 192}}));
    EXPECT_EQ(TitleSubtitleStreamsInSet(set, TitleTracksOf(project.titles[1])), (QList<int>{1}));
    // The plan counts every track, the silent ones too, and says where silence stands in.
    EXPECT_EQ(plan.audioKbps, (QList<int>{576, 576, 384}));
    const QString notes = plan.notes.join('\n');
    EXPECT_TRUE(notes.contains("Title 1 \"both\" has no French sound")) << notes.toStdString();
    EXPECT_TRUE(notes.contains("Title 2 \"german\" has no German sound: a silent track keeps sound track 2"))
        << notes.toStdString();
    // Text subtitles are put on the disc by the run: no note says otherwise.
    EXPECT_FALSE(notes.contains("not put on the disc")) << notes.toStdString();
}

// When a title's tracks were never read, the encoding keeps one sound track taken from
// audioChannels: 6 channels give 448 kbps. It maps the generic first audio stream 0:a:0 and uses
// unindexed -ac and -b:a.
TEST(TitleTracks, ATitleWhoseTracksWereNotReadKeepsItsFirstSoundTrack)
{
    TitleFacts facts;
    facts.playTimeMs = 10'000;
    facts.audioChannels = 6;
    const DiscTitle title("/videos/a.mp4", "a", facts);
    const TitleEncoding encoding = EncodingOf(title, DiscSettings{}, 5000);
    ASSERT_EQ(encoding.audioTracks.size(), 1);
    EXPECT_EQ(encoding.audioChannels, 6);
    EXPECT_EQ(encoding.audioKbps, 448);
    const QString line = TitlePassArguments(encoding, EncodePass::Only, 2, {}, "/w/a.mpg").join(' ');
    EXPECT_TRUE(line.contains("-map 0:V:0 -map 0:a:0 ")) << line.toStdString();
    EXPECT_TRUE(line.contains("-ac 6 -b:a 448k")) << line.toStdString();
}

} // namespace
