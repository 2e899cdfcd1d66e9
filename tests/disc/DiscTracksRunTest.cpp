#include "LsdvdReport.h"
#include "TestClips.h"
#include "TrackedSource.h"
#include "tests/cli/TamselRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A film's other languages on the disc, made by `tamsel disc` with the real tools and read back
// by lsdvd as a player reads it.

namespace {

QStringList languagesOf(const LsdvdTitle& title)
{
    QStringList languages;
    for (const LsdvdAudio& audio : title.audio)
        languages << audio.language;
    return languages;
}

TEST(DiscTracksRun, TwoTitlesOfOneSetKeepOneNumberingOfTheirSoundTracks)
{
    QTemporaryDir work;
    const QString film = MakeTrackedFilm(work.path(), 3.0);
    ASSERT_FALSE(film.isEmpty());
    // A second title with English sound only.
    const QString english = work.filePath("english.mkv");
    ASSERT_EQ(RunProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                                    "-f", "lavfi", "-i", "sine=f=300:d=2", "-c:v", "libx264", "-preset", "ultrafast",
                                    "-c:a", "aac", "-ac", "2", "-metadata:s:a:0", "language=eng", english}),
              0);
    const QString dvd = work.filePath("DVD");
    // The titles play one after the other, without a menu: the tracks are what is tested here.
    const QString project = work.filePath("plain.tamseldisc");
    ASSERT_TRUE(WriteBytes(project, R"({"kind": "tamsel-disc", "format": 1, "disc": {"menu": {"show": "off"}},
                                        "titles": []})"));
    TamselRun run({"disc", "--yes", "--project", project, "--video-bitrate", "1500", "--one-pass", "--subtitles",
                   "none", "--dvd", dvd, film, english},
                  work.filePath("config"));
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    // The plan says where silence keeps the numbering.
    EXPECT_TRUE((run.output() + run.error()).contains("Title 2 \"english\" has no German sound: a silent track keeps sound track 2"))
        << run.transcript();

    const LsdvdReport disc = ReadDiscAsPlayer(dvd);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 2) << disc.output.toStdString();
    EXPECT_EQ(disc.titles[0].titleSet, disc.titles[1].titleSet) << disc.output.toStdString();
    for (const LsdvdTitle& title : disc.titles) {
        EXPECT_EQ(languagesOf(title), (QStringList{"en", "de"})) << disc.output.toStdString();
        for (const LsdvdAudio& audio : title.audio) {
            EXPECT_EQ(audio.format, "ac3");
            EXPECT_EQ(audio.frequency, 48000);
        }
    }
    // The MPEG of the second title holds the silent German track beside the English one.
    EXPECT_NEAR(disc.titles[1].seconds, 2.0, 0.5) << disc.output.toStdString();
}

TEST(DiscTracksRun, AWordThatIsNoLanguageIsRefusedBeforeAnythingRuns)
{
    QTemporaryDir work;
    TamselRun run({"disc", "--audio", "de,klingon", work.filePath("none.mkv")}, work.filePath("config"));
    EXPECT_EQ(run.exitCode(), 2) << run.transcript();
    EXPECT_TRUE(run.error().contains("--audio: 'klingon' is no language")) << run.transcript();
}

} // namespace
