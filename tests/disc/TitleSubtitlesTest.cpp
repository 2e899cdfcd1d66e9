#include "disc/DiscAuthoring.h"
#include "disc/DiscPlan.h"
#include "disc/TitleEncoding.h"
#include "disc/TitleRecord.h"
#include "disc/TitleSubtitles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Which subtitle streams the run muxes into a title, as which stream of its set, which one a
// title shows from its start, and what the record and the authoring project keep of them.

namespace {

SubtitleTrack subtitle(int index, SubtitleKind kind, const QString& dvdLanguage)
{
    SubtitleTrack track;
    track.streamIndex = index;
    track.kind = kind;
    track.dvdLanguage = dvdLanguage;
    return track;
}

DiscTitle titleWith(const QString& name, const QList<SubtitleTrack>& subtitles)
{
    TitleFacts facts;
    facts.playTimeMs = 60'000;
    facts.ratio = 4.0 / 3.0;
    facts.audioChannels = 2;
    SourceTracks tracks;
    AudioTrack sound;
    sound.streamIndex = 1;
    sound.channels = 2;
    sound.dvdLanguage = QStringLiteral("en");
    tracks.audio = {sound};
    tracks.subtitles = subtitles;
    facts.tracks = tracks;
    return DiscTitle{QStringLiteral("/videos/%1.mkv").arg(name), name, facts};
}

SubtitleTrack vobSub(int index, const QString& dvdLanguage, quint32 firstColour)
{
    SubtitleTrack track = subtitle(index, SubtitleKind::DvdBitmap, dvdLanguage);
    track.palette = QList<quint32>(16, 0x808000);
    track.palette[0] = firstColour;
    return track;
}

TEST(TitleSubtitles, DvdBitmapStreamsWithTheirPaletteAreCopiedAsTheSetsFirstStreams)
{
    DiscProject project;
    project.settings.fixedVideoKbps = 4000;
    // The text stream comes first in the source; the copied bitmap streams still go first, as
    // ffmpeg numbers them. The third bitmap stream's colours differ from the title's palette.
    project.titles << titleWith("film", {subtitle(2, SubtitleKind::Srt, "de"), vobSub(3, "fr", 0x102030),
                                         vobSub(4, "en", 0x102030), vobSub(5, "it", 0xffffff)})
                   << titleWith("plain", {subtitle(2, SubtitleKind::Srt, "de")})
                   << titleWith("other", {vobSub(2, "es", 0x102030)});
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();
    // A title whose bitmap streams are not the set's cannot stand where ffmpeg would put them.
    ASSERT_EQ(plan.titleSets.size(), 2);
    EXPECT_EQ(plan.titleSets[0].titles, (QList<int>{0, 1}));
    EXPECT_EQ(plan.titleSets[0].tracks.subtitles, (QStringList{"fr", "en", "de"}));
    EXPECT_EQ(plan.titleSets[0].tracks.bitmapSubtitles, 2);

    const TitleEncoding film = EncodingOf(project.titles[0], project.settings, 4000, TitleSetTracksOf(plan, 0));
    EXPECT_EQ(film.copiedSubtitles, (QList<int>{3, 4}));
    const QStringList last = TitlePassArguments(film, EncodePass::Second, 2, "/work/log", "/work/t.mpg");
    const QString joined = last.join(' ');
    EXPECT_TRUE(joined.contains("-map 0:1 -map 0:3 -map 0:4 ")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("-c:s copy")) << joined.toStdString();
    // Pass 1 writes nothing kept: no subtitles in it.
    const QStringList first = TitlePassArguments(film, EncodePass::First, 2, "/work/log", "/work/t.mpg");
    EXPECT_FALSE(first.contains("0:3")) << first.join(' ').toStdString();
    EXPECT_FALSE(first.contains("-c:s")) << first.join(' ').toStdString();
    // The German text is drawn into stream 2; nothing fills the copied ones.
    const QList<TitleSubtitle> drawn = TitleTextSubtitles(project.titles[0], TitleSetTracksOf(plan, 0));
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].setStream, 2);
    EXPECT_TRUE(FillerSubpictureStreams(project.titles[0], TitleSetTracksOf(plan, 0)).isEmpty());
    // The plain title fills the bitmap streams it lacks, and copies nothing.
    EXPECT_EQ(FillerSubpictureStreams(project.titles[1], TitleSetTracksOf(plan, 1)), (QList<int>{0, 1}));
    const TitleEncoding plain = EncodingOf(project.titles[1], project.settings, 4000, TitleSetTracksOf(plan, 1));
    EXPECT_TRUE(plain.copiedSubtitles.isEmpty());

    // Only the stream of other colours is left off, and said so.
    EXPECT_EQ(TitleSubtitlePalette(TitleTracksOf(project.titles[0]))[0], 0x102030u);
    const QString notes = plan.notes.join('\n');
    EXPECT_TRUE(notes.contains("Title 1 \"film\": its 1 DVD bitmap subtitle stream(s) are not put on the disc"))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains("Title 3")) << notes.toStdString();

    // The palette file is given to the title's program chain.
    QList<AuthoredTitle> titles{{"/work/a.mpg", 60'000, -1, "/work/title1-palette.rgb"},
                                {"/work/b.mpg", 60'000, -1},
                                {"/work/c.mpg", 60'000, -1, "/work/title3-palette.rgb"}};
    const QString xml = QString::fromUtf8(AuthoringXml(DiscAuthoringProject(plan, project.settings, titles, "/out")));
    EXPECT_EQ(xml.count("<pgc palette=\"/work/title1-palette.rgb\">"), 1) << xml.toStdString();
    EXPECT_EQ(xml.count("<pgc palette=\"/work/title3-palette.rgb\">"), 1) << xml.toStdString();
    EXPECT_EQ(xml.count("palette="), 2) << xml.toStdString();
}

TEST(TitleSubtitles, TextStreamsAreNumberedAsTheirSetHasThemAndBitmapsAreNamedInThePlan)
{
    DiscProject project;
    project.settings.fixedVideoKbps = 4000;
    project.titles << titleWith("first", {subtitle(2, SubtitleKind::Srt, "en"), subtitle(3, SubtitleKind::Ass, "de")})
                   << titleWith("second", {subtitle(2, SubtitleKind::DvdBitmap, "fr"),
                                           subtitle(4, SubtitleKind::Srt, "de")});
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();
    ASSERT_EQ(plan.titleSets.size(), 1);
    // The French bitmap stream is not drawn: the set offers no stream for it.
    EXPECT_EQ(plan.titleSets[0].tracks.subtitles, (QStringList{"en", "de"}));

    const QList<TitleSubtitle> first = TitleTextSubtitles(project.titles[0], TitleSetTracksOf(plan, 0));
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].track.streamIndex, 2);
    EXPECT_EQ(first[0].setStream, 0);
    EXPECT_EQ(first[1].setStream, 1);
    // The second title's German is the set's stream 1, whatever its place in the title.
    const QList<TitleSubtitle> second = TitleTextSubtitles(project.titles[1], TitleSetTracksOf(plan, 1));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].track.streamIndex, 4);
    EXPECT_EQ(second[0].setStream, 1);
    const QString notes = plan.notes.join('\n');
    EXPECT_TRUE(notes.contains("Title 2 \"second\": its 1 DVD bitmap subtitle stream(s) are not put on the disc"))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains("Title 1 \"first\": its")) << notes.toStdString();
}

