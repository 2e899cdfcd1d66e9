/*
 * Runs the built program end to end as a child process, with real encoding and authoring tools on
 * short generated clips, and inspects what it leaves behind: DVD folders or ISO images read back
 * through lsdvd, the work folder of per-title encodes, logs, saved projects and exit codes. The
 * three source clips are made once per suite; each test copies them into its own work folder, so
 * output written beside the sources stays per test. Exit codes checked are 0 for success, 1 for a
 * refusal or a failed step, 2 for a usage error, 3 for an unanswered question and 143 after
 * SIGTERM. Interrupted runs check that finished title encodes are reused and unfinished ones
 * removed.
 */
#include "MenuDiscCheck.h"
#include "ProcessTable.h"
#include "ScopedVariable.h"
#include "TamselRun.h"
#include "TestClips.h"
#include "TestFiles.h"
#include "XdgTestTree.h"

#include "disc/DiscProjectFile.h"
#include "disc/DiscRun.h"
#include "disc/TitleRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// `tamsel disc` run as a script runs it: no display, standard error on a pipe, real tools on
// small generated clips.

namespace {

// What a player reads of a title: lsdvd on libdvdread.
struct PlayedTitle {
    double seconds = 0;
    int titleSet = 0;
    QString aspect;      // "4/3", "16/9"
    QString audioFormat; // "ac3"
    int audioChannels = 0;
};

// Runs lsdvd -v -a on a folder or image and parses its text line by line. A "Title:" line starts a
// new entry, and its length becomes seconds, so 00:00:04.033 gives 4.033. The video line and first
// audio line that follow fill in that latest entry. If lsdvd fails, the result is an empty list
// and report is left untouched.
QList<PlayedTitle> PlayedTitles(const QString& disc, QString* report = nullptr)
{
    QString text;
    if (RunProgram("lsdvd", {"-v", "-a", disc}, &text) != 0)
        return {};
    if (report)
        *report = text;
    QList<PlayedTitle> titles;
    static const QRegularExpression title("^Title: \\d+, Length: (\\d+):(\\d+):(\\d+)\\.(\\d+)");
    static const QRegularExpression video(
        "VTS: (\\d+), TTN: \\d+, FPS: [0-9.]+, Format: \\w+, Aspect ratio: ([0-9/]+)");
    // Only the first audio stream, "Audio: 1", is recorded for each title.
    static const QRegularExpression audio("Audio: 1, Language: .* Format: (\\w+), .*Channels: (\\d+)");
    for (const QString& line : text.split('\n')) {
        if (const QRegularExpressionMatch m = title.match(line); m.hasMatch()) {
            PlayedTitle played;
            played.seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt()
                             + m.captured(4).toInt() / 1000.0;
            titles.append(played);
        } else if (const QRegularExpressionMatch m = video.match(line); m.hasMatch() && !titles.isEmpty()) {
            titles.last().titleSet = m.captured(1).toInt();
            titles.last().aspect = m.captured(2);
        } else if (const QRegularExpressionMatch m = audio.match(line); m.hasMatch() && !titles.isEmpty()) {
            titles.last().audioFormat = m.captured(1);
            titles.last().audioChannels = m.captured(2).toInt();
        }
    }
    return titles;
}

// A file's identity and age: the same after a run only when the run left it untouched.
struct FileStamp {
    ino_t inode = 0;
    // Modification time in nanoseconds, so two writes within the same second still give different
    // stamps.
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Returns nullopt when stat fails, so a missing file compares unequal to the stamp of any existing
// file.
std::optional<FileStamp> StampOfFile(const QString& path)
{
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return std::nullopt;
    return FileStamp{facts.st_ino, qint64(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec};
}

// MultilineOption makes ^ and $ match at each line, so a pattern such as "^disc [0-9]{1,3}%$"
// counts whole progress lines of the error output.
int LinesMatching(const QString& text, const QString& pattern)
{
    return int(text.count(QRegularExpression(pattern, QRegularExpression::MultilineOption)));
}

// A 640×360 (16:9) clip, 4 seconds at 30 frames per second. It sets no audio channels, and the
// tests expect its title to be shown and made as having no sound.
ClipSpec WideSilentClip()
{
    ClipSpec wide;
    wide.width = 640;
    wide.height = 360;
    wide.seconds = 4;
    wide.frameRate = 30;
    return wide;
}

// Three titles of different shapes: 4:3 with stereo, 16:9 without sound, 4:3 with mono.
class DiscCommandRun : public ::testing::Test {
protected:
    // Makes the clips once for the whole suite: 2 s with stereo, 4 s wide, and 6 s with mono.
    // Their other properties come from ClipSpec defaults, which the tests expect to give a 4:3
    // shape.
    static void SetUpTestSuite()
    {
        clips_ = new QTemporaryDir;
        ClipSpec first;
        first.seconds = 2;
        first.audioChannels = 2;
        MakeClip(clips_->filePath("first.mp4"), first);
        MakeClip(clips_->filePath("wide silent.mkv"), WideSilentClip());
        ClipSpec last;
        last.seconds = 6;
        last.audioChannels = 1;
        MakeClip(clips_->filePath("last.mp4"), last);
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }

    // Copies of the clips in the test's own folder, where the program writes beside them.
    QStringList clips()
    {
        QStringList copies;
        for (const char* name : {"first.mp4", "wide silent.mkv", "last.mp4"}) {
            const QString copy = work_.filePath(QString::fromLatin1(name));
            EXPECT_TRUE(QFile::copy(clips_->filePath(QString::fromLatin1(name)), copy));
            copies << copy;
        }
        return copies;
    }
    QString path(const QString& name) const { return work_.filePath(name); }
    // Each run gets this folder as its configuration home; the burner settings are written under
    // it.
    QString configHome() const { return work_.filePath(QStringLiteral("config")); }

    static QTemporaryDir* clips_;
    QTemporaryDir work_;
};

QTemporaryDir* DiscCommandRun::clips_ = nullptr;

// Room for the three titles at a few Mbit/s: the plan fills it, and the run stays below it.
constexpr qint64 kSmallDisc = 12'000'000;
// The capacity as text, for the --fit option.
const QString kSmallDiscText = QString::number(kSmallDisc);

TEST_F(DiscCommandRun, MakesAnImageOfEveryTitleThatPlayersReadAndASavedProjectMakesItAgain)
{
    const QStringList sources = clips();
    const QString project = path("holiday.tamseldisc");
    // A single run with an ISO, a fitted capacity, fast quality, a disc name and a project to
    // save. The saved project records "fast" as Quality::Good.
    TamselRun run(QStringList{"disc", "--iso", "--fit", kSmallDiscText, "--quality", "fast", "--name", "Holiday 2024",
                              "--save-project", project}
                      + sources,
                  configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    const QString image = path("DVD/tamsel.iso");
    // Standard output carries only the result, the ISO inside the default DVD folder. The plan and
    // progress go to standard error.
    EXPECT_EQ(run.output(), image + "\n");
    // The plan before the run: the titles, their sets and the size.
    EXPECT_TRUE(run.error().contains("Title 2: wide silent (00:00:04, 16:9, no sound (a silent track))"))
        << run.transcript();
    EXPECT_TRUE(run.error().contains("Title set 3: 4:3, mono: title 3")) << run.transcript();
    EXPECT_TRUE(run.error().contains(
        QRegularExpression("Predicted size: \\d+ MB \\(\\d+% of the disc\\), video bitrate \\d+ kbit/s")))
        << run.transcript();
    // On a pipe: plain lines of whole percents per title and for the disc, nothing redrawn.
    for (const char* pattern : {"^title 1 [0-9]{1,3}%$", "^title 3 [0-9]{1,3}%$", "^title 2/3 done in ",
                                "^disc [0-9]{1,3}%$", "^disc done in "})
        EXPECT_GE(LinesMatching(run.error(), QString::fromLatin1(pattern)), 1) << pattern << run.transcript();
    // No carriage return appears anywhere: on a pipe, progress is never redrawn in place.
    EXPECT_FALSE(run.error().contains('\r'));
    EXPECT_LE(QFileInfo(image).size(), kSmallDisc);
    // The disc is made: the work folder and the DVD folder the image was packed from are gone.
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
    EXPECT_FALSE(QFileInfo::exists(path("DVD/VIDEO_TS")));

    QString report;
    const QList<PlayedTitle> titles = PlayedTitles(image, &report);
    ASSERT_EQ(titles.size(), 3) << report.toStdString();
    // Expected for each title: the clip's length, its shape, and a 2-channel AC-3 track even for
    // the wide clip without sound. Each title lands in its own title set because no two titles
    // share both aspect and channel count.
    const double lengths[] = {2, 4, 6};
    const char* aspects[] = {"4/3", "16/9", "4/3"};
    const int channels[] = {2, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(titles[i].seconds, lengths[i], 0.5) << i << report.toStdString();
        EXPECT_EQ(titles[i].aspect, aspects[i]) << i;
        EXPECT_EQ(titles[i].audioFormat, "ac3") << i;
        EXPECT_EQ(titles[i].audioChannels, channels[i]) << i;
        EXPECT_EQ(titles[i].titleSet, i + 1) << i;
    }

    // The project holds the titles and settings; made again from it alone, the same disc.
    const DiscProjectRead saved = ReadDiscProject(project);
    ASSERT_TRUE(saved.project) << saved.error.toStdString();
    ASSERT_EQ(saved.project->titles.size(), 3);
    EXPECT_EQ(saved.project->titles[1].source, sources[1]);
    EXPECT_EQ(saved.project->settings.name, "Holiday 2024");
    EXPECT_EQ(saved.project->settings.capacityBytes, kSmallDisc);
    EXPECT_EQ(saved.project->settings.quality, Quality::Good);

    // Burnt this time: the burner is a script that notes its arguments, nothing is ever burnt.
    const QString burner = path("burner.sh");
    const QString burnerNote = path("burner-arguments.txt");
    // The script writes each argument on its own line to the note, so the note shows exactly what
    // the burner was given.
    ASSERT_TRUE(XdgTestTree::writeScript(burner, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + burnerNote + "'\n"));
    ASSERT_TRUE(QDir().mkpath(configHome() + "/Tamsel"));
    QFile settings(configHome() + "/Tamsel/burniso.txt");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The first line names the burner and the second its arguments. The note below shows the "%s"
    // replaced by the image path.
    settings.write((burner + "\ndev=/dev/null %s\n").toUtf8());
    settings.close();
    // This run takes its titles and settings from the project alone. --dvd moves the output, and
    // --quiet leaves standard error empty.
    TamselRun again({"disc", "--quiet", "--burn", "--dvd", path("again"), "--project", project}, configHome());
    ASSERT_EQ(again.exitCode(), 0) << again.transcript();
    EXPECT_EQ(again.output(), path("again/tamsel.iso") + "\n");
    EXPECT_EQ(again.error(), ""); // quiet: nothing but the result
    // Waits up to 10000 ms for the note to have content before reading it.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(burnerNote).size() > 0; }, 10000));
    QFile note(burnerNote);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(note.readAll()), "dev=/dev/null\n" + path("again/tamsel.iso") + "\n");
    const QList<PlayedTitle> madeAgain = PlayedTitles(path("again/tamsel.iso"));
    ASSERT_EQ(madeAgain.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // A tighter tolerance of 0.1 s, since both discs come from the same sources and settings.
        EXPECT_NEAR(madeAgain[i].seconds, titles[i].seconds, 0.1) << i;
        EXPECT_EQ(madeAgain[i].aspect, titles[i].aspect) << i;
        EXPECT_EQ(madeAgain[i].audioChannels, titles[i].audioChannels) << i;
        EXPECT_EQ(madeAgain[i].titleSet, titles[i].titleSet) << i;
    }
}

TEST_F(DiscCommandRun, AMenuPreviewEncodesNothingAndTheDiscStartsInThatMenu)
{
    const QStringList sources = clips();
    const QStringList menuOptions = {"--menu-title", "Our summer", "--menu-theme", "sunset"};
    // A preview writes the menu pages into the given folder and prints the first page's path. No
    // DVD folder and no work folder are made.
    TamselRun preview(QStringList{"disc", "--menu-preview", path("pages")} + menuOptions + sources, configHome());
    ASSERT_EQ(preview.exitCode(), 0) << preview.transcript();
    const QString page = path("pages/menu-page-1.png");
    EXPECT_EQ(preview.output(), page + "\n");
    // A 4:3 menu (two titles of three are 4:3), as a 4:3 screen shows it.
    EXPECT_EQ(QImage(page).size(), QSize(768, 576));
    EXPECT_FALSE(QFileInfo::exists(path("DVD")));
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));

