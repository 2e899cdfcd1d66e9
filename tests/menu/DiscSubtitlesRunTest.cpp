// A film's subtitles on the disc, made by the disc run with the real tools: the embedded SRT and
// ASS streams and the Windows-1252 file beside the film become three subpicture streams a player
// reads with their languages, each cue one picture at its time, the accented letters drawn.

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "TestClips.h"
#include "TestFiles.h"
#include "TrackedSource.h"

#include "disc/TitleTracks.h"
#include "menu/DrawnSubtitles.h"
#include "menu/SubtitlePicture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

DiscRunOptions subtitleRun(const QTemporaryDir& folder)
{
    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    options.subtitleDrawer = std::make_shared<DrawnSubtitles>();
    return options;
}

DiscProject quickDisc(const DiscTitle& title)
{
    // One pass at a low fixed rate and no menu: the subtitles are what is tested here.
    DiscProject project;
    project.settings.name = QStringLiteral("Subtitles");
    project.settings.fixedVideoKbps = 1000;
    project.settings.twoPass = false;
    project.settings.menu.choice = MenuChoice::Off;
    project.titles << title;
    return project;
}

struct UnmuxedCue {
    double startSeconds = 0;
    double endSeconds = 0;
    QPoint offset;
    QImage image;
};

double secondsOf(const QString& time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    return parts.size() == 3 ? parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + parts[2].toDouble() : -1;
}

// The pictures of one subpicture stream of the title's VOB, as spuunmux reads them.
QList<UnmuxedCue> unmuxed(const QString& vob, int stream, const QString& folder)
{
    QDir().mkpath(folder);
    QString output;
    EXPECT_EQ(RunProgram(QStringLiteral("spuunmux"),
                         {"-s", QString::number(stream), "-o", folder + QStringLiteral("/sub"), vob}, &output),
              0)
        << output.toStdString();
    QList<UnmuxedCue> cues;
    QXmlStreamReader reader(ReadFile(folder + QStringLiteral("/sub.xml")));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("spu"))
            continue;
        const QXmlStreamAttributes spu = reader.attributes();
        cues << UnmuxedCue{secondsOf(spu.value("start").toString()), secondsOf(spu.value("end").toString()),
                           QPoint(spu.value("xoffset").toInt(), spu.value("yoffset").toInt()),
                           QImage(spu.value("image").toString())};
    }
    return cues;
}

// The disc's commands as dvdunauthor writes them back (into the folder it runs in).
QString authoredCommands(const QString& dvd, const QString& folder)
{
    QDir().mkpath(folder);
    QProcess unauthor;
    unauthor.setWorkingDirectory(folder);
    unauthor.start(QStringLiteral("dvdunauthor"), {dvd});
    EXPECT_TRUE(unauthor.waitForFinished(60000));
    QString text;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}))
        text += QString::fromUtf8(ReadFile(QDir(folder).filePath(name)));
    return text;
}

QList<QPoint> shownPixels(const QImage& image)
{
    QList<QPoint> points;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                points << QPoint(x, y);
        }
    }
    return points;
}

TEST(DiscSubtitlesRun, EmbeddedStreamsAndTheFileBesideBecomeSubpictureStreamsWithTheirLanguages)
{
    QTemporaryDir folder;
    const QString film = MakeTrackedFilm(folder.path());
    ASSERT_FALSE(film.isEmpty());
    DiscTitle title = ProbedTitle(film);
    ASSERT_TRUE(title.facts.tracks);
    ASSERT_EQ(title.facts.tracks->subtitles.size(), 3);
    // Every track, the German subtitles marked to show from the start.
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);
    title.tracks.shownSubtitle = 2;

    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(quickDisc(title), options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString() << "\n"
                                         << report.toolLines.join('\n').toStdString();
    // No chosen stream is left off the disc.
    EXPECT_FALSE(report.notes.join('\n').contains("not put on the disc")) << report.notes.join('\n').toStdString();
    // The work's files are gone with the work folder.
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(options.target)));

    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 1);
    QStringList audio;
    for (const LsdvdAudio& track : disc.titles[0].audio)
        audio << track.language;
    EXPECT_EQ(audio, (QStringList{"en", "de"})) << disc.output.toStdString();
    EXPECT_EQ(disc.titles[0].subpictureLanguages, (QStringList{"en", "fr", "de"})) << disc.output.toStdString();

    // Each stream holds one picture per cue, at the cue's time (spumux puts a cue on a frame).
    const QString vob = options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    const QList<TrackedCue> expected[] = {kEnglishCues, kFrenchCues, kGermanCues};
    QList<UnmuxedCue> german;
    for (int stream = 0; stream < 3; ++stream) {
        const QList<UnmuxedCue> cues = unmuxed(vob, stream, folder.filePath(QStringLiteral("spu%1").arg(stream)));
        ASSERT_EQ(cues.size(), expected[stream].size()) << stream;
        for (qsizetype i = 0; i < cues.size(); ++i) {
            EXPECT_NEAR(cues[i].startSeconds, expected[stream][i].startMs / 1000.0, 0.05) << stream << " " << i;
            EXPECT_NEAR(cues[i].endSeconds, expected[stream][i].endMs / 1000.0, 0.05) << stream << " " << i;
            EXPECT_FALSE(cues[i].image.isNull()) << stream << " " << i;
        }
        if (stream == 2)
            german = cues;
    }
    // The title switches the German stream on as it starts; the others stay selectable.
    EXPECT_TRUE(authoredCommands(options.target, folder.filePath(QStringLiteral("unauthored")))
                    .contains(QStringLiteral("subtitle = 0x42;")));

    // The accented letters of the Windows-1252 file are drawn as the same words typed in UTF-8.
    ASSERT_EQ(german.size(), 1);
    const SubtitlePicture typed = DrawSubtitleCue({kGermanCueText}, TvStandard::Pal, DvdAspect::Standard4x3);
    EXPECT_EQ(german[0].offset, typed.offset);
    EXPECT_EQ(shownPixels(german[0].image.copy(0, 0, typed.image.width(), typed.image.height())),
              shownPixels(typed.image));
    const SubtitlePicture plain =
        DrawSubtitleCue({QStringLiteral("Grusse, Strasse! Cafe a la carte")}, TvStandard::Pal, DvdAspect::Standard4x3);
    EXPECT_NE(shownPixels(german[0].image.copy(0, 0, plain.image.width(), plain.image.height())),
              shownPixels(plain.image));
}