TEST(TitleSubtitles, OnlyTheMarkedStreamShowsFromTheStart)
{
    DiscTitle title = titleWith("film", {subtitle(2, SubtitleKind::Srt, "en"), subtitle(3, SubtitleKind::Srt, "de")});
    EXPECT_EQ(ShownSubpictureStream(title, nullptr), -1);
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, 2);
    title.tracks.shownSubtitle = 1;
    EXPECT_EQ(ShownSubpictureStream(title, nullptr), 1);
    // In a set whose streams run de, en the German one is stream 0.
    TitleSetTracks set;
    set.audio = {AudioSlot{"en", 2}};
    set.subtitles = {"de", "en"};
    EXPECT_EQ(ShownSubpictureStream(title, &set), 0);
}

TEST(TitleSubtitles, AnotherChoiceOrAChangedFileBesideMakesTheTitleAnew)
{
    QTemporaryDir folder;
    const QString srt = folder.filePath("film.de.srt");
    QFile file(srt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:01,000 --> 00:00:02,000\nHallo\n");
    file.close();
    SubtitleTrack beside;
    beside.file = srt;
    beside.kind = SubtitleKind::Srt;
    beside.dvdLanguage = "de";
    DiscTitle title = titleWith("film", {subtitle(2, SubtitleKind::Srt, "en"), beside});
    const TitleEncoding before = EncodingOf(title, DiscSettings{}, 4000);
    ASSERT_EQ(before.subtitles.size(), 2);

    // The record keeps them: read back, it matches the same title.
    TitleRecord record;
    record.encoding = before;
    const QString recordFile = folder.filePath("title.json");
    ASSERT_TRUE(WriteTitleRecord(recordFile, record).isEmpty());
    const std::optional<TitleRecord> read = ReadTitleRecord(recordFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->encoding.subtitles, before.subtitles);

    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, 2);
    title.tracks.subtitles.removeFirst();
    EXPECT_NE(EncodingOf(title, DiscSettings{}, 4000).subtitles, before.subtitles);
    title.tracks.chosen = false;
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n2\n00:00:03,000 --> 00:00:04,000\nTschuess\n");
    file.close();
    EXPECT_NE(EncodingOf(title, DiscSettings{}, 4000).subtitles, before.subtitles);
}

