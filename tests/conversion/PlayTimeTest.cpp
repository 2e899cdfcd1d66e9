/*
 * Tests PlayTimeMilliseconds, ClockText and ReadPlayTime. MediaInfo's millisecond text is read
 * into a qint64, with fractions dropped. Empty, non-numeric or negative text gives nothing.
 * ClockText writes hours, minutes and seconds with the seconds truncated. ReadPlayTime asks the
 * MediaInfo library about a file and gives nothing when the file is missing, is not media, or the
 * library cannot be loaded.
 */
#include "conversion/PlayTime.h"

#include "TestClips.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlayTimeReading, MillisecondsFromMediaInfosText)
{
    const std::pair<const char*, std::optional<qint64>> rows[] = {
        {"20023", 20023},    {"6120.000", 6120}, {"0", 0},
        {"", std::nullopt},  {"n/a", std::nullopt}, {"-40", std::nullopt},
        {"8640000000", 8640000000}, // 100 days: no 32-bit limit
    };
    for (const auto& [text, milliseconds] : rows)
        EXPECT_EQ(PlayTimeMilliseconds(QString::fromLatin1(text)), milliseconds) << text;
}

TEST(PlayTimeReading, ClockText)
{
    // Seconds are cut, not rounded: 6999 ms shows 00:00:06. The hour field grows past two digits,
    // so 360000000 ms is 100:00:00.
    const std::pair<qint64, const char*> rows[] = {
        {0, "00:00:00"}, {6999, "00:00:06"}, {20023, "00:00:20"}, {5400000, "01:30:00"}, {360000000, "100:00:00"},
    };
    for (const auto& [milliseconds, text] : rows)
        EXPECT_EQ(ClockText(milliseconds), QString::fromLatin1(text)) << milliseconds;
}

TEST(PlayTimeReading, ReadFromTheFile)
{
    QTemporaryDir work;
    ClipSpec clip{.seconds = 3};
    const QString source = MakeClip(work.filePath("clip.mkv"), clip);
    const std::optional<qint64> read = ReadPlayTime(source);
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(double(*read), 3000.0, 100.0);

    // A cut file still tells the length its header promises.
    KeepLeadingPart(source, 0.3);
    // KeepLeadingPart keeps about 30% of the file, yet the length read stays the one the header
    // states.
    EXPECT_EQ(ReadPlayTime(source), read);

    EXPECT_EQ(ReadPlayTime(work.filePath("missing.mkv")), std::nullopt);
    QFile text(work.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video\n");
    text.close();
    EXPECT_EQ(ReadPlayTime(text.fileName()), std::nullopt);
    // A library name that cannot be loaded gives nothing rather than an error.
    MediaInfoDll::Library missing(QStringLiteral("libtamsel-no-such-mediainfo.so.0"));
    EXPECT_EQ(ReadPlayTime(source, missing), std::nullopt);
}
