/*
 * Checks the helpers that turn subtitle tracks into DVD subpicture material. It covers the ffmpeg
 * command that extracts a text stream and the format that stream is then read as, and the
 * 16-colour palette read from a VobSub index and written back as dvdauthor's one-colour-per-line
 * text. It also covers the hundredths-of-a-second times and XML that spumux reads, and the
 * language lines for audio and subpicture streams. Every check compares a whole result, so the
 * expected strings fix argument order, XML indentation and line endings exactly.
 */
#include "tracks/SubpictureXml.h"
#include "tracks/SubtitleExtraction.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(SubtitleExtraction, TextStreamsAreWrittenAsSrtOrAssBitmapsAreNot)
{
    // Each subtitle kind is paired with the codec expected after both -c:s and -f. MovText and
    // WebVtt are converted to srt, and only Ass stays ass. An empty codec marks the kinds that get
    // no command at all: the two bitmap kinds and Other.
    const struct {
        SubtitleKind kind;
        const char* codec; // empty: no command
    } cases[] = {
        {SubtitleKind::Srt, "srt"},          {SubtitleKind::MovText, "srt"},  {SubtitleKind::WebVtt, "srt"},
        {SubtitleKind::Ass, "ass"},          {SubtitleKind::DvdBitmap, ""},   {SubtitleKind::PgsBitmap, ""},
        {SubtitleKind::Other, ""},
    };
    for (const auto& c : cases) {
        // Stream 4 of the only input must come out as the map "0:4", that is, input 0, stream 4.
        const auto command = SubtitleExtractionCommand(QStringLiteral("/v/film.mkv"), 4, c.kind,
                                                       QStringLiteral("/work/sub4.x"));
        const QString codec = QString::fromLatin1(c.codec);
        // On a mismatch, ASSERT returns from the whole test, so the dereferences below never touch
        // an empty optional. The kind is printed as an int to name the failing row.
        ASSERT_EQ(command.has_value(), !codec.isEmpty()) << int(c.kind);
        if (!command)
            continue;
        EXPECT_EQ(command->program, QStringLiteral("ffmpeg"));
        // The arguments are compared as one list, so their order is part of the contract: the
        // input sits at index 6, right after -i, and the output is last.
        EXPECT_EQ(command->arguments,
                  QStringList({"-nostdin", "-hide_banner", "-v", "error", "-y", "-i", "/v/film.mkv", "-map", "0:4",
                               "-c:s", codec, "-f", codec, "/work/sub4.x"}));
        // This line is reached only for kinds that have a command, and the format read back must
        // agree with the codec used. Ass output is read as Ass, while srt output from Srt, MovText
        // or WebVtt is read as Srt.
        EXPECT_EQ(ExtractedSubtitleFormat(c.kind), codec == "ass" ? SubtitleFormat::Ass : SubtitleFormat::Srt);
    }
    // A stream a file beside the source stands for has no number to take.
    EXPECT_FALSE(SubtitleExtractionCommand("/v/film.mkv", -1, SubtitleKind::Srt, "/w/a.srt").has_value());
    // Relative names stay files whatever they begin with.
    const auto relative = SubtitleExtractionCommand("-film.mkv", 2, SubtitleKind::Srt, "out:a.srt");
    // With a relative input and output, each name gets a "file:" prefix. A leading "-" is then not
    // taken as an option, and "out:" is not taken as a protocol.
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(relative->arguments[6], QStringLiteral("file:-film.mkv"));
    EXPECT_EQ(relative->arguments.last(), QStringLiteral("file:out:a.srt"));
}

