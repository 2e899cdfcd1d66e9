// What the disc is made of beyond its title: chapter marks, its name and what its image weighs.

#include "authoring/ChapterMarks.h"
#include "authoring/ImageSizeReport.h"
#include "authoring/VolumeName.h"
#include "conversion/DiscSizeModel.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(ChapterMarks, AMarkEveryFiveMinutesOfALongerTitle)
{
    // A mark falls at each whole five minutes strictly before the end. So 600,000 ms gives marks
    // at 0 and 5, 600,040 adds 10, and three hours plus 1 ms runs up to 03:00:00.00. No play time,
    // or zero, still gives the mark at zero. Marks are written as hh:mm:ss.cc and joined by
    // commas.
    const struct {
        std::optional<qint64> playTime;
        QString expected;
    } cases[] = {
        {std::nullopt, "00:00:00.00"},
        {0, "00:00:00.00"},
        {2'016, "00:00:00.00"},
        {300'000, "00:00:00.00"}, // five minutes exactly: one chapter
        {300'001, "00:00:00.00,00:05:00.00"},
        {361'064, "00:00:00.00,00:05:00.00"},
        {600'000, "00:00:00.00,00:05:00.00"},
        {600'040, "00:00:00.00,00:05:00.00,00:10:00.00"},
        {3 * 3'600'000 + 1, "00:00:00.00,00:05:00.00,00:10:00.00,00:15:00.00,00:20:00.00,00:25:00.00,"
                            "00:30:00.00,00:35:00.00,00:40:00.00,00:45:00.00,00:50:00.00,00:55:00.00,"
                            "01:00:00.00,01:05:00.00,01:10:00.00,01:15:00.00,01:20:00.00,01:25:00.00,"
                            "01:30:00.00,01:35:00.00,01:40:00.00,01:45:00.00,01:50:00.00,01:55:00.00,"
                            "02:00:00.00,02:05:00.00,02:10:00.00,02:15:00.00,02:20:00.00,02:25:00.00,"
                            "02:30:00.00,02:35:00.00,02:40:00.00,02:45:00.00,02:50:00.00,02:55:00.00,"
                            "03:00:00.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChapterMarks(c.playTime), c.expected) << c.playTime.value_or(-1);
}

TEST(VolumeName, IsoCharactersOfTheTitlesBaseName)
{
    // The volume name is the base name without its last extension, uppercased, with each code
    // point outside A–Z and 0–9 turned into one underscore; the emoji gives a single one. The
    // result is cut to 32 characters. A name with no letter or digit left becomes DVD, as do an
    // empty path and ".mpg".
    const struct {
        QString titleFile;
        QString expected;
    } cases[] = {
        {"/video/film.mpg", "FILM"},
        {"/video/My Holiday 2024.mpg", "MY_HOLIDAY_2024"},
        {"/video/summer.cut.vob", "SUMMER_CUT"},            // only the last extension goes
        {"/video/Vidéo-été.mpg", "VID_O__T_"},              // one "_" per character, accents included
        {QString::fromUtf8("/video/a\U0001F3AC.mpg"), "A_"}, // one beyond the basic plane too
        {"/video/a_very_long_name_of_forty_characters_x.mpg", "A_VERY_LONG_NAME_OF_FORTY_CHARAC"},
        {"/video/ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.mpg", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
        {"/video/.mpg", "DVD"},
        {"", "DVD"},
        {"/video/---.mpg", "DVD"},
        {QString::fromUtf8("/video/日本語.mpg"), "DVD"},
        {"/video/ein \"Film\"; rm -rf.mpg", "EIN__FILM___RM__RF"},
    };
    for (const auto& c : cases) {
        const QString name = VolumeName(c.titleFile);
        EXPECT_EQ(name, c.expected) << c.titleFile.toStdString();
        // The 32-character bound is checked on every case, not only the long ones.
        EXPECT_LE(name.size(), 32);
    }
}

TEST(ImageSizeReport, TheSizeAndWhichDiscItNeeds)
{
    // Megabytes here are 1,000,000 bytes, rounded, so 1,234,567,890 bytes shows as 1235 MB.
    EXPECT_EQ(ImageSizeLines(1'234'567'890), QStringList({"Image size: 1235 MB (26% of a single-layer DVD)"}));
    EXPECT_EQ(ImageSizeLines(kSingleLayerDvdBytes), QStringList({"Image size: 4700 MB (100% of a single-layer DVD)"}));
    // Going 2048 bytes over still rounds to 4700 MB and 100%, yet the extra line appears, so the
    // disc choice compares bytes, not the rounded figures.
    EXPECT_EQ(ImageSizeLines(kSingleLayerDvdBytes + 2048),
              QStringList({"Image size: 4700 MB (100% of a single-layer DVD)",
                           "It needs a dual-layer DVD: it is larger than a single-layer DVD"}));
    // Exactly the dual-layer size still fits that disc; only beyond it does the line change to
    // fitting no DVD.
    EXPECT_EQ(ImageSizeLines(kDualLayerDvdBytes),
              QStringList({"Image size: 8544 MB (182% of a single-layer DVD)",
                           "It needs a dual-layer DVD: it is larger than a single-layer DVD"}));
    EXPECT_EQ(ImageSizeLines(kDualLayerDvdBytes + 2048),
              QStringList({"Image size: 8544 MB (182% of a single-layer DVD)",
                           "It fits no DVD: it is larger than a dual-layer DVD"}));
}
