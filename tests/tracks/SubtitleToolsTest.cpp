/*
 * Runs the project's subtitle and track code against the real external tools (ffmpeg, ffprobe,
 * spumux, spuunmux, dvdauthor, lsdvd) on files made in a temporary folder. The fixture's SetUp
 * writes two subtitle files and has ffmpeg mux them with a test picture and two sine tones into
 * film.mkv. It then writes a legacy-encoded SRT beside it, so every test starts from the same
 * folder. The tests chain the calls as a real run would: ReadSourceTracks probes,
 * SubtitleExtractionCommand and ReadSubtitleFile take the text out, DrawSubtitleStream renders
 * pictures, and SubtitleSpumuxXml feeds spumux. What the tools write back is then compared with
 * what was drawn.
 */
#include "menu/SubtitlePicture.h"
#include "tracks/SourceTracks.h"
#include "tracks/SubpictureXml.h"
#include "tracks/SubtitleExtraction.h"
#include "tracks/SubtitleText.h"

#include "QtPrinting.h"
#include "TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// The road of a film's tracks with the real tools: a Matroska source with English and German
// sound, an SRT and an ASS track and a Windows-1252 SRT file beside it; probed, the text taken
// out and read, drawn into pictures, muxed into a DVD stream by spumux and read back by spuunmux.

namespace {

// Two SRT cues whose times come back from extraction as 500/1500 and 2000/3000 ms, the values the
// extraction test expects.
const QByteArray kEnglishSrt = "1\n00:00:00,500 --> 00:00:01,500\nHello there\n\n"
                               "2\n00:00:02,000 --> 00:00:03,000\nSecond line\n";
// A minimal ASS script. The first dialogue carries italic override tags and a \N break, so reading
// must drop the tags and split it into the two lines {"Bonjour", "à tous"} that the extraction
// test expects.
const QByteArray kFrenchAss =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n"
    "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
    "Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,{\\i1}Bonjour{\\i0}\\Nà tous\n"
    "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Deuxième\n";
// The German file beside the source, written by an old Windows editor: é E9, à E0, ï EF, – 96.
const QByteArray kGermanWindows1252 = "1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\xE9 d\xE9j\xE0 vu \x96 na\xEFve\r\n\r\n"
                                      "2\r\n00:00:02,500 --> 00:00:03,760\r\nGr\xFC\xDF" "e aus K\xF6ln\r\n";
// The lines the legacy file is expected to read as, typed as Unicode literals, one QStringList per
// cue so each can go straight to DrawSubtitleCue for a picture comparison.
const QStringList kGermanUtf8Lines[] = {{QStringLiteral("Café déjà vu – naïve")},
                                        {QStringLiteral("Grüße aus Köln")}};

// Passes the command's program and arguments unchanged to RunProgram; callers treat its result as
// an exit code and compare it with 0.
int runCommand(const ToolCommand& command, QString* output)
{
    return RunProgram(command.program, command.arguments, output);
}

// spumux reads the MPEG on standard input and writes the muxed one on standard output.
int runSpumux(const QString& xml, const QString& input, const QString& output, QString* messages, int stream = 0)
{
    // A local QProcess per call, so each spumux run is waited for and gone before the next reads
    // its output file.
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(output);
    // The -s value is the subpicture stream number, so calling with 0, 1 and 2 in turn on each
    // previous output stacks three streams in one MPEG.
    process.start(QStringLiteral("spumux"), {"-s", QString::number(stream), xml});
    // A failed start or a run over two minutes returns -1 before stderr is read, leaving messages
    // as the caller gave it.
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000))
        return -1;
    *messages = QString::fromUtf8(process.readAllStandardError());
    // A crash is also mapped to -1, because exitCode carries no meaning after an abnormal exit;
    // callers comparing with 0 fail either way.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Which pixels a picture shows: what survives spumux's palette and spuunmux's colours.
