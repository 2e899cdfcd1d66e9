/*
 * Runs the probe command with JSON output on a generated two-second film and checks the result:
 * two AAC sound tracks, then three subtitles with their ffmpeg stream indexes and DVD language
 * codes. The third subtitle is the German SRT file beside the film, not a stream inside it.
 * MakeTrackedFilm builds the film in a temporary folder, TamselRun runs the command, and the
 * checks read the parsed JSON.
 */
#include "tests/cli/TamselRun.h"
#include "TrackedSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// `tamsel probe --json` lists what a script can choose from: the film's sound tracks and
// subtitles with ffmpeg's indexes, and the file beside it.

namespace {

TEST(ProbeTracks, TheJsonListsSoundTracksSubtitleStreamsAndTheFileBeside)
{
    QTemporaryDir work;
    // Two seconds instead of the default four keep the encode short, and the play-time check at
    // the end expects this length.
    const QString film = MakeTrackedFilm(work.path(), 2.0);
    ASSERT_FALSE(film.isEmpty());
    TamselRun run({"probe", "--json", film}, work.filePath("config"));
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    const QJsonObject json = QJsonDocument::fromJson(run.output().toUtf8()).object();

    const QJsonArray audio = json["audioTracks"].toArray();
    ASSERT_EQ(audio.size(), 2) << run.transcript();
    struct Expected {
        int index;
        const char* language;
        const char* dvdLanguage;
    };
    // Stream 0 is the video, so the English and German sound, mapped in that order, get indexes 1
    // and 2; each has two channels because the film was encoded with -ac 2.
    const Expected sound[] = {{1, "eng", "en"}, {2, "ger", "de"}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject track = audio[i].toObject();
        EXPECT_EQ(track["index"].toInt(), sound[i].index);
        EXPECT_EQ(track["codec"].toString(), "aac");
        EXPECT_EQ(track["channels"].toInt(), 2);
        EXPECT_EQ(track["language"].toString(), sound[i].language);
        EXPECT_EQ(track["dvdLanguage"].toString(), sound[i].dvdLanguage);
    }

    const QJsonArray subtitles = json["subtitles"].toArray();
    ASSERT_EQ(subtitles.size(), 3) << run.transcript();
    EXPECT_EQ(subtitles[0].toObject()["index"].toInt(), 3);
    EXPECT_EQ(subtitles[0].toObject()["kind"].toString(), "SRT");
    EXPECT_EQ(subtitles[0].toObject()["dvdLanguage"].toString(), "en");
    EXPECT_EQ(subtitles[1].toObject()["index"].toInt(), 4);
    EXPECT_EQ(subtitles[1].toObject()["kind"].toString(), "ASS");
    EXPECT_EQ(subtitles[1].toObject()["dvdLanguage"].toString(), "fr");
    // The file beside the film has no stream index, so its index is null and its full path
    // identifies it instead.
    const QJsonObject beside = subtitles[2].toObject();
    EXPECT_TRUE(beside["index"].isNull());
    EXPECT_EQ(beside["file"].toString(), work.filePath("film.de.srt"));
    EXPECT_EQ(beside["dvdLanguage"].toString(), "de");
    EXPECT_TRUE(json["tracksError"].isNull());
    // The facts scripts already read stay as they were.
    EXPECT_NEAR(json["playTimeSeconds"].toDouble(), 2.0, 0.1);
}

} // namespace
