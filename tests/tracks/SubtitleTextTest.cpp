/*
 * Checks how text subtitles are read into timed cues. SRT, ASS/SSA and WebVTT each give start and
 * end milliseconds, plain text lines and the source line of each cue, with tags, override codes
 * and entities removed. A cue whose times cannot be read, or that ends before it starts, is left
 * out with a note naming the file and line. Overlapping cues are split into stretches shown
 * together, and cues are shifted and cut against the video's start and end. Files are decoded by
 * their bytes, their format is taken from their extension, and folders and named pipes are
 * refused.
 */
#include "tracks/SubtitleText.h"

#include "QtPrinting.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Readable cues in failure messages.
inline void PrintTo(const SubtitleCue& cue, std::ostream* out)
{
    *out << cue.startMs << "-" << cue.endMs << " line " << cue.sourceLine << " [" << cue.lines.join('|').toStdString()
         << "]";
}

namespace {

// Builds a cue in the struct's field order: start, end, lines, source line.
SubtitleCue cue(qint64 start, qint64 end, const QStringList& lines, int line)
{
    return SubtitleCue{start, end, lines, line};
}

// Only names the file in notes and errors; nothing is read under this name.
const QString kFile = QStringLiteral("film.srt");

} // namespace

TEST(SubtitleText, SrtCuesWithTagsLineEndsAndMissingBlankLines)
{
    // The text mixes CRLF and LF line ends. Cue 2 uses "." before its milliseconds and has
    // position words after its times. Cue 3's ",5" counts as 500 ms, giving 5500, and its 01 hour
    // ends it at 3606000 ms.
    const QString text = QStringLiteral(
        "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i> <font color=\"#ff0000\">there</font>\r\nsecond line\r\n\r\n"
        "2\r\n00:00:03.000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:30\r\n{\\an8}Top <b>bold</b>\r\n"
        // No blank line before the next cue; its number and timing line still begin it.
        "3\n00:00:05,5 --> 01:00:06,000\n42\n\n\n"
        // A cue without text shows nothing.
        "4\n00:00:07,000 --> 00:00:08,000\n\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile);
    EXPECT_EQ(reading.error, QString());
    EXPECT_EQ(reading.notes, QStringList());
    // Each cue keeps the 1-based line of its timing (2, 7, 10) and loses its <i>, <font>, <b> and
    // {\an8} codes. Cue 4 has no text and is dropped without a note.
    const QList<SubtitleCue> expected = {
        cue(1000, 2500, {"Hello there", "second line"}, 2),
        cue(3000, 4000, {"Top bold"}, 7),
        cue(5500, 3606000, {"42"}, 10),
    };
    EXPECT_EQ(reading.cues, expected);
}

TEST(SubtitleText, BrokenTimesAndBackwardCuesAreLeftOutWithANoteNamingTheLine)
{
    const QString text = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nfine\n\n"
                                        "2\n00:00:0x,000 --> 00:00:04,000\nbroken\n\n"
                                        "3\n00:00:06,000 --> 00:00:05,000\nbackward\n\n"
                                        "4\n00:00:07,000 --> 00:00:08,000\nfine again\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile);
    EXPECT_EQ(reading.error, QString());
    ASSERT_EQ(reading.cues.size(), 2);
    EXPECT_EQ(reading.cues[1].lines, QStringList{"fine again"});
    // Times in notes are written hh:mm:ss.mmm, with a dot, whatever the file used.
    EXPECT_EQ(reading.notes,
              QStringList({"film.srt, line 6: the cue's times cannot be read (\"00:00:0x,000 --> 00:00:04,000\"); "
                           "left out",
                           "film.srt, line 10: the cue ends (00:00:05.000) before it starts (00:00:06.000); left out"}));
}

TEST(SubtitleText, AFileWithoutAnyCueIsAnErrorNamingIt)
{
    // An empty text, text with no timing line, and a file whose only cue is broken all give the
    // same error and no cues.
    for (const QString& text : {QString(), QStringLiteral("just some words\nand more\n"),
                                QStringLiteral("1\n00:00:0x,000 --> 00:00:04,000\nbroken\n")}) {
        const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile);
        EXPECT_EQ(reading.error, QStringLiteral("film.srt holds no subtitle that can be shown")) << text.toStdString();
        EXPECT_TRUE(reading.cues.isEmpty());
    }
}