TEST(TitleSubtitles, TheTitleSetLabelsItsSubpicturesAndAMarkedStreamIsSwitchedOn)
{
    DiscProject project;
    project.settings.fixedVideoKbps = 4000;
    project.titles << titleWith("a", {subtitle(2, SubtitleKind::Srt, "en"), subtitle(3, SubtitleKind::Srt, "")})
                   << titleWith("b", {});
    const DiscPlan plan = PlanDisc(project);
    ASSERT_FALSE(plan.refused()) << plan.refusal.toStdString();
    const QList<AuthoredTitle> titles{{"/work/a.mpg", 60'000, 1}, {"/work/b.mpg", 60'000, -1}};
    const QString xml = QString::fromUtf8(AuthoringXml(DiscAuthoringProject(plan, project.settings, titles, "/dvd")));
    EXPECT_TRUE(xml.contains("<subpicture lang=\"en\" />")) << xml.toStdString();
    EXPECT_EQ(xml.count("<subpicture"), 2) << xml.toStdString();
    EXPECT_EQ(xml.count("<pre>subtitle = 65;</pre>"), 1) << xml.toStdString();
}

TEST(TitleSubtitles, TheBurnFilterQuotesEveryValueForTheOptionAndTheGraph)
{
    struct Case {
        QString file;
        std::optional<int> stream;
        QString charset;
        QString filter;
    };
    const QList<Case> cases{
        {"/v/film.srt", std::nullopt, "", R"(subtitles=filename=\'/v/film.srt\')"},
        {"/v/film.mkv", 2, "", R"(subtitles=filename=\'/v/film.mkv\':si=2)"},
        {"/v/a.srt", std::nullopt, "CP1252", R"(subtitles=filename=\'/v/a.srt\':charenc=\'CP1252\')"},
        // A quote ends the quoted value, is escaped, and the value goes on; the graph's own
        // characters and the backslash are escaped once more.
        {"/v/it's: [a], b; c\\d.srt", std::nullopt, "",
         R"(subtitles=filename=\'/v/it\'\\\'\'s: \[a\]\, b\; c\\d.srt\')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtitlesFilter(c.file, c.stream, c.charset), c.filter) << c.file.toStdString();
}

TEST(TitleSubtitles, BurnedTextGoesIntoTheVideoFilterAndTheRecordBitmapsAreNamedInThePlan)
{
    DiscProject project;
    project.settings.fixedVideoKbps = 4000;
    DiscTitle text = titleWith("text", {subtitle(4, SubtitleKind::DvdBitmap, "fr"), subtitle(6, SubtitleKind::Ass, "en")});
    text.tracks = DefaultTrackChoice(text.source, text.facts.tracks, 2);
    text.tracks.subtitles.clear();
    text.tracks.burned = TrackPick{6, {}, "en"};
    DiscTitle bitmap = titleWith("bitmap", {subtitle(4, SubtitleKind::DvdBitmap, "fr")});
    bitmap.tracks = DefaultTrackChoice(bitmap.source, bitmap.facts.tracks, 2);
    bitmap.tracks.subtitles.clear();
    bitmap.tracks.burned = TrackPick{4, {}, "fr"};
    project.titles << text << bitmap;

    const TitleEncoding encoding = EncodingOf(text, project.settings, 4000);
    // The ASS stream is the source's second subtitle stream.
    EXPECT_EQ(encoding.burnFilter, SubtitlesFilter(text.source, 1));
    const QStringList args = TitlePassArguments(encoding, EncodePass::Only, 2, QString(), "/work/t.mpg");
    EXPECT_TRUE(args.value(args.indexOf("-vf") + 1).endsWith("," + encoding.burnFilter));
    EXPECT_EQ(encoding.subtitles.size(), 1);
    EXPECT_TRUE(EncodingOf(bitmap, project.settings, 4000).burnFilter.isEmpty());

    const QString notes = PlanDisc(project).notes.join('\n');
    EXPECT_TRUE(notes.contains("Title 2 \"bitmap\": bitmap subtitles are not burned into the picture"))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains("Title 1 \"text\": bitmap")) << notes.toStdString();
}

} // namespace