QList<QPoint> shownPixels(const QImage& image)
{
    QList<QPoint> points;
    // Converting first makes qAlpha meaningful whatever the source format, paletted or RGB. Only
    // transparency is tested, so colours that differ after the round trip do not matter.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                points << QPoint(x, y);
        }
    }
    // Points are listed row by row, so two lists are equal only when the same pixels are
    // non-transparent in both images.
    return points;
}

// Each test gets its own fixture instance, so the folder and film.mkv are made again for every
// test.
class SubtitleTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary folder every later path would be wrong; ASSERT stops SetUp
        // here.
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("in.en.srt"), kEnglishSrt);
        WriteFile(dir.filePath("in.fr.ass"), kFrenchAss);
        source = dir.filePath("film.mkv");
        QString output;
        // Inputs are 0 video, 1 a 48 kHz tone, 2 a 44.1 kHz 880 Hz tone, 3 the SRT and 4 the ASS.
        // Mapping each gives output streams 0 video, 1–2 audio and 3–4 subtitles, the stream
        // indexes the probe test expects. -ac:a:1 2 makes the second sound track stereo. The
        // language and title metadata are what dvdLanguage and title are read from.
        const int code = RunProgram(
            QStringLiteral("ffmpeg"),
            {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=4", "-f",
             "lavfi", "-i", "sine=r=48000:d=4", "-f", "lavfi", "-i", "sine=r=44100:f=880:d=4", "-i",
             dir.filePath("in.en.srt"), "-i", dir.filePath("in.fr.ass"), "-map", "0", "-map", "1", "-map", "2", "-map",
             "3", "-map", "4", "-c:v", "mpeg4", "-c:a", "aac", "-ac:a:1", "2", "-c:s:0", "srt", "-c:s:1", "ass",
             "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=ger", "-metadata:s:a:1",
             "title=Deutsch", "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=fre", source},
            &output);
        // ffmpeg's collected output is printed on failure, so a missing codec or filter shows in
        // the test log.
        ASSERT_EQ(code, 0) << output.toStdString();
        // Written after ffmpeg ran and named film.de.srt beside film.mkv; the probe test expects
        // it as the third subtitle track with language "de".
        WriteFile(dir.filePath("film.de.srt"), kGermanWindows1252);
    }

    // Removed when the fixture is destroyed, so nothing carries from one test to the next.
    QTemporaryDir dir;
    QString source;
};

} // namespace

TEST_F(SubtitleTools, TheProbeFindsBothSoundTracksBothSubtitleStreamsAndTheFileBeside)
{
    const SourceTracks tracks = ReadSourceTracks(source);
    ASSERT_EQ(tracks.error, QString());
    ASSERT_EQ(tracks.audio.size(), 2);
    // streamIndex counts every stream in the file, the video included, so the first sound track is
    // 1, not 0.
    EXPECT_EQ(tracks.audio[0].streamIndex, 1);
    EXPECT_EQ(tracks.audio[0].dvdLanguage, QStringLiteral("en"));
    EXPECT_EQ(tracks.audio[0].sampleRate, 48000);
    EXPECT_EQ(tracks.audio[1].streamIndex, 2);
    // language keeps the three-letter tag as written in the metadata, while dvdLanguage carries
    // the two-letter form.
    EXPECT_EQ(tracks.audio[1].language, QStringLiteral("ger"));
    EXPECT_EQ(tracks.audio[1].dvdLanguage, QStringLiteral("de"));
    EXPECT_EQ(tracks.audio[1].title, QStringLiteral("Deutsch"));
    EXPECT_EQ(tracks.audio[1].channels, 2);
    EXPECT_EQ(tracks.audio[1].codec, QStringLiteral("aac"));

    // Three tracks: the two embedded streams in file order, then the file found beside the source.
    ASSERT_EQ(tracks.subtitles.size(), 3);
    EXPECT_EQ(tracks.subtitles[0].kind, SubtitleKind::Srt);
    EXPECT_EQ(tracks.subtitles[0].streamIndex, 3);
    EXPECT_EQ(tracks.subtitles[0].dvdLanguage, QStringLiteral("en"));
    EXPECT_EQ(tracks.subtitles[1].kind, SubtitleKind::Ass);
    EXPECT_EQ(tracks.subtitles[1].streamIndex, 4);
    EXPECT_EQ(tracks.subtitles[1].dvdLanguage, QStringLiteral("fr"));
    EXPECT_EQ(tracks.subtitles[2].file, dir.filePath("film.de.srt"));
    EXPECT_EQ(tracks.subtitles[2].kind, SubtitleKind::Srt);
    EXPECT_EQ(tracks.subtitles[2].dvdLanguage, QStringLiteral("de"));

    // A missing source is reported through error rather than as empty lists; only the prefix with
    // the path is checked, not the reason that follows.
    const SourceTracks missing = ReadSourceTracks(dir.filePath("gone.mkv"));
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("The streams of %1 cannot be read: ").arg(dir.filePath("gone.mkv"))))
        << missing.error.toStdString();
}

