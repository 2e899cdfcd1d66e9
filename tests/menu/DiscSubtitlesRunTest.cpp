// A film's subtitles on the disc, made by the disc run with the real tools: the embedded SRT and
// ASS streams and the Windows-1252 file beside the film become three subpicture streams a player
// reads with their languages, each cue one picture at its time, the accented letters drawn.

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "TestClips.h"
#include "TestFiles.h"
#include "TrackedSource.h"

#include "disc/TitleSubtitles.h"
#include "disc/TitleTracks.h"
#include "menu/DrawnSubtitles.h"
#include "menu/SubtitlePicture.h"
#include "tracks/SubpictureXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The palette of the VTS's first title program chain, as dvdauthor wrote it: 16 colours of Y, Cr, Cb.
QList<quint32> titlePaletteYcrcb(const QString& ifo)
{
    const QByteArray bytes = ReadFile(ifo);
    const auto at = [&bytes](qsizetype offset) {
        return offset + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + offset) : 0u;
    };
    const qsizetype pgcit = qsizetype(at(0xCC)) * 2048;
    const qsizetype pgc = pgcit + qsizetype(at(pgcit + 8 + 4));
    QList<quint32> palette;
    for (int k = 0; k < 16; ++k)
        palette << (at(pgc + 0xA4 + 4 * k) & 0xffffff);
    return palette;
}

// An RGB colour as dvdauthor puts it in a palette: Y, Cr, Cb of BT.601.
quint32 ycrcbOf(quint32 rgb)
{
    const double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    const auto byte = [](double v) { return quint32(std::clamp(int(std::lround(v)), 0, 255)); };
    return byte(0.257 * r + 0.504 * g + 0.098 * b + 16) << 16 | byte(0.439 * r - 0.368 * g - 0.071 * b + 128) << 8
           | byte(-0.148 * r - 0.291 * g + 0.439 * b + 128);
}

bool nearColour(quint32 a, quint32 b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2)
            return false;
    }
    return true;
}