TEST(SubtitleExtraction, TheVobSubHeadersPaletteAndDvdauthorsPaletteFile)
{
    // The index has CRLF line ends and lower-case hex, with its 16 colours separated by ", ".
    const QByteArray idx = "# VobSub index file, v7 (do not modify this line!)\r\n"
                           "size: 720x576\r\n"
                           "org: 0, 0\r\n"
                           "palette: 000000, f0f0f0, cccccc, 999999, 3333fa, 1111bb, fa3333, bb1111, "
                           "33fa33, 11bb11, fafa33, bbbb11, fa33fa, bb11bb, 33fafa, 11bbbb\r\n"
                           "id: en, index: 0\r\n";
    const auto palette = VobSubPalette(idx);
    ASSERT_TRUE(palette.has_value());
    ASSERT_EQ(palette->size(), 16);
    // Each colour becomes a 24-bit 0xRRGGBB integer, kept in the order the index lists it.
    EXPECT_EQ(palette->at(0), 0x000000u);
    EXPECT_EQ(palette->at(1), 0xf0f0f0u);
    EXPECT_EQ(palette->at(15), 0x11bbbbu);
    // The palette is written as one six-digit lower-case colour per line, each ending in "\n".
    // That gives exactly 16 newlines and no header.
    const QByteArray file = DvdauthorRgbPaletteText(*palette);
    EXPECT_TRUE(file.startsWith("000000\nf0f0f0\ncccccc\n"));
    EXPECT_EQ(file.count('\n'), 16);
    EXPECT_TRUE(file.endsWith("11bbbb\n"));

    // No palette line, too few colours, or a colour that is not six hex digits: nothing.
    for (const QByteArray& bad : {QByteArray("size: 720x576\n"), QByteArray("palette: 000000, ffffff\n"),
                                  QByteArray("palette: 000000, fffff, 000000, 000000, 000000, 000000, 000000, 000000, "
                                             "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n")})
        EXPECT_FALSE(VobSubPalette(bad).has_value()) << bad.toStdString();
}

TEST(SubpictureXml, SpumuxTimesAreHundredthsRoundedToTheNearest)
{
    // Times are rounded to hundredths, half up. 1004 ms is 100.4 hundredths, giving 01.00, while
    // 1005 ms is 100.5, giving 01.01. 59999 ms rounds to 6000 hundredths and carries into the
    // minutes. 3723450 ms is 1 h 2 min 3.45 s. A negative time is clamped to zero.
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {{0, "00:00:00.00"},       {1004, "00:00:01.00"},      {1005, "00:00:01.01"},
                 {59999, "00:01:00.00"},   {3723450, "01:02:03.45"},   {-20, "00:00:00.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(SpumuxTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(SubpictureXml, TheStreamsCuesWithTheirPicturesAndPlacesEscaped)
{
    // The fields are start ms, end ms, picture path, x offset and y offset. The "&" in the folder
    // name must be escaped in the attribute.
    const QList<SubpictureCue> cues = {{500, 1500, "/w/a&b/cue0001.png", 120, 470},
                                       {2000, 3250, "/w/a&b/cue0002.png", 96, 500}};
    // The bytes are compared whole, including one space before <stream>, two before each <spu> and
    // a final newline. The TV standard gives the format attribute.
    EXPECT_EQ(QString::fromUtf8(SubtitleSpumuxXml(cues, TvStandard::Pal)),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<subpictures format=\"PAL\">\n"
                             " <stream>\n"
                             "  <spu start=\"00:00:00.50\" end=\"00:00:01.50\" image=\"/w/a&amp;b/cue0001.png\" "
                             "xoffset=\"120\" yoffset=\"470\" />\n"
                             "  <spu start=\"00:00:02.00\" end=\"00:00:03.25\" image=\"/w/a&amp;b/cue0002.png\" "
                             "xoffset=\"96\" yoffset=\"500\" />\n"
                             " </stream>\n"
                             "</subpictures>\n"));
    // An empty cue list still yields the document, with NTSC named in it.
    EXPECT_TRUE(SubtitleSpumuxXml({}, TvStandard::Ntsc).contains("<subpictures format=\"NTSC\">"));
}

TEST(SubpictureXml, StreamLinesKeepTheNumberingAndOnlyTwoLetterCodes)
{
    // Every stream gets a line in its place, so the streams' numbering stays the same; an empty
    // code gives a line with no lang attribute.
    EXPECT_EQ(AudioStreamLines({"en", "de", ""}),
              QStringList({"<audio lang=\"en\" />", "<audio lang=\"de\" />", "<audio />"}));
    // A three-letter code or anything else is left out: dvdauthor refuses it.
    EXPECT_EQ(SubpictureStreamLines({"fr", "deu", "\"x\"", "EN"}),
              QStringList({"<subpicture lang=\"fr\" />", "<subpicture />", "<subpicture />", "<subpicture />"}));
    EXPECT_EQ(AudioStreamLines({}), QStringList());
}
