/*
 * Runs the real tamsel program through TamselRun on a one-second 320x240 clip, made once per
 * suite, and reads the finished disc back with ReadDiscAsPlayer. Each test copies the clip into
 * its own folder under the per-test work directory, so that subtitle files placed beside it are
 * found and the DVD folder lands beside it. The tests cover every mix of menu and drawn subtitles,
 * subtitle files that hold nothing showable, options refused before any encoding, and the menu
 * preview's question before it writes into a folder that already has files.
 */
#include "LsdvdReport.h"
#include "TamselRun.h"
#include "TestClips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// What `tamsel disc` draws (menus, subtitles) and what it checks before it draws, run as a
// script runs it: no display, real tools on a clip of one second.

namespace {

// Well within any test's limit: refusals come before anything is probed or encoded.
constexpr int kRefusalMs = 20000;

// One SubRip cue shown from 0.2 to 0.8 seconds, with CRLF line ends, so it falls wholly inside the
// one-second clip.
const QByteArray kCue = "1\r\n00:00:00,200 --> 00:00:00,800\r\nHello there\r\n";

// True only when the file opened for writing and every byte was written, so a short write counts
// as a failure; opening WriteOnly truncates a file that is already there.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// alike.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a named pipe that only the owner can read and write, and is true on success. Nothing ever
// writes into it, so a program that opened it to read would wait there.
bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The clip lives in a temporary folder shared by every test of the suite, while work_ is a fresh
// folder for each test that holds the copies, the outputs and the config home.
class DiscDrawingRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // This is allocated because a static member must outlive single tests; TearDownTestSuite
        // deletes it, which removes the clip.
        clips_ = new QTemporaryDir;
        MakeClip(clips_->filePath("film.mp4"), ClipSpec{.width = 320, .height = 240, .seconds = 1});
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }

    // The clip in a folder of the test's own, where the program writes beside it.
    QString clipIn(const QString& folder)
    {
        // mkpath also succeeds when the folder exists. A failed copy is reported, but the path is
        // still returned, so the test goes on and fails later at the run.
        QDir().mkpath(path(folder));
        const QString copy = path(folder + QStringLiteral("/film.mp4"));
        EXPECT_TRUE(QFile::copy(clips_->filePath("film.mp4"), copy));
        return copy;
    }
    QString path(const QString& name) const { return work_.filePath(name); }
    // Every TamselRun gets this as its config home, so each test's settings stay in its own
    // folder.
    QString configHome() const { return work_.filePath(QStringLiteral("config")); }

    static QTemporaryDir* clips_;
    QTemporaryDir work_;
};

QTemporaryDir* DiscDrawingRun::clips_ = nullptr;

// Each case gets its own folder, named by its name with spaces turned to dashes. For example,
// "menu without subtitles" becomes menu-without-subtitles, so no two runs share a DVD folder or a
// subtitle file.
TEST_F(DiscDrawingRun, EveryMixOfMenuAndDrawnSubtitlesIsDrawnToTheEnd)
{
    const struct {
        const char* name;
        bool menu;
        bool subtitles;
    } cases[] = {
        {"menu and subtitles", true, true},
        {"menu without subtitles", true, false},
        {"subtitles without a menu", false, true},
        {"neither", false, false},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString clip = clipIn(folder);
        // A film.srt beside film.mp4 is the only source of subtitles here; no --subtitle-file is
        // given.
        if (c.subtitles) {
            ASSERT_TRUE(WriteBytes(path(folder + "/film.srt"), kCue));
        }
        const QString dvd = path(folder + "/DVD");
        // --yes answers any question, and a fixed bitrate with one pass keeps the encode short.
        TamselRun run({"disc", "--yes", c.menu ? "--menu" : "--no-menu", "--video-bitrate", "1500", "--one-pass",
                       "--dvd", dvd, clip},
                      configHome());
        ASSERT_EQ(run.exitCode(), 0) << c.name << "\n" << run.transcript();
        // A message naming QGuiApplication on standard error would mean the drawing reached for a
        // GUI application, which a run without a display cannot have.
        EXPECT_FALSE(run.error().contains("QGuiApplication")) << c.name << "\n" << run.transcript();
        // Standard output holds only the DVD folder's path and a newline, so a script can take it
        // as it is.
        EXPECT_EQ(run.output(), dvd + "\n") << c.name;
        const LsdvdReport disc = ReadDiscAsPlayer(dvd);
        ASSERT_TRUE(disc.read) << c.name << "\n" << disc.output.toStdString();
        ASSERT_EQ(disc.titles.size(), 1) << c.name;
        // The disc has exactly one subpicture stream when a subtitle file lay beside the clip, and
        // none otherwise.
        EXPECT_EQ(disc.titles[0].subpictureLanguages.size(), c.subtitles ? 1 : 0) << c.name;
        // The menu step's line on standard error must appear exactly when --menu was given.
        EXPECT_EQ(run.error().contains("Making the menu"), c.menu) << c.name << "\n" << run.transcript();
    }
}