TEST(DiscSubtitlesRun, ADvdBitmapStreamIsCopiedWithItsPaletteBesideDrawnSubtitles)
{
    // The drawn subtitles' colours are the ones the disc's palette is fitted to.
    EXPECT_EQ(kDrawnSubtitleText, kSubtitleText & 0xffffff);
    EXPECT_EQ(kDrawnSubtitleOutline, kSubtitleOutline & 0xffffff);
    EXPECT_EQ(kDrawnSubtitleEdge, kSubtitleEdge & 0xffffff);

    QTemporaryDir folder;
    // A VobSub track in Matroska, as ffmpeg's DVD subtitle encoder writes one from a DVD stream
    // of two cues, in colours of its own; a German text file beside it is drawn by the run.
    const QString dvd = folder.filePath(QStringLiteral("dvd.mpg"));
    QString output;
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc2=size=720x576:rate=25:duration=3", "-f", "lavfi", "-i", "anullsrc=r=48000", "-t",
                          "3", "-target", "pal-dvd", "-b:v", "800k", dvd},
                         &output),
              0)
        << output.toStdString();
    QList<SubtitleCue> cues;
    for (const TrackedCue& cue : kEnglishCues)
        cues << SubtitleCue{cue.startMs, cue.endMs, {QStringLiteral("Bitmap words")}};
    const DrawnSubtitleStream drawn =
        DrawSubtitleStream(cues, TvStandard::Pal, DvdAspect::Standard4x3, folder.path(), QStringLiteral("bitmap"));
    const QString xml = folder.filePath(QStringLiteral("bitmap.xml"));
    ASSERT_TRUE(WriteBytes(xml, SubtitleSpumuxXml(drawn.cues, TvStandard::Pal)));
    QProcess spumux;
    spumux.setStandardInputFile(dvd);
    spumux.setStandardOutputFile(folder.filePath(QStringLiteral("subtitled.mpg")));
    spumux.start(QStringLiteral("spumux"), {xml});
    ASSERT_TRUE(spumux.waitForFinished(60000));
    ASSERT_EQ(spumux.exitCode(), 0) << spumux.readAllStandardError().toStdString();
    const QList<quint32> sourcePalette{0x102030, 0x203040, 0x405060, 0xe0e0e0, 0x101010, 0xc02020, 0x20c020, 0x2020c0,
                                       0x808000, 0x8080ff, 0x800080, 0x80ff80, 0x008080, 0xff8080, 0x555555, 0xaaaaaa};
    QStringList paletteText;
    for (const quint32 colour : sourcePalette)
        paletteText << QString::number(colour, 16).rightJustified(6, QLatin1Char('0'));
    const QString film = folder.filePath(QStringLiteral("vobsub.mkv"));
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-canvas_size", "720x576", "-i",
                          folder.filePath(QStringLiteral("subtitled.mpg")), "-map", "0:v", "-map", "0:a", "-map", "0:s",
                          "-c:v", "copy", "-c:a", "copy", "-c:s", "dvdsub", "-palette", paletteText.join(", "),
                          "-metadata:s:s:0", "language=fre", film},
                         &output),
              0)
        << output.toStdString();
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("vobsub.de.srt")),
                           "1\n00:00:00,600 --> 00:00:01,200\nNur Deutsch\n"));
    DiscTitle title = ProbedTitle(film);
    ASSERT_TRUE(title.facts.tracks);
    ASSERT_EQ(title.facts.tracks->subtitles.size(), 2);
    ASSERT_EQ(title.facts.tracks->subtitles[0].palette, sourcePalette);

    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(quickDisc(title), options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString() << "\n"
                                         << report.toolLines.join('\n').toStdString();
    EXPECT_FALSE(report.notes.join('\n').contains("not put on the disc")) << report.notes.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(options.target)));

    // The copied stream first, as the title set numbers it, then the drawn one.
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 1);
    EXPECT_EQ(disc.titles[0].subpictureLanguages, (QStringList{"fr", "de"})) << disc.output.toStdString();
    const QString vob = options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    const QList<UnmuxedCue> bitmaps = unmuxed(vob, 0, folder.filePath(QStringLiteral("bitmaps")));
    ASSERT_EQ(bitmaps.size(), kEnglishCues.size());
    for (qsizetype i = 0; i < bitmaps.size(); ++i) {
        EXPECT_NEAR(bitmaps[i].startSeconds, kEnglishCues[i].startMs / 1000.0, 0.1) << i;
        EXPECT_FALSE(shownPixels(bitmaps[i].image).isEmpty()) << i;
    }
    const QList<UnmuxedCue> german = unmuxed(vob, 1, folder.filePath(QStringLiteral("german")));
    ASSERT_EQ(german.size(), 1);
    EXPECT_NEAR(german[0].startSeconds, 0.6, 0.05);

    // The title's palette is the source's, with the drawn colours on the entries nearest them.
    const QList<quint32> fitted = PaletteWithDrawnColours(sourcePalette);
    EXPECT_NE(fitted, sourcePalette);
    const QList<quint32> written = titlePaletteYcrcb(options.target + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"));
    ASSERT_EQ(written.size(), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_TRUE(nearColour(written[k], ycrcbOf(fitted[k])))
            << k << ": " << QString::number(written[k], 16).toStdString() << " for "
            << QString::number(fitted[k], 16).toStdString();
}

TEST(DiscSubtitlesRun, TheDrawnColoursTakeTheNearestEntriesOfAPalette)
{
    QList<quint32> palette(16, 0x2040c0);
    palette[3] = 0x0a0a0a;  // nearest black
    palette[5] = 0xf0f0f0;  // nearest white
    palette[9] = 0x707070;  // nearest grey
    palette[10] = 0x000000; // black itself: taken rather than the near one
    QList<quint32> expected = palette;
    expected[10] = kDrawnSubtitleOutline;
    expected[5] = kDrawnSubtitleText;
    expected[9] = kDrawnSubtitleEdge;
    EXPECT_EQ(PaletteWithDrawnColours(palette), expected);
    // Not a palette of 16: left alone.
    EXPECT_EQ(PaletteWithDrawnColours({0x123456}), QList<quint32>{0x123456});
}

} // namespace