TEST_F(SubtitleTools, TheEmbeddedTextStreamsAreTakenOutAndReadAsWritten)
{
    // ffmpeg muxed the cues 23 ms late, after the video encoder's first picture; the file's own
    // times are what is taken out, and the video's start says how far to shift them.
    const SourceTracks tracks = ReadSourceTracks(source);
    // Asserted before dereferencing, since reading an empty optional is undefined.
    ASSERT_TRUE(tracks.videoStartMs.has_value());
    const qint64 videoStart = *tracks.videoStartMs;
    // A tolerance of 23 around 23 accepts any start from 0 to 46 ms.
    EXPECT_NEAR(double(videoStart), 23, 23);
    const struct {
        int stream;
        SubtitleKind kind;
        const char* file;
        QList<SubtitleCue> cues;
    } cases[] = {
        {3, SubtitleKind::Srt, "stream3.srt",
         {{500, 1500, {"Hello there"}, 0}, {2000, 3000, {"Second line"}, 0}}},
        {4, SubtitleKind::Ass, "stream4.ass",
         {{500, 1500, {"Bonjour", QStringLiteral("à tous")}, 0}, {2000, 3000, {QStringLiteral("Deuxième")}, 0}}},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        // has_value is asserted on the next line before the command is used.
        const auto command = SubtitleExtractionCommand(source, c.stream, c.kind, file);
        ASSERT_TRUE(command.has_value());
        QString output;
        ASSERT_EQ(runCommand(*command, &output), 0) << output.toStdString();
        // The extracted file is read in the format ExtractedSubtitleFormat gives for the track's
        // kind, not by guessing from the file.
        const SubtitleReading reading = ReadSubtitleFile(file, ExtractedSubtitleFormat(c.kind));
        EXPECT_EQ(reading.error, QString());
        // Both extracted kinds are expected as UTF-8, whatever the source held.
        EXPECT_EQ(reading.encoding, QStringLiteral("UTF-8"));
        QStringList notes;
        // notes collects remarks about cues; for these well-formed cues it must stay empty.
        const QList<SubtitleCue> cues = CuesFromVideoStart(reading.cues, videoStart, file, notes);
        EXPECT_EQ(notes, QStringList());
        ASSERT_EQ(cues.size(), c.cues.size()) << c.file;
        for (qsizetype i = 0; i < c.cues.size(); ++i) {
            // ASS keeps hundredths.
            EXPECT_NEAR(double(cues[i].startMs), double(c.cues[i].startMs), 10) << c.file;
            EXPECT_NEAR(double(cues[i].endMs), double(c.cues[i].endMs), 10) << c.file;
            // Lines are compared exactly, so leftover override tags or an unsplit \N would fail
            // here.
            EXPECT_EQ(cues[i].lines, c.cues[i].lines) << c.file;
        }
    }
}