// Three files beside film.mp4 match its name: an empty one, one whose text is no cue, and a German
// one holding kCue. Only the German one should reach the disc, with its language taken from the
// .de in its name. The other two each earn a note naming their full path, and the run still
// succeeds.
TEST_F(DiscDrawingRun, SubtitleFilesBesideThatShowNothingAreLeftOutWithANote)
{
    const QString clip = clipIn("beside");
    ASSERT_TRUE(WriteBytes(path("beside/film.srt"), QByteArray()));
    ASSERT_TRUE(WriteBytes(path("beside/film.en.srt"), "this is no subtitle file\x01\x02\n"));
    ASSERT_TRUE(WriteBytes(path("beside/film.de.srt"), kCue));
    const QString dvd = path("beside/DVD");
    TamselRun run({"disc", "--yes", "--no-menu", "--video-bitrate", "1500", "--one-pass", "--dvd", dvd, clip},
                  configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    for (const char* name : {"film.srt", "film.en.srt"}) {
        EXPECT_TRUE(run.error().contains(QStringLiteral("The subtitle file beside film.mp4 is left out: %1 holds no "
                                                        "subtitle that can be shown.")
                                             .arg(path(QStringLiteral("beside/") + name))))
            << name << "\n" << run.transcript();
    }
    const LsdvdReport disc = ReadDiscAsPlayer(dvd);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 1);
    EXPECT_EQ(disc.titles[0].subpictureLanguages, QStringList{"de"}) << disc.output.toStdString();
}