TEST(DiscSubtitlesRun, ASubtitleFileThatCannotBeReadStopsTheRunNamingIt)
{
    QTemporaryDir folder;
    const QString clip = MakeClip(folder.filePath(QStringLiteral("clip.mp4")), ClipSpec{.width = 320, .height = 240,
                                                                                        .seconds = 1});
    const QString broken = folder.filePath(QStringLiteral("broken.en.srt"));
    ASSERT_TRUE(WriteBytes(broken, "this is no subtitle file at all\n"));
    DiscTitle title = ProbedTitle(clip);
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);
    title.tracks.subtitles << SubtitleFilePick(broken);

    const DiscRunReport report = RunDisc(quickDisc(title), subtitleRun(folder));
    ASSERT_TRUE(report.ended);
    EXPECT_FALSE(report.result.succeeded);
    EXPECT_TRUE(report.result.error.contains(QStringLiteral("broken.en.srt"))) << report.result.error.toStdString();
    EXPECT_TRUE(report.result.error.startsWith(QStringLiteral("Title 1"))) << report.result.error.toStdString();
    // No disc without the track.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("DVD/VIDEO_TS"))));
}

// The near-white pixels of the frame at that time in the lower quarter, where subtitles stand.
int whitePixelsAt(const QString& vob, double seconds, const QString& png)
{
    QString output;
    EXPECT_EQ(RunProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-ss", QString::number(seconds), "-i", vob,
                                                    "-frames:v", "1", png},
                         &output),
              0)
        << output.toStdString();
    const QImage frame = QImage(png).convertToFormat(QImage::Format_RGB32);
    int white = 0;
    for (int y = frame.height() * 3 / 4; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            white += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200 ? 1 : 0;
        }
    }
    return white;
}

TEST(DiscSubtitlesRun, AFileOfAnyNameIsBurnedIntoThePictureWhileItsCueRuns)
{
    QTemporaryDir folder;
    // A plain blue picture: only burned letters are white.
    const QString film = folder.filePath(QStringLiteral("blue.mkv"));
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                                    "color=c=0x203080:size=320x240:rate=25:duration=3", "-c:v",
                                                    "libx264", "-preset", "ultrafast", film}),
              0);
    // Every character ffmpeg's filter syntax gives a meaning to, in the file's folder.
    const QString odd = folder.filePath(QStringLiteral("it's: [a], b; c"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString srt = odd + QStringLiteral("/words.srt");
    ASSERT_TRUE(WriteBytes(srt, QByteArray("1\r\n00:00:00,700 --> 00:00:01,900\r\n") + kGermanCueText.toLatin1() + "\r\n"));
    DiscTitle title = ProbedTitle(film);
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);
    title.tracks.burned = SubtitleFilePick(srt, QStringLiteral("de"));

    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(quickDisc(title), options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    const QString vob = options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    EXPECT_GT(whitePixelsAt(vob, 1.3, folder.filePath(QStringLiteral("during.png"))), 300);
    EXPECT_LT(whitePixelsAt(vob, 2.5, folder.filePath(QStringLiteral("after.png"))), 30);
    // Burned, not offered: the disc has no subpicture stream.
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    EXPECT_TRUE(disc.titles[0].subpictureLanguages.isEmpty()) << disc.output.toStdString();
}

TEST(DiscSubtitlesRun, ATitleOfASetKeepsTheSetsSubpictureNumberingWhereItLacksStreams)
{
    QTemporaryDir folder;
    const QString film = MakeTrackedFilm(folder.path(), 3.0);
    ASSERT_FALSE(film.isEmpty());
    // A second title with English sound and only German subtitles, in a file beside it.
    const QString english = folder.filePath(QStringLiteral("english.mkv"));
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f",
                          "lavfi", "-i", "sine=f=300:d=2", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                          "-ac", "2", "-metadata:s:a:0", "language=eng", english}),
              0);
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("english.de.srt")),
                           "1\n00:00:00,600 --> 00:00:01,200\nNur Deutsch\n"));
    DiscProject project = quickDisc(ProbedTitle(film));
    project.titles << ProbedTitle(english);
    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();

    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 2);
    EXPECT_EQ(disc.titles[0].titleSet, disc.titles[1].titleSet);
    // The German subtitles are stream 3 in both titles, not the first stream under its label.
    for (const LsdvdTitle& title : disc.titles)
        EXPECT_EQ(title.subpictureLanguages, (QStringList{"en", "fr", "de"})) << disc.output.toStdString();
    // Both titles are in one VOB file: the German stream holds the first title's cue, then the second's.
    const QList<UnmuxedCue> german = unmuxed(options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"), 2,
                                             folder.filePath(QStringLiteral("german")));
    ASSERT_EQ(german.size(), 2);
    EXPECT_NEAR(german[1].endSeconds - german[1].startSeconds, 0.6, 0.1);
}

} // namespace