TEST(SubtitleText, OverlappingCuesAreMergedPerStretchOfTimeWithANote)
{
    const QString text = QStringLiteral("1\n00:00:01,000 --> 00:00:04,000\nfirst\n\n"
                                        "2\n00:00:02,000 --> 00:00:03,000\nsecond\n\n"
                                        "3\n00:00:03,500 --> 00:00:05,000\nthird\n\n"
                                        "4\n00:00:06,000 --> 00:00:07,000\nalone\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile);
    const QList<SubtitleCue> expected = {
        cue(1000, 2000, {"first"}, 2),
        cue(2000, 3000, {"first", "second"}, 2),
        cue(3000, 3500, {"first"}, 2),
        cue(3500, 4000, {"first", "third"}, 2),
        cue(4000, 5000, {"third"}, 10),
        cue(6000, 7000, {"alone"}, 14),
    };
    EXPECT_EQ(reading.cues, expected);
    // There is one note per later cue, naming its own line, the line it overlaps and the shared
    // stretch.
    EXPECT_EQ(reading.notes,
              QStringList({"film.srt, line 6: the cue overlaps the one at line 2 from 00:00:02.000 to 00:00:03.000; "
                           "both are shown together",
                           "film.srt, line 10: the cue overlaps the one at line 2 from 00:00:03.500 to "
                           "00:00:04.000; both are shown together"}));
}

TEST(SubtitleText, AssDialogueByItsFormatLineWithOverridesBreaksAndDrawingsRemoved)
{
    // The Format line sets where Start, End and Text sit, and Text takes the rest of the line,
    // commas included. "\N" and "\n" break lines, brace blocks are removed, the drawing between
    // \p1 and \p0 is dropped, "\h" becomes a no-break space, and Comment lines are skipped.
    const QString text = QStringLiteral(
        "[Script Info]\nScriptType: v4.00+\n\n"
        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n"
        "[Events]\n"
        // The fields in another order than ASS's usual one.
        "Format: Layer, Style, Start, End, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,Default,0:00:01.50,0:00:03.00,,0,0,0,,{\\i1}Bonjour{\\i0}, à tous\\Nsecond\\nthird\n"
        "Comment: 0,Default,0:00:04.00,0:00:05.00,,0,0,0,,not shown\n"
        "Dialogue: 0,Default,0:00:04.00,0:00:05.00,,0,0,0,,{\\pos(10,10)\\p1}m 0 0 l 100 0 100 100{\\p0}sign\\hhere\n"
        "Dialogue: 0,Default,0:00:0x.00,0:00:07.00,,0,0,0,,broken\n"
        // The same line drawn twice (text and shadow layers) shows once.
        "Dialogue: 1,Default,0:00:08.00,0:00:09.00,,0,0,0,,twice\n"
        "Dialogue: 0,Default,0:00:08.00,0:00:09.00,,0,0,0,,twice\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Ass, QStringLiteral("film.ass"));
    const QList<SubtitleCue> expected = {
        cue(1500, 3000, {QStringLiteral("Bonjour, à tous"), "second", "third"}, 10),
        cue(4000, 5000, {QStringLiteral("sign") + QChar(0x00A0) + QStringLiteral("here")}, 12),
        cue(8000, 9000, {"twice"}, 14),
    };
    EXPECT_EQ(reading.cues, expected);
    // The note quotes the whole Dialogue line whose times cannot be read.
    EXPECT_EQ(reading.notes, QStringList{"film.ass, line 13: the cue's times cannot be read (\"Dialogue: "
                                         "0,Default,0:00:0x.00,0:00:07.00,,0,0,0,,broken\"); left out"});
}

TEST(SubtitleText, SsaWithoutAFormatLineTakesTheUsualFields)
{
    // With no Format line, SSA's own order is used, and the text after the ninth comma keeps its
    // comma.
    const QString text = QStringLiteral("[Events]\n"
                                        "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello, world\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Ass, QStringLiteral("film.ssa"));
    EXPECT_EQ(reading.cues, QList<SubtitleCue>{cue(1000, 2000, {"Hello, world"}, 2)});
}

TEST(SubtitleText, WebVttCuesWithSettingsTagsEntitiesAndNotesSkipped)
{
    // The header, the NOTE block (despite its "-->") and the STYLE block are skipped. A cue
    // identifier may precede the timing, and mm:ss.mmm needs no hours. Settings after the times
    // are ignored, voice, class and timestamp tags go, <rt> ruby text is dropped, and entities are
    // decoded.
    const QString text = QStringLiteral(
        "WEBVTT - a title\n\n"
        "NOTE a comment\nover two lines --> not a cue\n\n"
        "STYLE\n::cue { color: yellow }\n\n"
        "intro\n00:01.000 --> 00:02.000 line:85% align:center\n<v Roger>Hi &amp; <i>welcome</i> &lt;3</v>\n\n"
        "00:00:03.000 --> 00:00:04.500\n<c.loud>Ruby <ruby>漢<rt>kan</rt></ruby> <00:00:03.500>karaoke</c>\n\n"
        "00:00:0x.000 --> 00:00:06.000\nbroken\n");
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::WebVtt, QStringLiteral("film.vtt"));
    const QList<SubtitleCue> expected = {
        cue(1000, 2000, {"Hi & welcome <3"}, 10),
        cue(3000, 4500, {QStringLiteral("Ruby 漢 karaoke")}, 13),
    };
    EXPECT_EQ(reading.cues, expected);
    EXPECT_EQ(reading.notes, QStringList{"film.vtt, line 16: the cue's times cannot be read (\"00:00:0x.000 --> "
                                         "00:00:06.000\"); left out"});
}

TEST(SubtitleText, FilesAreReadInTheirEncodingByTheirName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bytes are Windows-1252, and the format comes from ".srt".
    WriteFile(dir.filePath("film.srt"), QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\xE9 d\xE9j\xE0 vu \x96 na\xEFve\r\n"));
    const SubtitleReading reading = ReadSubtitleFile(dir.filePath("film.srt"));
    EXPECT_EQ(reading.encoding, QStringLiteral("Windows-1252"));
    ASSERT_EQ(reading.cues.size(), 1);
    EXPECT_EQ(reading.cues[0].lines, QStringList{QStringLiteral("Café déjà vu – naïve")});

    const SubtitleReading missing = ReadSubtitleFile(dir.filePath("gone.srt"));
    // The error begins with the path and " cannot be read: ", followed by a reason.
    EXPECT_TRUE(missing.error.startsWith(dir.filePath("gone.srt") + QStringLiteral(" cannot be read: "))) << missing.error.toStdString();
    // No such file exists, but the name is judged by its extension first, so ".sub" is refused as
    // not a subtitle file.
    const SubtitleReading unknown = ReadSubtitleFile(dir.filePath("film.sub"));
    EXPECT_TRUE(unknown.error.contains(QStringLiteral("is not a subtitle file"))) << unknown.error.toStdString();
}

TEST(SubtitleText, CuesAreShiftedToTheVideosStart)
{
    const QList<SubtitleCue> cues = {cue(0, 400, {"gone"}, 2), cue(300, 1000, {"cut"}, 6), cue(2000, 3000, {"moved"}, 10)};
    QStringList notes;
    // With the video starting at 500 ms, the cue ending at 400 is dropped with a note. The cue
    // from 300 to 1000 becomes 0 to 500, and later cues move back by 500.
    EXPECT_EQ(CuesFromVideoStart(cues, 500, kFile, notes),
              (QList<SubtitleCue>{cue(0, 500, {"cut"}, 6), cue(1500, 2500, {"moved"}, 10)}));
    EXPECT_EQ(notes, QStringList{"film.srt, line 2: the cue ends (00:00:00.400) before the video begins "
                                 "(00:00:00.500); left out"});
}

TEST(SubtitleText, FormatOfANameAndTimeText)
{
    // The extension is matched without regard to case and only after the last dot.
    EXPECT_EQ(SubtitleFormatOfName("a/film.en.SRT"), SubtitleFormat::Srt);
    EXPECT_EQ(SubtitleFormatOfName("film.ssa"), SubtitleFormat::Ass);
    EXPECT_EQ(SubtitleFormatOfName("film.ass"), SubtitleFormat::Ass);
    EXPECT_EQ(SubtitleFormatOfName("film.vtt"), SubtitleFormat::WebVtt);
    EXPECT_EQ(SubtitleFormatOfName("film.txt"), std::nullopt);
    // 3723004 ms is 1 h 2 min 3 s 4 ms.
    EXPECT_EQ(CueTimeText(3723004), QStringLiteral("01:02:03.004"));
}

TEST(SubtitleText, TheLinesReadInAnotherEncodingAreNamed)
{
    const QByteArray bytes = QByteArray("1\n00:00:01,000 --> 00:00:02,000\n") + QStringLiteral("Привет, мир").toUtf8()
                             + "\n\n2\n00:00:03,000 --> 00:00:04,000\nGr\xFC\xDF" "e\n";
    const SubtitleReading reading = ReadSubtitleBytes(bytes, SubtitleFormat::Srt, kFile);
    ASSERT_EQ(reading.error, QString());
    EXPECT_EQ(reading.cues, (QList<SubtitleCue>{cue(1000, 2000, {QStringLiteral("Привет, мир")}, 2),
                                                cue(3000, 4000, {QStringLiteral("Grüße")}, 6)}));
    EXPECT_EQ(reading.notes,
              QStringList{"film.srt: line 7 is not UTF-8 as the rest of the file is; read as Windows-1252"});
}

TEST(SubtitleText, CuesAfterTheVideosEndAreLeftOutBeforeTheyAreMerged)
{
    // A whole series' subtitles beside a clip of two seconds, every cue overlapping the next.
    constexpr int kCues = 200'000;
    QString text;
    text.reserve(kCues * 48);
    // Each cue starts 500 ms after the previous one and lasts 700 ms, so it overlaps the next by
    // 200 ms. The dots become commas as SRT writes them.
    for (int i = 0; i < kCues; ++i) {
        const qint64 start = qint64(i) * 500;
        text += QStringLiteral("%1\n%2 --> %3\ncue %1\n\n")
                    .arg(i + 1)
                    .arg(CueTimeText(start).replace(QLatin1Char('.'), QLatin1Char(',')),
                         CueTimeText(start + 700).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    // The last argument is the video's end in milliseconds.
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile, 2000);
    ASSERT_EQ(reading.error, QString());
    // Cues 1 to 4 begin before 2 s; the fourth ends there. The overlaps are stretches of two cues.
    ASSERT_FALSE(reading.cues.isEmpty());
    EXPECT_EQ(reading.cues.first(), cue(0, 500, {"cue 1"}, 2));
    EXPECT_EQ(reading.cues.last(), cue(1700, 2000, {"cue 4"}, 14));
    // The stretches are 0–500, 500–700, 700–1000, 1000–1200, 1200–1500, 1500–1700 and 1700–2000,
    // with cue 4 cut at 2000.
    EXPECT_EQ(reading.cues.size(), 7);
    EXPECT_TRUE(reading.notes.contains(
        QStringLiteral("film.srt: %1 of its %2 cues begin after the video ends (00:00:02.000); left out")
            .arg(kCues - 4)
            .arg(kCues)))
        << reading.notes.join('\n').toStdString();

    // Read without an end, every cue is there and the notes of its overlaps are counted, not listed.
    const SubtitleReading whole = ParseSubtitleText(text, SubtitleFormat::Srt, kFile);
    // Each cue keeps a stretch of its own, and each of the 199 999 overlaps adds one more.
    EXPECT_EQ(whole.cues.size(), 2 * kCues - 1);
    // The first 20 overlap notes are kept, and the last note counts the other 199 979.
    ASSERT_EQ(whole.notes.size(), 21);
    EXPECT_EQ(whole.notes.last(), QStringLiteral("film.srt: %1 more notes like these").arg(kCues - 1 - 20));
}

TEST(SubtitleText, ACueAtAnAbsurdTimeHidesNoOtherCue)
{
    const QString text = QStringLiteral(
        "1\n00:00:00,500 --> 00:00:01,000\nfirst\n\n"
        // Hours no film has: read as a number they would overflow to any time at all.
        "2\n99999999999999999999:00:00,000 --> 99999999999999999999:00:01,000\nbroken\n\n"
        // A typing slip: a cue that would run for ninety hours over every other.
        "3\n00:00:01,200 --> 90:00:01,800\nslip\n\n"
        "4\n00:00:02,000 --> 00:00:02,500\nlast\n\n"
        "5\n05:00:00,000 --> 05:00:01,000\nlate\n\n");
    // The video ends at 3000 ms. Cue 2's times cannot be read, so it is not counted among the 4
    // cues. Cue 5 starts after the end, and cue 3 is cut at 3000, so its ninety hours hide
    // nothing.
    const SubtitleReading reading = ParseSubtitleText(text, SubtitleFormat::Srt, kFile, 3000);
    ASSERT_EQ(reading.error, QString());
    EXPECT_EQ(reading.cues, (QList<SubtitleCue>{cue(500, 1000, {"first"}, 2), cue(1200, 2000, {"slip"}, 10),
                                                cue(2000, 2500, {"slip", "last"}, 10), cue(2500, 3000, {"slip"}, 10)}));
    EXPECT_TRUE(reading.notes.first().startsWith(QStringLiteral("film.srt, line 6: the cue's times cannot be read")))
        << reading.notes.join('\n').toStdString();
    EXPECT_TRUE(reading.notes.contains(
        QStringLiteral("film.srt: 1 of its 4 cues begin after the video ends (00:00:03.000); left out")))
        << reading.notes.join('\n').toStdString();
}

TEST(SubtitleText, AFolderOrAFifoIsRefusedWithoutBeingOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.srt"));
    const QString fifo = dir.filePath("pipe.srt");
    // Creates a named pipe that only the owner may read and write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening the FIFO would wait here for a writer until the test's time is up.
    const SubtitleReading pipe = ReadSubtitleFile(fifo);
    EXPECT_EQ(pipe.error, fifo + QStringLiteral(" cannot be read: it is a named pipe (FIFO), not a file"));
    const SubtitleReading folder = ReadSubtitleFile(dir.filePath("folder.srt"));
    // The folder's name ends in .srt, so it passes the extension check and is refused for being a
    // folder.
    EXPECT_EQ(folder.error, dir.filePath("folder.srt") + QStringLiteral(" cannot be read: it is a folder, not a file"));
}