TEST_F(SubtitleTools, TheWindows1252FileIsDrawnMuxedBySpumuxAndReadBackBySpuunmux)
{
    // No format is passed, so the reading must detect the encoding itself; this is the file in the
    // legacy encoding.
    const SubtitleReading reading = ReadSubtitleFile(dir.filePath("film.de.srt"));
    ASSERT_EQ(reading.error, QString());
    EXPECT_EQ(reading.encoding, QStringLiteral("Windows-1252"));
    ASSERT_EQ(reading.cues.size(), 2);

    // A cue as long as the screen holds, to show spumux takes the largest picture drawn.
    QList<SubtitleCue> cues = reading.cues;
    QStringList full;
    // MaxSubtitleLines lines, each too long for one screen line, so wrapping alone exceeds what
    // the screen holds.
    for (int i = 0; i < MaxSubtitleLines(TvStandard::Pal); ++i)
        full << QStringLiteral("Wörter über Wörter, Zeile für Zeile, bis der Bildschirm ganz voll ist");
    // Starts at 4000 ms, after both cues read from the file, so the three cues stay in time order.
    cues << SubtitleCue{4000, 4600, full, 9};

    const QString pictures = dir.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const DrawnSubtitleStream stream =
        DrawSubtitleStream(cues, TvStandard::Pal, DvdAspect::Standard4x3, pictures, QStringLiteral("film.de.srt"));
    ASSERT_EQ(stream.error, QString());
    // Three cues: the two read from the file plus the full one, none dropped despite the overflow.
    ASSERT_EQ(stream.cues.size(), 3);
    EXPECT_EQ(stream.notes.size(), 1) << stream.notes.join('\n').toStdString(); // the full cue wrapped beyond the screen

    // The accented letters are drawn: the pictures from the Windows-1252 file are those of the
    // same words typed in UTF-8, and not those of the words without their accents.
    for (int i = 0; i < 2; ++i) {
        const QImage drawn(stream.cues[i].imageFile);
        const SubtitlePicture typed = DrawSubtitleCue(kGermanUtf8Lines[i], TvStandard::Pal, DvdAspect::Standard4x3);
        // The typed picture is converted to the written file's format so a difference in pixel
        // format alone does not make the images unequal.
        EXPECT_EQ(drawn, typed.image.convertToFormat(drawn.format())) << i;
        // The position written for each cue must be the offset DrawSubtitleCue computes for the
        // same lines.
        EXPECT_EQ(QPoint(stream.cues[i].x, stream.cues[i].y), typed.offset);
        EXPECT_TRUE(HasOnlySubtitleColours(drawn));
    }
    const SubtitlePicture plain =
        DrawSubtitleCue({QStringLiteral("Cafe deja vu - naive")}, TvStandard::Pal, DvdAspect::Standard4x3);
    EXPECT_NE(QImage(stream.cues[0].imageFile), plain.image.convertToFormat(QImage(stream.cues[0].imageFile).format()));

    // Into a DVD stream that starts, as ffmpeg writes them, about half a second after zero.
    const QString video = dir.filePath("title.mpg");
    QString output;
    // A 5-second PAL DVD-compliant MPEG with silent stereo audio, made at 720x576 to match the PAL
    // pictures.
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc2=size=720x576:rate=25:duration=5", "-f", "lavfi", "-i",
                          "anullsrc=r=48000:cl=stereo", "-t", "5", "-target", "pal-dvd", "-b:v", "1000k", video},
                         &output),
              0)
        << output.toStdString();
    const QString xml = dir.filePath("subtitles.xml");
    WriteFile(xml, SubtitleSpumuxXml(stream.cues, TvStandard::Pal));
    const QString muxed = dir.filePath("title-subtitled.mpg");
    QString messages;
    ASSERT_EQ(runSpumux(xml, video, muxed, &messages), 0) << messages.toStdString();
    // All three cues must be added and none skipped; a dropped cue fails here, before the time
    // checks.
    EXPECT_TRUE(messages.contains(QStringLiteral("3 subtitles added, 0 subtitles skipped"))) << messages.toStdString();

    // spumux shifts the cues by the stream's start itself: each subpicture's time in the MPEG is
    // the cue's time after the first picture.
    QString packets;
    // ffprobe prints, one value per line without section names, each subtitle packet's pts_time
    // and then the file's start_time.
    ASSERT_EQ(RunProgram(QStringLiteral("ffprobe"),
                         {"-v", "error", "-select_streams", "s", "-show_entries", "packet=pts_time:format=start_time",
                          "-of", "csv=p=0", muxed},
                         &packets),
              0);
    QStringList times = packets.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(times.size(), 4) << packets.toStdString(); // three packets, then the format's start
    // takeLast removes the start time, so times holds only the three packet times.
    const double start = times.takeLast().toDouble();
    // About half a second, give or take 0.05 s.
    EXPECT_NEAR(start, 0.53, 0.05);
    // For example, the first cue starts at 1000 ms: a packet at about 1.53 s minus a start of 0.53
    // s gives 1.00 s, within 30 ms.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(times[i].toDouble() - start, stream.cues[i].startMs / 1000.0, 0.03) << i;

    // spuunmux, reading the stream as a player would, finds one picture per cue at the cue's times.
    const QString unmuxed = dir.filePath("unmuxed");
    ASSERT_TRUE(QDir().mkpath(unmuxed));
    // The -o value is a name prefix, so spuunmux's XML is read from sub.xml in the unmuxed folder.
    ASSERT_EQ(RunProgram(QStringLiteral("spuunmux"), {"-o", unmuxed + QStringLiteral("/sub"), muxed}, &output), 0)
        << output.toStdString();
    QList<QXmlStreamAttributes> spus;
    QXmlStreamReader reader(ReadFile(unmuxed + QStringLiteral("/sub.xml")));
    // Attributes of every spu element are collected in document order, which is expected to be cue
    // order.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("spu"))
            spus << reader.attributes();
    }
    // A parse error would otherwise show only as a short or empty spus list.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_EQ(spus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QXmlStreamAttributes& spu = spus[i];
        // Times are compared as text in SpumuxTime's form, so the rounding must match exactly.
        EXPECT_EQ(spu.value("start").toString(), SpumuxTime(stream.cues[i].startMs)) << i;
        EXPECT_EQ(spu.value("end").toString(), SpumuxTime(stream.cues[i].endMs)) << i;
        EXPECT_EQ(spu.value("xoffset").toInt(), stream.cues[i].x) << i;
        EXPECT_EQ(spu.value("yoffset").toInt(), stream.cues[i].y) << i;
        // The same pixels shown as drawn, the accented letters among them.
        // spuunmux names its pictures by the path given with -o.
        const QImage back(spu.value("image").toString());
        ASSERT_FALSE(back.isNull()) << i;
        const QImage drawn(stream.cues[i].imageFile);
        // Only the region of the drawn picture's size, from the top-left corner, is compared, so
        // anything beyond it in the read-back image does not count.
        EXPECT_EQ(shownPixels(back.copy(0, 0, drawn.width(), drawn.height())), shownPixels(drawn)) << i;
    }
}