// Each case adds one bad option to a run that would otherwise make a disc. The run must end with
// exit code 2 in time, print a message that starts with "tamsel: " and the case's text, and leave
// no DVD folder behind.
TEST_F(DiscDrawingRun, WhatCannotBeDrawnFromIsRefusedAtOnceNamingIt)
{
    const QString clip = clipIn("refused");
    ASSERT_TRUE(WriteBytes(path("refused/film.srt"), kCue));
    ASSERT_TRUE(WriteBytes(path("refused/junk.srt"), "\x89PNG not subtitles at all\n"));
    // pipe.srt and sky.jpg are named pipes with no writer, so a run that opened either one to read
    // would wait instead of refusing.
    ASSERT_TRUE(MakeFifo(path("refused/pipe.srt")));
    ASSERT_TRUE(MakeFifo(path("refused/sky.jpg")));
    // In the FIFO subtitle case the ":de" suffix is part of the path built by path(), but the
    // expected message names the file without it, so the language must be split off before the
    // file is checked.
    const struct {
        const char* name;
        QStringList options;
        QString message;
    } cases[] = {
        {"a language no DVD has", {"--subtitle-file", path("refused/film.srt") + ":xx"},
         "--subtitle-file: 'xx' (after " + path("refused/film.srt") + ") is no language"},
        {"a file of no cue", {"--subtitle-file", path("refused/junk.srt")},
         "--subtitle-file: " + path("refused/junk.srt") + " holds no subtitle that can be shown"},
        {"a FIFO as subtitles", {"--subtitle-file", path("refused/pipe.srt:de")},
         "--subtitle-file: " + path("refused/pipe.srt") + " cannot be read: it is a named pipe (FIFO), not a file"},
        {"a missing file", {"--subtitle-file", path("refused/gone.srt")},
         "--subtitle-file: no such file: " + path("refused/gone.srt")},
        {"a FIFO as the menu's background", {"--menu-background", path("refused/sky.jpg")},
         "--menu-background: " + path("refused/sky.jpg") + " is a named pipe (FIFO), not a picture"},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        // The case's options go between the fixed ones and the clip, so the clip is always the
        // last argument.
        TamselRun run(QStringList{"disc", "--yes", "--dvd", path("refused/DVD")} + c.options + QStringList{clip},
                      configHome());
        EXPECT_EQ(run.exitCode(kRefusalMs), 2) << c.name << "\n" << run.transcript();
        // A refusal that took kRefusalMs or longer fails here, since refusals must come before
        // anything is probed or encoded.
        EXPECT_LT(clock.elapsed(), kRefusalMs) << c.name;
        EXPECT_TRUE(run.error().startsWith("tamsel: " + c.message)) << c.name << "\n" << run.transcript();
        // Not even the DVD folder may be made: the checks run before any output is created.
        EXPECT_FALSE(QFileInfo::exists(path("refused/DVD"))) << c.name;
    }
}

// Three runs use the clip. The first, without --yes, goes into a folder holding two files and must
// stop with exit code 3 and change nothing. The second is the same run with --yes; it replaces
// menu-page-1.png with a PNG and keeps notes.txt. The third goes into a folder not yet there and
// needs no answer.
TEST_F(DiscDrawingRun, AMenuPreviewAsksBeforeWritingAmongFilesAndNotIntoAFolderOfItsOwn)
{
    const QString clip = clipIn("preview");
    const QString pages = path("preview/pages");
    ASSERT_TRUE(QDir().mkpath(pages));
    ASSERT_TRUE(WriteBytes(pages + "/notes.txt", "mine"));
    ASSERT_TRUE(WriteBytes(pages + "/menu-page-1.png", "my own picture"));

    TamselRun asked({"disc", "--menu-preview", pages, clip}, configHome());
    EXPECT_EQ(asked.exitCode(), 3) << asked.transcript();
    EXPECT_TRUE(asked.error().contains(pages + " holds 2 files already; the menu's pages are written among them, "
                                               "replacing menu-page-1.png.\nWrite the pages there?"))
        << asked.transcript();
    EXPECT_TRUE(asked.error().contains("--yes answers it")) << asked.transcript();
    EXPECT_EQ(Bytes(pages + "/menu-page-1.png"), QByteArray("my own picture"));
    // There are still exactly two files, so no page was written while the question stood.
    EXPECT_EQ(QDir(pages).entryList(QDir::Files).size(), 2);

    TamselRun answered({"disc", "--yes", "--menu-preview", pages, clip}, configHome());
    ASSERT_EQ(answered.exitCode(), 0) << answered.transcript();
    EXPECT_TRUE(Bytes(pages + "/menu-page-1.png").startsWith("\x89PNG\r\n")) << answered.transcript();
    EXPECT_EQ(Bytes(pages + "/notes.txt"), QByteArray("mine"));

    // A folder that is not there yet is the preview's own: nothing to ask.
    const QString fresh = path("preview/fresh");
    TamselRun own({"disc", "--menu-preview", fresh, clip}, configHome());
    ASSERT_EQ(own.exitCode(), 0) << own.transcript();
    EXPECT_EQ(own.output(), fresh + "/menu-page-1.png\n");
    EXPECT_FALSE(own.error().contains("Write the pages there?")) << own.transcript();
}

} // namespace