    // A fixed 1500 kbit/s raises the low-bitrate question, which --yes answers. --one-pass is
    // accepted because the bitrate is fixed.
    TamselRun run(QStringList{"disc", "--yes", "--video-bitrate", "1500", "--one-pass"} + menuOptions + sources, configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    EXPECT_TRUE(run.error().contains("Menu: \"Our summer\", 1 page, at most ")) << run.transcript();
    EXPECT_TRUE(run.error().contains("Making the menu")) << run.transcript();
    // The layout is computed again from the title names, PAL and 4:3, so the authored menu can be
    // checked button by button for titles 1 to 3.
    const MenuLayout layout = LayOutMenu({{"first", "wide silent", "last"}, TvStandard::Pal, DvdAspect::Standard4x3});
    EXPECT_EQ(MenuNavigationFailures(path("DVD"), layout, {1, 2, 3}).join('\n'), "");
    EXPECT_EQ(PlayedTitles(path("DVD")).size(), 3);

    // --no-menu: the titles play one after the other, and the plan says so.
    TamselRun plain(QStringList{"disc", "--yes", "--no-menu", "--video-bitrate", "1500", "--one-pass", "--dvd", path("plain")}
                        + sources,
                    configHome());
    ASSERT_EQ(plain.exitCode(), 0) << plain.transcript();
    EXPECT_TRUE(plain.error().contains("Menu: none; the titles play one after the other")) << plain.transcript();
    // Without a menu, no VIDEO_TS.VOB is written in the plain folder.
    EXPECT_FALSE(QFileInfo::exists(path("plain/VIDEO_TS/VIDEO_TS.VOB")));
}

TEST_F(DiscCommandRun, AnInterruptedDiscGoesOnWhereItStoppedAndAChangedSourceIsEncodedAgain)
{
    const QStringList sources = clips();
    const QStringList arguments = QStringList{"disc", "--iso", "--fit", kSmallDiscText, "--quality", "fast"} + sources;
    const QString dvd = path("DVD");
    // The work folder and each title's files follow from the DVD folder and a key of the source
    // path, so they are known before any run starts.
    const QString work = DiscWorkFolder(dvd);
    const TitleFiles firstFiles = TitleFilesIn(work, TitleKey(sources[0]));
    const TitleFiles secondFiles = TitleFilesIn(work, TitleKey(sources[1]));

    // Stopped once the first title is done.
    {
        TamselRun run(arguments, configHome());
        ASSERT_TRUE(run.waitForErrorLine(QRegularExpression("^title 1/3 done"))) << run.transcript();
        run.send(SIGTERM);
        // 143 is 128 plus the number of SIGTERM (15). Nothing is printed on standard output when
        // the run is cut short.
        EXPECT_EQ(run.exitCode(), 143) << run.transcript();
        EXPECT_TRUE(run.output().isEmpty());
    }
    // No process still names the work folder, so the encoders ended with the program.
    EXPECT_EQ(ProcessesMentioning(work), 0);
    const std::optional<FileStamp> firstMade = StampOfFile(firstFiles.mpeg);
    ASSERT_TRUE(firstMade) << "the finished title stays for the next run";
    EXPECT_TRUE(QFileInfo::exists(firstFiles.record));
    // Nothing half-made stays: the title being encoded went, and no DVD was begun.
    EXPECT_EQ(QDir(work).entryList({"*.partial.mpg"}, QDir::Files), QStringList());
    EXPECT_FALSE(QFileInfo::exists(secondFiles.mpeg));
    EXPECT_FALSE(QFileInfo::exists(dvd + "/VIDEO_TS"));

    // The same command again: the first title used as it is; stopped again after the second.
    {
        TamselRun run(arguments, configHome());
        // The first title is reported as used again, and its unchanged stamp shows it was not
        // rewritten.
        ASSERT_TRUE(run.waitForErrorLine(QRegularExpression("^Title 1 \"first\": .* used again"))) << run.transcript();
        EXPECT_EQ(StampOfFile(firstFiles.mpeg), firstMade);
        ASSERT_TRUE(run.waitForErrorLine(QRegularExpression("^title 2/3 done"))) << run.transcript();
        run.send(SIGTERM);
        EXPECT_EQ(run.exitCode(), 143) << run.transcript();
        EXPECT_EQ(StampOfFile(firstFiles.mpeg), firstMade);
    }
    ASSERT_TRUE(QFileInfo::exists(secondFiles.mpeg));

    // The second source changes, its shape and play time kept (so the plan's bitrate, which
    // every title is made for, stays): it is encoded again, the first title used as it is.
    ClipSpec grainy = WideSilentClip();
    // Noise changes the content while the shape and play time stay the same.
    grainy.noise = 10;
    const std::optional<FileStamp> secondMade = StampOfFile(secondFiles.mpeg);
    // The file is removed and made anew, so the source really is a different file.
    ASSERT_TRUE(QFile::remove(sources[1]));
    MakeClip(sources[1], grainy);
    TamselRun last(arguments, configHome());
    // Progress on title 2 shows its encode has begun, so by now its old MPEG must be gone or
    // replaced.
    ASSERT_TRUE(last.waitForErrorLine(QRegularExpression("^title 2 [0-9]+%$"))) << last.transcript();
    EXPECT_EQ(StampOfFile(firstFiles.mpeg), firstMade);
    // The second title's old MPEG went before it is made anew.
    EXPECT_NE(StampOfFile(secondFiles.mpeg), secondMade);
    ASSERT_EQ(last.exitCode(), 0) << last.transcript();
    EXPECT_TRUE(last.error().contains("Title 1 \"first\": made by an earlier run")) << last.transcript();
    EXPECT_FALSE(last.error().contains("Title 2 \"wide silent\": made by an earlier run from the same source"))
        << last.transcript();
    EXPECT_TRUE(last.error().contains("Title 2 \"wide silent\": made by an earlier run, but its source has changed "
                                      "since: encoded again."))
        << last.transcript();
    EXPECT_TRUE(last.error().contains(QRegularExpression("^title 2/3 done", QRegularExpression::MultilineOption)))
        << last.transcript();
    EXPECT_EQ(last.output(), dvd + "/tamsel.iso\n");
    const QList<PlayedTitle> titles = PlayedTitles(dvd + "/tamsel.iso");
    ASSERT_EQ(titles.size(), 3);
    EXPECT_NEAR(titles[0].seconds, 2, 0.5);
    EXPECT_NEAR(titles[1].seconds, 4, 0.5);
    EXPECT_NEAR(titles[2].seconds, 6, 0.5);
}

// The fresh configuration home has no burner settings, so burning is refused with exit code 1 and
// no work folder is created.
TEST_F(DiscCommandRun, BurningWithoutABurnerIsRefusedBeforeAnythingIsEncoded)
{
    const QStringList sources = clips();
    TamselRun run({"disc", "--burn", sources[0]}, configHome());
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    EXPECT_TRUE(run.error().contains("no burner is set up")) << run.transcript();
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
}

TEST_F(DiscCommandRun, AUsageErrorShowsTheDiscsUsage)
{
    // Three usage errors: no sources, a --fit value of "cd", and --one-pass without a fixed
    // bitrate. Each exits 2, shows the disc usage on standard error and prints nothing on standard
    // output. --help, by contrast, exits 0 and prints the usage on standard output.
    const QList<QStringList> usageErrors{
        {"disc"}, {"disc", "--fit", "cd", "a.mp4"}, {"disc", "--one-pass", "a.mp4"}};
    for (const QStringList& arguments : usageErrors) {
        TamselRun run(arguments, configHome());
        EXPECT_EQ(run.exitCode(), 2) << run.transcript();
        EXPECT_TRUE(run.error().startsWith("tamsel: ")) << run.transcript();
        EXPECT_TRUE(run.error().contains("Usage: tamsel disc")) << run.transcript();
        EXPECT_TRUE(run.output().isEmpty());
    }
    TamselRun help({"disc", "--help"}, configHome());
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.output().startsWith("Usage: tamsel disc")) << help.transcript();
}

TEST_F(DiscCommandRun, AProjectsFilledDiscTakesNoOnePass)
{
    const QStringList sources = clips();
    const QString project = path("filled.tamseldisc");
    DiscProject filled;
    // One title with empty facts and default settings, which fill the disc. --one-pass then fails
    // as a usage error, because no fixed bitrate is given.
    filled.titles << DiscTitle{sources[0], "first", {}};
    ASSERT_EQ(SaveDiscProject(project, filled), "");
    TamselRun run({"disc", "--one-pass", "--project", project}, configHome());
    EXPECT_EQ(run.exitCode(), 2) << run.transcript();
    EXPECT_TRUE(run.error().contains("--one-pass needs a fixed --video-bitrate")) << run.transcript();
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
}

// One question case: options in which "SMALL" stands for the path of a saved small project, and
// text the question must contain.
struct QuestionRow {
    const char* name;
    QStringList options;
    const char* questionPart;
};

void PrintTo(const QuestionRow& row, std::ostream* out)
{
    *out << row.name;
}

class DiscQuestion : public DiscCommandRun, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(DiscQuestion, WithoutYesEndsTheRunBeforeAnythingIsEncoded)
{
    const QStringList sources = clips();
    // A disc of a few MB, saved as a project: a fixed bitrate goes with the project's capacity.
    DiscProject small;
    // 3,000,000 bytes. At 8000 kbit/s, the 12 seconds of the three clips take 12 MB (8e6 bits × 12
    // s / 8), four times that.
    small.settings.capacityBytes = 3'000'000;
    ASSERT_EQ(SaveDiscProject(path("small.tamseldisc"), small), "");
    QStringList options = GetParam().options;
    options.replaceInStrings("SMALL", path("small.tamseldisc"));
    TamselRun run(QStringList{"disc", "--quiet"} + options + sources, configHome());
    // Exit code 3 marks a question left unanswered. --quiet holds back the plan but never the
    // question, and no DVD folder or work folder is created.
    EXPECT_EQ(run.exitCode(), 3) << run.transcript();
    EXPECT_TRUE(run.error().contains(QString::fromUtf8(GetParam().questionPart))) << run.transcript();
    EXPECT_TRUE(run.error().contains("Make the disc anyway?\n(a question: --yes answers it with yes)"))
        << run.transcript();
    EXPECT_FALSE(run.error().contains("Title 1:")) << "quiet keeps the plan back, never the question";
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
    EXPECT_FALSE(QFileInfo::exists(path("DVD")));
}

INSTANTIATE_TEST_SUITE_P(
    DiscCommandRun, DiscQuestion,
    ::testing::Values(QuestionRow{"low bitrate", {"--video-bitrate", "1500"}, "below 2000 the picture will suffer"},
                      QuestionRow{"too large for a few MB", {"--project", "SMALL", "--video-bitrate", "8000"},
                                  "do not fit the disc at 8000 kbit/s"}));

TEST_F(DiscCommandRun, YesAnswersTheQuestionAndAFixedBitrateMayTakeOnePass)
{
    const QStringList sources = clips();
    // Two sources at a fixed 1500 kbit/s in one pass, with verbose output. The question is shown
    // together with its answer from --yes.
    TamselRun run({"disc", "--yes", "--verbose", "--video-bitrate", "1500", "--one-pass", "--quality", "fast",
                   "--dvd", path("low"), sources[0], sources[1]},
                  configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    EXPECT_TRUE(run.error().contains("the picture will suffer")) << run.transcript();
    EXPECT_TRUE(run.error().contains("Make the disc anyway? Yes (--yes)")) << run.transcript();
    EXPECT_TRUE(run.error().contains("fixed bitrate, one pass per title")) << run.transcript();
    // The made size is given in MB with at most one decimal. It reads 0% because a few seconds use
    // well under 1% of the default capacity.
    EXPECT_TRUE(run.error().contains(QRegularExpression("^Made: \\d+(\\.\\d)? MB \\(0% of the disc\\)$",
                                                        QRegularExpression::MultilineOption)))
        << run.transcript();
    // Verbose: the tools' commands and their own words; one pass, so no pass log.
    EXPECT_TRUE(run.error().contains("ffmpeg")) << run.transcript();
    // No "-passlogfile" in the verbose output means no two-pass encode ran.
    EXPECT_FALSE(run.error().contains("-passlogfile")) << run.transcript();
    EXPECT_TRUE(run.error().contains("DVDAuthor::dvdauthor, version")) << run.transcript();
    // Without --iso the DVD folder is what was made.
    EXPECT_EQ(run.output(), path("low") + "\n");
    QString report;
    EXPECT_EQ(PlayedTitles(path("low"), &report).size(), 2) << report.toStdString();
}

TEST_F(DiscCommandRun, RefusalsNameTheirCauseBeforeAnythingIsEncoded)
{
    const QStringList sources = clips();
    const QString notVideo = path("notes.txt");
    QFile file(notVideo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no video here");
    file.close();
    ASSERT_TRUE(QDir().mkpath(path("full/VIDEO_TS")));
    // A project saved with no titles, which is refused when used.
    ASSERT_EQ(SaveDiscProject(path("empty.tamseldisc"), DiscProject{}), "");

    // Each row must exit 1 with a "tamsel: " message naming its cause. No work folder may appear,
    // neither for the default DVD folder nor for "full". The "--fit 1000000" row puts all three
    // clips on 1,000,000 bytes.
    const struct {
        QStringList arguments;
        QString refusalPart;
    } rows[] = {
        {{"disc", sources[0], notVideo}, notVideo + " is not a video: MediaInfo recognises no video or sound format in it"},
        {{"disc", sources[0], path("missing.mp4")}, "no such file: " + path("missing.mp4")},
        {{"disc", "--dvd", path("full"), sources[0]}, path("full") + " already holds a DVD (VIDEO_TS)"},
        {{"disc", "--fit", "1000000", sources[0], sources[1], sources[2]}, "no video bitrate fits them"},
        {{"disc", "--project", path("none.tamseldisc")}, "Cannot open the disc project " + path("none.tamseldisc")},
        {{"disc", "--project", path("empty.tamseldisc")}, "The disc has no titles"},
    };
    for (const auto& row : rows) {
        TamselRun run(row.arguments, configHome());
        EXPECT_EQ(run.exitCode(), 1) << run.transcript();
        EXPECT_TRUE(run.error().startsWith("tamsel: ")) << run.transcript();
        EXPECT_TRUE(run.error().contains(row.refusalPart)) << run.transcript();
        EXPECT_TRUE(run.output().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
        EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("full"))));
    }
}

TEST_F(DiscCommandRun, AFailedStepKeepsTheToolsOutputInALogAndTheFinishedTitles)
{
    const QStringList sources = clips();
    const QString fakes = path("fakes");
    // A script that prints an error and exits 1. The fakes folder is handed to the run, and the
    // checks below show this script ran as the dvdauthor step.
    ASSERT_TRUE(
        XdgTestTree::writeScript(fakes + "/dvdauthor", "#!/bin/sh\necho 'ERR: the disc cannot be made'\nexit 1\n"));
    TamselRun run(QStringList{"disc", "--quality", "fast", "--fit", kSmallDiscText, sources[0], sources[2]},
                  configHome(), fakes);
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    EXPECT_TRUE(run.error().contains("dvdauthor ended with exit code 1")) << run.transcript();
    EXPECT_TRUE(run.error().contains("ERR: the disc cannot be made")) << run.transcript();
    // The log sits beside the DVD folder as DVD.log. It holds the encode commands as well as the
    // output of the failing step.
    const QString log = path("DVD.log");
    EXPECT_TRUE(run.error().contains("the step's whole output is in " + log)) << run.transcript();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray logged = logFile.readAll();
    EXPECT_TRUE(logged.contains("ERR: the disc cannot be made"));
    EXPECT_TRUE(logged.contains("ffmpeg")); // the encodes' commands before it
    // The encodes had finished: they stay for the next run.
    const QString work = DiscWorkFolder(path("DVD"));
    EXPECT_TRUE(QFileInfo::exists(TitleFilesIn(work, TitleKey(sources[0])).mpeg));
    EXPECT_TRUE(QFileInfo::exists(TitleFilesIn(work, TitleKey(sources[2])).mpeg));
    EXPECT_TRUE(run.output().isEmpty());
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray Contents(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST_F(DiscCommandRun, ASavedProjectNeverReplacesWhatIsNotAProjectAndAsksBeforeReplacingOne)
{
    const QStringList sources = clips();
    const QString notes = path("notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my notes\n");
    file.close();
    const QString pages = path("pages");
    // Saved with a menu preview: nothing is encoded either way.
    const auto saving = [&](const QString& target, const QStringList& more = {}) {
        return QStringList{"disc", "--menu-preview", pages, "--save-project", target} + more
               + QStringList{sources[0], sources[2]};
    };

    // The targets are an existing video and a text file, neither of them a project. Each is
    // refused with exit 1 even with --yes, stays byte for byte as it was, and no preview pages are
    // made.
    for (const QString& other : {sources[1], notes}) {
        const QByteArray before = Contents(other);
        TamselRun run(saving(other, {"--yes"}), configHome());
        EXPECT_EQ(run.exitCode(), 1) << run.transcript();
        EXPECT_EQ(run.error(), "tamsel: The disc project is not saved: " + other
                                   + " is there and is not a disc project, and it is kept as it is\n")
            << run.transcript();
        EXPECT_EQ(Contents(other), before) << other.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pages));
    }

    const QString project = path("old.tamseldisc");
    ASSERT_EQ(SaveDiscProject(project, DiscProject{}), "");
    // Owner read/write plus group read, so the test can check that replacing the project keeps
    // them.
    ASSERT_TRUE(QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QByteArray old = Contents(project);
    TamselRun unanswered(saving(project), configHome());
    EXPECT_EQ(unanswered.exitCode(), 3) << unanswered.transcript();
    EXPECT_TRUE(unanswered.error().contains("The disc project " + project
                                            + " is there already. Replace it?\n(a question: --yes answers it with yes)"))
        << unanswered.transcript();
    EXPECT_EQ(Contents(project), old);
    EXPECT_FALSE(QFileInfo::exists(pages));

    TamselRun answered(saving(project, {"--yes"}), configHome());
    ASSERT_EQ(answered.exitCode(), 0) << answered.transcript();
    EXPECT_TRUE(answered.error().contains("Replace it? Yes (--yes)")) << answered.transcript();
    EXPECT_TRUE(answered.error().contains("Project saved: " + project)) << answered.transcript();
    const DiscProjectRead saved = ReadDiscProject(project);
    ASSERT_TRUE(saved.project) << saved.error.toStdString();
    EXPECT_EQ(saved.project->titles.size(), 2);
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's User bits (0x0700),
    // which follow the current user.
    EXPECT_EQ(QFileInfo(project).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // The preview was made as well.
    EXPECT_TRUE(QFileInfo::exists(pages + "/menu-page-1.png")) << answered.transcript();
}

TEST_F(DiscCommandRun, WhatIsNoVideoIsNamedForWhatItIsAtOnce)
{
    const QStringList sources = clips();
    // A folder, a FIFO, two devices, /proc/self/mem, an empty file and the first 3000 bytes of a
    // clip. A FIFO with no writer blocks on open and /dev/zero never ends, so the 15-second limit
    // checks that each is named without being read through.
    ASSERT_TRUE(QDir().mkpath(path("folder.mp4")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp4")).constData(), 0600), 0);
    QFile cut(path("cut.mp4"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(Contents(sources[0]).left(3000));
    cut.close();
    QFile empty(path("empty.mp4"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const struct {
        QStringList arguments;
        QString message;
    } rows[] = {
        {{path("folder.mp4")}, path("folder.mp4") + " is a folder, not a video file"},
        {{path("pipe.mp4")}, path("pipe.mp4") + " is a named pipe (FIFO), not a video file"},
        {{"/dev/null"}, "/dev/null is a device, not a video file"},
        {{"/dev/zero"}, "/dev/zero is a device, not a video file"},
        // A file that stat calls a file and that fails when read, even for the superuser.
        {{"/proc/self/mem"}, "/proc/self/mem cannot be read: Input/output error"},
        {{path("empty.mp4")}, path("empty.mp4") + " is empty, not a video"},
        {{path("cut.mp4")}, path("cut.mp4") + " is not a video: MediaInfo reads it as MPEG-4 but finds no stream in it "
                                              "(is the file cut short?)"},
        {{"--project", path("pipe.mp4")},
         "Cannot open the disc project " + path("pipe.mp4") + ": it is a named pipe (FIFO), not a disc project"},
    };
    for (const auto& row : rows) {
        QElapsedTimer clock;
        clock.start();
        TamselRun run(QStringList{"disc", sources[0]} + row.arguments, configHome());
        EXPECT_EQ(run.exitCode(20000), 1) << run.transcript();
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(run.error(), "tamsel: " + row.message + "\n") << run.transcript();
        EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(path("DVD"))));
    }
}

TEST_F(DiscCommandRun, AFileItsOwnerMayNotReadIsNamed)
{
    const QStringList sources = clips();
    // The superuser reads it anyway: nothing to see then (/proc/self/mem stands in for it above).
    const QString locked = path("locked.mp4");
    ASSERT_TRUE(QFile::copy(sources[0], locked));
    // The file gets no permissions at all. If access still reports it readable, as for the
    // superuser, the test is skipped.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    if (::access(QFile::encodeName(locked).constData(), R_OK) == 0)
        GTEST_SKIP() << "this user reads files whatever their permissions say";
    TamselRun run({"disc", locked}, configHome());
    EXPECT_EQ(run.exitCode(20000), 1) << run.transcript();
    EXPECT_EQ(run.error(), "tamsel: " + locked + " cannot be read: Permission denied\n") << run.transcript();
}

TEST_F(DiscCommandRun, AVideoWhoseNameIsNotUtf8MakesADiscBesideIt)
{
    // "Vidéos/café.mp4" as a Latin-1 system wrote it: bytes that are not UTF-8.
    ASSERT_TRUE(QFile::copy(clips_->filePath("first.mp4"), path("clean.mp4")));
    const NonUtf8Video video(work_.path(), path("clean.mp4"));
    ASSERT_TRUE(video.made);
    const QByteArray& folder = video.folder;
    const QByteArray& source = video.file;
    // The name as a shell gives it: the file system's bytes, not UTF-8.
    const QString script = path("run.sh");
    QFile scriptFile(script);
    ASSERT_TRUE(scriptFile.open(QIODevice::WriteOnly));
    // The script puts the raw name bytes straight into the command line: $1 is the program path
    // and $2 the work folder, where the project is saved.
    scriptFile.write("#!/bin/sh\nexec \"$1\" disc --quality fast --fit " + kSmallDiscText.toUtf8()
                     + " --no-menu --save-project \"$2/disc.tamseldisc\" \"" + source + "\"\n");
    scriptFile.close();
    QString output;
    const int code = RunProgram("/bin/sh", {script, ProgramPath(), work_.path()}, &output);
    ASSERT_EQ(code, 0) << output.toStdString();
    // The title is named for the file, shown decoded as "café".
    EXPECT_TRUE(output.contains("Title 1: café (00:00:02")) << output.toStdString();

    // The DVD folder is beside the video, in the folder as the file system holds it.
    struct stat facts {};
    // The DVD folder is found under the non-UTF-8 folder's own bytes, then renamed to a plain path
    // before it is read back.
    ASSERT_EQ(::stat((folder + "/DVD/VIDEO_TS/VIDEO_TS.IFO").constData(), &facts), 0) << output.toStdString();
    ASSERT_EQ(::rename((folder + "/DVD").constData(), QFile::encodeName(path("played")).constData()), 0);
    const QList<PlayedTitle> titles = PlayedTitles(path("played"));
    ASSERT_EQ(titles.size(), 1);
    EXPECT_NEAR(titles[0].seconds, 2, 0.5);

    // The project names the video so that it is found again.
    const DiscProjectRead saved = ReadDiscProject(path("disc.tamseldisc"));
    ASSERT_TRUE(saved.project) << saved.error.toStdString();
    EXPECT_EQ(saved.project->titles[0].name, "café");
    // The saved source path leads to the same bytes as the clip, so the video is found again from
    // the project.
    EXPECT_EQ(Contents(saved.project->titles[0].source), Contents(clips_->filePath("first.mp4")));
}

} // namespace