namespace {

// dvdauthor builds a disc of one title from the MPEG with the stream lines given; lsdvd reads it
// as a player does (-Oy: a form a script can parse).
QString authoredDisc(const QString& folder, const QStringList& streamLines, const QString& mpeg,
                     const QString& paletteFile = QString())
{
    // One titleset with one PAL 4:3 title; the caller's stream lines go in after the video line,
    // before the pgc.
    QStringList project = {QStringLiteral("<dvdauthor dest=\"%1\">").arg(folder + QStringLiteral("/DVD")),
                           "<vmgm />", "<titleset>", "<titles>", "<video format=\"pal\" aspect=\"4:3\" />"};
    project << streamLines;
    // The palette attribute is added only when a palette file is given; an empty name leaves the
    // pgc tag bare.
    const QString palette = paletteFile.isEmpty() ? QString() : QStringLiteral(" palette=\"%1\"").arg(paletteFile);
    project << QStringLiteral("<pgc%1><vob file=\"%2\" /></pgc>").arg(palette, mpeg) << "</titles>" << "</titleset>"
            << "</dvdauthor>";
    const QString projectFile = folder + QStringLiteral("/project.xml");
    WriteFile(projectFile, project.join('\n').toUtf8());
    // qputenv changes this process's environment, which dvdauthor inherits, and the value stays
    // for the rest of the process.
    qputenv("VIDEO_FORMAT", "PAL");
    QString output;
    // EXPECT rather than ASSERT because the function returns a value; a failed run still goes on
    // to lsdvd and the caller's checks.
    EXPECT_EQ(RunProgram(QStringLiteral("dvdauthor"), {"-x", projectFile}, &output), 0) << output.toStdString();
    QString disc;
    // -a, -s and -P ask lsdvd for audio, subpicture and palette details.
    EXPECT_EQ(RunProgram(QStringLiteral("lsdvd"), {"-a", "-s", "-P", "-Oy", folder + QStringLiteral("/DVD")}, &disc), 0)
        << disc.toStdString();
    return disc;
}

// Returns capture group 1 of each match in order; the pattern must have a group, and no match
// gives an empty list.
QStringList quoted(const QString& text, const QRegularExpression& pattern)
{
    QStringList values;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

QStringList languageCodes(const QString& text)
{
    // Static so the expression is compiled once; it takes the value of each 'langcode' key in
    // lsdvd's -Oy output.
    static const QRegularExpression code(QStringLiteral("'langcode' : '([^']*)'"));
    return quoted(text, code);
}

} // namespace

TEST_F(SubtitleTools, APlayerReadsTheLanguagesOfTheStreamLines)
{
    // A title with the two sound tracks and three subtitle streams of the German cues.
    const QString video = dir.filePath("title.mpg");
    QString output;
    // Three maps give one video and two 48 kHz sound tracks, matching the two audio stream lines
    // given to dvdauthor.
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc2=size=720x576:rate=25:duration=4", "-f", "lavfi", "-i", "sine=r=48000:d=4", "-f",
                          "lavfi", "-i", "sine=r=48000:f=880:d=4", "-map", "0", "-map", "1", "-map", "2", "-t", "4",
                          "-target", "pal-dvd", "-b:v", "1000k", video},
                         &output),
              0)
        << output.toStdString();
    const SubtitleReading reading = ReadSubtitleFile(dir.filePath("film.de.srt"));
    const DrawnSubtitleStream stream =
        DrawSubtitleStream(reading.cues, TvStandard::Pal, DvdAspect::Standard4x3, dir.path(), "film.de.srt");
    ASSERT_EQ(stream.error, QString());
    const QString xml = dir.filePath("subtitles.xml");
    WriteFile(xml, SubtitleSpumuxXml(stream.cues, TvStandard::Pal));
    QString muxed = video;
    // Each pass reads the previous output and adds stream number 0, 1, then 2, so the final MPEG
    // holds three subpicture streams of the same cues.
    for (int number = 0; number < 3; ++number) {
        const QString next = dir.filePath(QStringLiteral("title-%1.mpg").arg(number));
        QString messages;
        ASSERT_EQ(runSpumux(xml, muxed, next, &messages, number), 0) << messages.toStdString();
        muxed = next;
    }

    // The middle subpicture stream is given an empty language to see how a player shows it.
    const QString disc = authoredDisc(dir.path(), AudioStreamLines({"en", "de"}) + SubpictureStreamLines({"de", "", "fr"}),
                                      muxed);
    // The output is split at the first 'subp' key: the codes before it are taken as the audio
    // ones, the codes after as the subpicture ones.
    const qsizetype subpictures = disc.indexOf(QLatin1String("'subp'"));
    // GT 0 also rejects -1, the result when the key is absent.
    ASSERT_GT(subpictures, 0) << disc.toStdString();
    EXPECT_EQ(languageCodes(disc.left(subpictures)), QStringList({"en", "de"}));
    // libdvdread shows a stream without a language as "xx".
    EXPECT_EQ(languageCodes(disc.mid(subpictures)), QStringList({"de", "xx", "fr"}));
}

