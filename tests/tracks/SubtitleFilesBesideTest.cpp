/*
 * Checks how subtitle files lying next to a video are found. A file counts when its name is the
 * source's full base name, then a dot, then optional dot-separated words, then a subtitle
 * extension in any case. The words fill the track's language, two-letter DVD language, title and
 * forced and default flags. Tracks come back sorted by name, each with stream index -1 because
 * they are files rather than streams of the source.
 */
#include "tracks/SubtitleFilesBeside.h"

#include "QtPrinting.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SubtitleFilesBeside, FilesThatShareTheSourcesNameWithLanguageAndFlagsFromTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("film.mkv");
    // Near misses are written alongside the real files: a longer base name ("film2", "films"),
    // another base name, a .txt with a language word, .nfo and .idx.
    for (const char* name : {"film.mkv", "film.srt", "film.en.srt", "film.fre.ass", "film.de.forced.vtt",
                             "film.German.default.ssa", "film.en.sdh.srt", "film.xx.srt", "film.SRT",
                             // Not the source's, or not subtitles.
                             "film2.srt", "films.en.srt", "other.srt", "film.en.txt", "film.nfo", "film.idx"})
        WriteFile(dir.filePath(name), "x");

    // "German" and "fre" are kept as written in language but become "de" and "fr" in dvdLanguage.
    // "forced" and "default" set flags instead of the title, and "sdh" becomes the title.
    const struct {
        const char* name;
        SubtitleKind kind;
        const char* language;
        const char* dvdLanguage;
        const char* title;
        bool forced;
        bool isDefault;
    } expected[] = {
        // In the order of the names (upper case first).
        {"film.German.default.ssa", SubtitleKind::Ass, "German", "de", "", false, true},
        {"film.SRT", SubtitleKind::Srt, "", "", "", false, false},
        {"film.de.forced.vtt", SubtitleKind::WebVtt, "de", "de", "", true, false},
        {"film.en.sdh.srt", SubtitleKind::Srt, "en", "en", "sdh", false, false},
        {"film.en.srt", SubtitleKind::Srt, "en", "en", "", false, false},
        {"film.fre.ass", SubtitleKind::Ass, "fre", "fr", "", false, false},
        {"film.srt", SubtitleKind::Srt, "", "", "", false, false},
        // A word that is no language is kept as the title.
        {"film.xx.srt", SubtitleKind::Srt, "", "", "xx", false, false},
    };
    const QList<SubtitleTrack> tracks = SubtitleFilesBeside(source);
    // This stops before expected[i] would be indexed past its end.
    ASSERT_EQ(tracks.size(), std::size(expected));
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(tracks[i].file, dir.filePath(QString::fromLatin1(e.name))) << e.name;
        EXPECT_EQ(tracks[i].kind, e.kind) << e.name;
        EXPECT_EQ(tracks[i].language, QString::fromLatin1(e.language)) << e.name;
        EXPECT_EQ(tracks[i].dvdLanguage, QString::fromLatin1(e.dvdLanguage)) << e.name;
        EXPECT_EQ(tracks[i].title, QString::fromLatin1(e.title)) << e.name;
        EXPECT_EQ(tracks[i].forced, e.forced) << e.name;
        EXPECT_EQ(tracks[i].isDefault, e.isDefault) << e.name;
        EXPECT_EQ(tracks[i].streamIndex, -1);
    }
}

TEST(SubtitleFilesBeside, ASourceNameWithDotsAndPatternCharacters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The base name keeps everything up to the last dot, so "Holiday [2019].srt" belongs to a
    // shorter name and is not found. The brackets must also match literally.
    const QString source = dir.filePath("Holiday [2019].part1.mp4");
    WriteFile(source, "x");
    WriteFile(dir.filePath("Holiday [2019].part1.nl.srt"), "x");
    WriteFile(dir.filePath("Holiday [2019].srt"), "x");
    const QList<SubtitleTrack> tracks = SubtitleFilesBeside(source);
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].dvdLanguage, QStringLiteral("nl"));
    // The source itself is never taken as a subtitle beside itself.
    EXPECT_FALSE(SubtitleFileBeside(source, dir.filePath("Holiday [2019].part1.mp4")).has_value());
}