TEST_F(SubtitleTools, AVobSubTracksPaletteReachesTheDisc)
{
    // A Matroska VobSub track, as ffmpeg's DVD subtitle encoder writes one from a DVD stream.
    const QString video = dir.filePath("title.mpg");
    QString output;
    // No -map options, so ffmpeg's default selection gives one video and one audio stream.
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc2=size=720x576:rate=25:duration=4", "-f", "lavfi", "-i", "anullsrc=r=48000",
                          "-t", "4", "-target", "pal-dvd", "-b:v", "1000k", video},
                         &output),
              0)
        << output.toStdString();
    const DrawnSubtitleStream stream = DrawSubtitleStream(ReadSubtitleFile(dir.filePath("film.de.srt")).cues,
                                                          TvStandard::Pal, DvdAspect::Standard4x3, dir.path(),
                                                          "film.de.srt");
    const QString xml = dir.filePath("subtitles.xml");
    WriteFile(xml, SubtitleSpumuxXml(stream.cues, TvStandard::Pal));
    QString messages;
    ASSERT_EQ(runSpumux(xml, video, dir.filePath("subtitled.mpg"), &messages), 0) << messages.toStdString();
    const QString vobSub = dir.filePath("vobsub.mkv");
    // ffmpeg re-encodes spumux's subpictures as dvdsub into Matroska at a 720x576 canvas and tags
    // the stream "fre", which the probe must read as "fr".
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"), {"-nostdin", "-y", "-v", "error", "-canvas_size", "720x576", "-i",
                                                    dir.filePath("subtitled.mpg"), "-map", "0:v", "-map", "0:a",
                                                    "-map", "0:s", "-c:v", "copy", "-c:a", "copy", "-c:s", "dvdsub",
                                                    "-metadata:s:s:0", "language=fre", vobSub},
                         &output),
              0)
        << output.toStdString();

    const SourceTracks tracks = ReadSourceTracks(vobSub);
    ASSERT_EQ(tracks.subtitles.size(), 1);
    const SubtitleTrack& track = tracks.subtitles[0];
    EXPECT_EQ(track.kind, SubtitleKind::DvdBitmap);
    EXPECT_EQ(track.dvdLanguage, QStringLiteral("fr"));
    // The probe must yield a full 16-entry palette from the track; three entries are checked
    // against the values written.
    ASSERT_EQ(track.palette.size(), 16);
    EXPECT_EQ(track.palette[0], 0x000000u);
    EXPECT_EQ(track.palette[7], 0xffffffu);
    EXPECT_EQ(track.palette[8], 0x808000u);

    // The bitmap stream copied into the title, dvdauthor given its palette.
    const QString title = dir.filePath("vobsub-title.mpg");
    // Every stream is copied without re-encoding into a DVD-format MPEG for dvdauthor.
    ASSERT_EQ(RunProgram(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-y", "-v", "error", "-i", vobSub, "-map", "0", "-c", "copy", "-f", "dvd", title},
                         &output),
              0)
        << output.toStdString();
    const QString palette = dir.filePath("title.rgb");
    // dvdauthor is given the track's palette as a text file made by DvdauthorRgbPaletteText.
    WriteFile(palette, DvdauthorRgbPaletteText(track.palette));
    const QString disc = authoredDisc(dir.path(), SubpictureStreamLines({track.dvdLanguage}), title, palette);
    const qsizetype palettes = disc.indexOf(QLatin1String("'palette'"));
    ASSERT_GT(palettes, 0) << disc.toStdString();
    EXPECT_EQ(languageCodes(disc.mid(disc.indexOf(QLatin1String("'subp'")))), QStringList{"fr"});
    // The disc holds the palette in YUV: black, ..., white, and 808000 (olive) where the track has them.
    static const QRegularExpression entry(QStringLiteral("'([0-9a-f]{6})'"));
    const QStringList entries = quoted(disc.mid(palettes), entry);
    // At least 16 entries must follow the 'palette' key before entries 0, 7 and 8 are indexed.
    ASSERT_GE(entries.size(), 16) << disc.toStdString();
    EXPECT_EQ(entries[0], QStringLiteral("108080"));
    EXPECT_EQ(entries[7], QStringLiteral("eb8080"));
    // Entry 8 is only checked to differ from entry 0, not against an exact conversion.
    EXPECT_NE(entries[8], entries[0]);
}
