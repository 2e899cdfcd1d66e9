/*
 * Tests the main window's preview button end to end. It encodes the chosen number of seconds of
 * the source into a file named after the process in the cache folder, shows every encoder line in
 * the memo, and hands that file to a program starter. The Preview fixture builds a harness window
 * with fake dialogs and a fake starter, and points XDG_CACHE_HOME into its temporary folder.
 * makeWindow must run before any widget lookup, because h stays null until then. Other cases cover
 * bad input, a second press, closing the window, failures and cache cleanup. The last group runs
 * the preview in child processes, each with its own freedesktop tree, to see which player gets
 * started.
 */
#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"
#include "conversion/PreviewFile.h"
#include "platform/LineRunner.h"
#include "platform/ProgramStarter.h"
#include "windows/ChoiceIndexes.h"
#include "windows/MainWindow.h"
#include "windows/SpinEdit.h"
#include "MainWindowHarness.h"
#include "ScopedVariable.h"
#include "TestClips.h"
#include "XdgTestTree.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The length of a media file in seconds as ffprobe reads it; -1 when it cannot.
double DurationOf(const QString& path)
{
    // With these options ffprobe prints the duration alone on one line. A nonzero exit and text
    // that does not parse both give -1, so a caller's EXPECT_NEAR against a positive length fails
    // instead of passing by chance.
    QString output;
    if (RunProgram(QStringLiteral("ffprobe"),
                   {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path},
                   &output)
        != 0)
        return -1;
    bool ok = false;
    const double seconds = output.trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// Whether some process of this machine has the given text as one of its arguments.
bool ProcessRunsWith(const QString& argument)
{
    const QByteArray wanted = QFile::encodeName(argument);
    // This reads /proc, so it only works on Linux. Entries whose names do not parse as whole
    // numbers are not processes and are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // cmdline holds the arguments separated by NUL bytes, so splitting on '\0' gives each
        // argument whole, and an exact match is needed, not a substring. A process that ends in
        // the meantime fails to open and is passed over.
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which the tests read as nothing written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window with fake dialogs and starter; the cache folder, and so the preview file, lies
// in the test's own folder.
struct Preview : ::testing::Test {
    QTemporaryDir work;
    // Member order matters here. work is built first, so its path is known, and the cache folder,
    // with the preview file in it, lands inside the test's temporary folder.
    ScopedVariable cacheHome{"XDG_CACHE_HOME", QFile::encodeName(work.path() + "/cache")};
    std::unique_ptr<MainWindowHarness> h;
    // Counts the preview runner's ended signals. The failure cases reset it to 0 before each new
    // window.
    int previewEnds = 0;

    // Defaults to the real mencoder. Tests that need a missing or fake encoder pass their own
    // backend.
    void makeWindow(std::shared_ptr<const EncoderBackend> encoder = std::make_shared<MencoderBackend>())
    {
        ASSERT_TRUE(work.isValid());
        h = std::make_unique<MainWindowHarness>(std::move(encoder));
        // Whatever the machine has on record, the player request goes to the fake starter;
        // with nothing on record it names this mplayer.
        ASSERT_TRUE(XdgTestTree::writeScript(h->programFolder.filePath("mplayer"), "#!/bin/sh\n"));
        // Connected before any click, so no ended signal can be missed.
        QObject::connect(&h->form.previewRunner(), &LineRunner::ended, [this] { ++previewEnds; });
        edit("Edit2")->setText(work.filePath("target.mpg"));
        // SpinEdit1 holds the seconds to preview. At 2, the finished previews are checked against
        // a length of 2.0 seconds.
        h->find<SpinEdit>("SpinEdit1")->setValueChecked(2);
    }

    QString makeSource(double seconds = 4.0)
    {
        ClipSpec clip{.seconds = seconds};
        return MakeClip(work.filePath("source.avi"), clip);
    }

    // A source that keeps the encoder waiting: a named pipe that nobody writes.
    QString makeStalledSource()
    {
        const QString path = work.filePath("stalled-source");
        // mkfifo returns 0 on success. An encoder that opens this pipe for reading blocks until a
        // writer comes, so it keeps running until it is ended.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }

    QLineEdit* edit(const char* name) { return h->find<QLineEdit>(name); }
    QString memoText() { return h->find<QPlainTextEdit>("Memo1")->toPlainText(); }
    void clickPreview() { QTest::mouseClick(h->find<QPushButton>("Button7"), Qt::LeftButton); }
    // The limit is 60 s because a real encode runs. The call returns false on timeout.
    bool waitForPreviewEnds(int count) { return WaitUntil([&] { return previewEnds >= count; }, 60000); }
    QString expectedPreviewFile() const
    {
        // The file name carries this process's id. That is why the playback children's files can
        // only be checked by prefix.
        return work.filePath(QStringLiteral("cache/%1/preview-%2.mpg")
                                 .arg(QCoreApplication::applicationName())
                                 .arg(QCoreApplication::applicationPid()));
    }
};

} // namespace

TEST_F(Preview, RefusesABitrateThatIsNotAWholeNumber)
{
    makeWindow();
    edit("Edit1")->setText(work.filePath("source.avi"));
    h->find<QComboBox>("vbitrate")->setEditText("50x0");
    clickPreview();

    // The bitrate is checked before anything starts, so there is no run, no ended signal, no
    // player request and no preview file.
    EXPECT_EQ(h->dialogs.errors(), QStringList{"'50x0' is not a valid integer value"});
    EXPECT_FALSE(h->form.previewRunner().isRunning());
    EXPECT_EQ(previewEnds, 0);
    EXPECT_TRUE(h->starter.starts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(expectedPreviewFile()));
}

TEST_F(Preview, EncodesTheChosenSecondsIntoItsOwnFileAndPlaysIt)
{
    makeWindow();
    edit("Edit1")->setText(makeSource(4.0));
    // A value the preview must leave alone, since the preview does not drive the progress gauge.
    h->find<QProgressBar>("Gauge1")->setValue(37);
    clickPreview();
    ASSERT_TRUE(waitForPreviewEnds(1));

    const QString previewFile = expectedPreviewFile();
    ASSERT_EQ(h->starter.starts.size(), 1) << h->dialogs.texts().join(" | ").toStdString();
    // The player gets the preview file as its only argument.
    EXPECT_EQ(h->starter.starts[0].arguments, QStringList{previewFile});
    EXPECT_NEAR(DurationOf(previewFile), 2.0, 0.5);
    EXPECT_FALSE(QFileInfo::exists(edit("Edit2")->text())) << "the conversion's target is not the preview's";
    // Every line of the encoder is shown; its progress is not read.
    EXPECT_TRUE(memoText().contains("Video stream:")) << memoText().toStdString();
    // "%)" is the tail of a progress line, so progress lines reach the memo as text too.
    EXPECT_TRUE(memoText().contains("%)")) << memoText().toStdString();
    EXPECT_EQ(h->find<QProgressBar>("Gauge1")->value(), 37);
    EXPECT_TRUE(h->find<QPushButton>("Button4")->isHidden());
    EXPECT_TRUE(h->dialogs.shown.isEmpty()) << h->dialogs.texts().join(" | ").toStdString();
}

TEST_F(Preview, ShowsABeginningOfALineAndThenTheWholeLine)
{
    makeWindow();
    // Fed straight to the slot, with no process behind it. The partial line stays as a line of its
    // own, the whole line is added after it, and neither one moves the gauge.
    h->form.onPreviewLine("Pos: 1.0s", LineSplitter::Kind::BeginningOfLine);
    h->form.onPreviewLine("Pos: 1.0s 25f ( 5%)", LineSplitter::Kind::EntireLine);
    EXPECT_EQ(memoText(), "Pos: 1.0s\nPos: 1.0s 25f ( 5%)");
    EXPECT_EQ(h->find<QProgressBar>("Gauge1")->value(), 0);
}

TEST_F(Preview, LeavesAFinishedConversionUntouched)
{
    makeWindow();
    edit("Edit1")->setText(makeSource(3.0));
    // Runs the real conversion outside the window first, with the window's own settings, so the
    // target exists before the preview starts.
    const ToolCommand conversion = h->form.encoder().conversion(h->form.currentSettings());
    QString output;
    ASSERT_EQ(RunProgram(conversion.program, conversion.arguments, &output), 0) << output.toStdString();
    const QByteArray converted = ContentOf(edit("Edit2")->text());
    ASSERT_FALSE(converted.isEmpty());

    clickPreview();
    ASSERT_TRUE(waitForPreviewEnds(1));

    EXPECT_EQ(ContentOf(edit("Edit2")->text()), converted);
    ASSERT_EQ(h->starter.starts.size(), 1);
    EXPECT_EQ(h->starter.starts[0].arguments, QStringList{expectedPreviewFile()});
    // The preview file's bytes differ from the conversion's, so the preview wrote a file of its
    // own.
    EXPECT_NE(ContentOf(expectedPreviewFile()), converted);
}

TEST_F(Preview, ASecondPressEndsTheRunningEncoderBeforeTheNextStarts)
{
    makeWindow();
    const QString stalled = makeStalledSource();
    edit("Edit1")->setText(stalled);
    clickPreview();
    // Waits until some process has the pipe as an argument, meaning the encoder is running and
    // stuck on it.
    ASSERT_TRUE(WaitUntil([&] { return ProcessRunsWith(stalled); }, 10000));

    edit("Edit1")->setText(makeSource(4.0));
    clickPreview();
    // Checked right after the click with no wait, so the second press must end the first encoder
    // before it returns.
    EXPECT_FALSE(ProcessRunsWith(stalled)) << "the first encoder is gone before the second starts";
    ASSERT_TRUE(waitForPreviewEnds(1));
    // Delivers any queued ended signal from the first run before the count is checked.
    QCoreApplication::processEvents();

    // Only the second run reports its end and asks for playback.
    EXPECT_EQ(previewEnds, 1);
    ASSERT_EQ(h->starter.starts.size(), 1);
    EXPECT_EQ(h->starter.starts[0].arguments, QStringList{expectedPreviewFile()});
    EXPECT_NEAR(DurationOf(expectedPreviewFile()), 2.0, 0.5);
}

TEST_F(Preview, ClosingTheWindowEndsTheEncoderAndPlaysNothing)
{
    makeWindow();
    const QString stalled = makeStalledSource();
    edit("Edit1")->setText(stalled);
    clickPreview();
    ASSERT_TRUE(WaitUntil([&] { return ProcessRunsWith(stalled); }, 10000));

    // close must end the stalled encoder at once, because the checks right after it do not wait.
    h->form.close();
    EXPECT_FALSE(ProcessRunsWith(stalled));
    EXPECT_FALSE(h->form.previewRunner().isRunning());
    // Delivers queued events, so a late ended signal or player request would show up in the checks
    // below.
    QCoreApplication::processEvents();

    EXPECT_EQ(previewEnds, 0);
    EXPECT_TRUE(h->starter.starts.isEmpty());
    EXPECT_TRUE(h->dialogs.shown.isEmpty()) << h->dialogs.texts().join(" | ").toStdString();
}

TEST_F(Preview, AFailedEncodeStartsNoPlayerAndSaysWhy)
{
    struct Case {
        const char* name;
        QString encoder; // empty: the real mencoder
        QString source;
        QString reason;
    };
    // A script that exits 0 but never writes the preview file, for the "no file written" case.
    const QString exitsWithoutFile = work.filePath("writes-nothing");
    ASSERT_TRUE(XdgTestTree::writeScript(exitsWithoutFile, "#!/bin/sh\nexit 0\n"));
    // Each case names the reason the memo's last line must carry after "Can not preview. ".
    const QList<Case> cases = {
        {"encoder missing", work.filePath("no-such-encoder"), makeSource(), "The encoder could not be started."},
        {"source missing", QString(), work.filePath("no-such-source.avi"), "The encoder ended with exit code 1."},
        {"no file written", exitsWithoutFile, makeSource(), "The encoder wrote no output file: " + expectedPreviewFile()},
    };
    for (const Case& c : cases) {
        previewEnds = 0;
        // Each case builds a fresh window, which replaces the one before it.
        makeWindow(c.encoder.isEmpty() ? std::make_shared<MencoderBackend>()
                                       : std::make_shared<MencoderBackend>(c.encoder));
        edit("Edit1")->setText(c.source);
        {
            // What an earlier preview left is not played either.
            QFile earlier(PreviewFilePath());
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier preview");
        }
        clickPreview();
        ASSERT_TRUE(waitForPreviewEnds(1)) << c.name;

        EXPECT_TRUE(h->starter.starts.isEmpty()) << c.name;
        EXPECT_EQ(memoText().split('\n').last(), "Can not preview. " + c.reason) << c.name;
        EXPECT_FALSE(QFileInfo::exists(expectedPreviewFile())) << c.name;
        // Only a missing encoder program brings up a dialog. The other failures speak only through
        // the memo.
        const bool encoderMissing = c.encoder == work.filePath("no-such-encoder");
        EXPECT_EQ(h->dialogs.texts(), encoderMissing ? QStringList{"A required Program doesn't exist."} : QStringList{})
            << c.name;
    }
}

TEST_F(Preview, PreviewsOfEndedRunsAreClearedFromTheCache)
{
    // This first call only gets the folder. The files are made afterwards, so the second call
    // below is the one whose cleanup is checked.
    const QString cache = QFileInfo(PreviewFilePath()).path();
    // Process 1 always runs; no process can have the largest id.
    const QStringList kept = {"preview-1.mpg", "preview-abc.mpg", "notes.txt"};
    const QString ended = "preview-2147483646.mpg";
    for (const QString& name : kept + QStringList{ended}) {
        QFile file(cache + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString own = PreviewFilePath();
    // The second call returns this process's own file name. By then the ended run's file must be
    // gone and the others kept.
    EXPECT_EQ(own, expectedPreviewFile());
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(cache + "/" + name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cache + "/" + ended));
}

TEST_F(Preview, AutoaspectOfATypedSourceIsTheSourcesOwn)
{
    makeWindow(std::make_shared<FfmpegBackend>());
    // A 16:9 source with the aspect set to Auto, so the preview's display ratio must come from the
    // source itself.
    ClipSpec wide{.width = 320, .height = 180, .seconds = 2};
    edit("Edit1")->setText(MakeClip(work.filePath("wide.mp4"), wide));
    h->find<QComboBox>("ComboBox1")->setCurrentIndex(IndexOf(AspectChoice::Auto));
    clickPreview();
    ASSERT_TRUE(waitForPreviewEnds(1));

    EXPECT_EQ(StreamsByKind(expectedPreviewFile()).value("video").value("display_aspect_ratio"), "16:9");
    // With Auto on a typed source, no bitrate recommendation reaches the memo.
    EXPECT_FALSE(memoText().contains("Recommend Bitrate")) << memoText().toStdString();
    EXPECT_TRUE(h->dialogs.errors().isEmpty()) << h->dialogs.errors().join('\n').toStdString();
}

// ---- Playback with the desktop's player, in a freedesktop tree of the test's own ----
//
// GIO reads the tree once per process, so each case runs the preview in a child process of
// this binary; the child reports what it started and showed, the players report their arguments.

namespace {

// Environment variables through which the parent hands the child its source, encoder path, program
// folder and report path.
const char* const kSourceVariable = "TAMSEL_PREVIEW_SOURCE";
const char* const kEncoderVariable = "TAMSEL_PREVIEW_ENCODER";
const char* const kProgramFolderVariable = "TAMSEL_PREVIEW_PROGRAM_FOLDER";
const char* const kReportVariable = "TAMSEL_PREVIEW_REPORT";

// Starts programs for real and keeps a record of each request.
class RecordingStarter : public DetachedProgramStarter {
public:
    // Each record is "start", the program, the working folder, 1 or 0 for started, and then the
    // arguments. The child later joins these with tabs into its report.
    StartResult start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        const StartResult result = DetachedProgramStarter::start(program, arguments, workingFolder);
        records << QStringList{"start", program, workingFolder, result.started ? "1" : "0"} + arguments;
        return result;
    }
    QList<QStringList> records;
};

// A player that writes its working folder, its argument count and its arguments, one a line.
QString PlayerScript(const QString& interpreter, const QString& record)
{
    // The script writes a .part file and then moves it into place, so a parent waiting for the
    // record never reads it half-written. An interpreter path that does not exist makes the script
    // unable to start.
    return QStringLiteral("#!%1\n"
                          "{ pwd; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%2.part'\n"
                          "/bin/mv '%2.part' '%2'\n")
        .arg(interpreter, record);
}

QStringList LinesOf(const QString& path)
{
    // The trailing newline is dropped so it does not add an empty last line.
    QString text = QString::fromUtf8(ContentOf(path));
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

struct PlaybackCase {
    const char* name;
    bool onRecord;          // a player registered as the default for video/mpeg
    bool recordedStarts;    // that player can be started
    bool mplayerInFolder;   // an "mplayer" in the program's folder
    const char* played;     // "associated", "mplayer" or "" (nothing played)
    bool cannotPreview;     // "Can not preview. " is shown
};

// Each row is checked twice: against the child's report of starts and dialogs, and against which
// record file a player wrote, if any.
const PlaybackCase kPlaybackCases[] = {
    {"PlayerOnRecordWinsOverMplayer", true, true, true, "associated", false},
    {"MplayerFromTheProgramFolderWhenNothingIsOnRecord", false, false, true, "mplayer", false},
    {"CanNotPreviewWithoutAnyPlayer", false, false, false, "", true},
    {"NoMplayerWhenThePlayerOnRecordFailsToStart", true, false, true, "", true},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PlaybackCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreviewPlayback : public ::testing::TestWithParam<PlaybackCase> {};

} // namespace

// DISABLED_ keeps this test out of normal runs. If it runs without the report variable, it also
// skips itself.
TEST(PreviewChild, DISABLED_Plays)
{
    const QString report = qEnvironmentVariable(kReportVariable);
    if (report.isEmpty())
        GTEST_SKIP() << "started by the playback tests in a tree of their own";
    FakeDialogs dialogs;
    FakeShutdown shutdown;
    RecordingStarter starter;
    // The real starter, wrapped to keep records, with fake dialogs and the program folder handed
    // down by the parent.
    MainWindow form(PlatformServices{dialogs, shutdown, starter, qEnvironmentVariable(kProgramFolderVariable)},
                std::make_shared<MencoderBackend>(qEnvironmentVariable(kEncoderVariable)));
    int ends = 0;
    QObject::connect(&form.previewRunner(), &LineRunner::ended, [&] { ++ends; });
    form.findChild<QLineEdit*>("Edit1")->setText(qEnvironmentVariable(kSourceVariable));
    form.findChild<QLineEdit*>("Edit2")->setText(QFileInfo(report).absolutePath() + "/target.mpg");
    // One second of preview, so the parent checks the played file against a length of 1.0.
    form.findChild<SpinEdit*>("SpinEdit1")->setValueChecked(1);
    QTest::mouseClick(form.findChild<QPushButton*>("Button7"), Qt::LeftButton);
    // Waits for exactly one ended signal from the preview runner before writing the report.
    ASSERT_TRUE(WaitUntil([&] { return ends == 1; }, 60000));

    QStringList lines;
    for (const QStringList& record : starter.records)
        lines << record.join('\t');
    for (const FakeDialogs::Shown& shown : dialogs.shown)
        lines << QStringList{"shown", shown.kind, shown.caption, shown.text, QString::number(int(shown.icon))}.join('\t');
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n').toUtf8());
}

TEST_P(PreviewPlayback, StartsThePlayer)
{
    const PlaybackCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    XdgTestTree tree(folder.path());
    // The child needs the real mencoder and gets its full path through the environment.
    const QString encoder = QStandardPaths::findExecutable("mencoder");
    ASSERT_FALSE(encoder.isEmpty());
    ClipSpec clip{.seconds = 3.0};
    const QString source = MakeClip(tree.root() + "/source.avi", clip);
    // The folder's name has a space and a trailing slash, and the expected start line appends
    // "mplayer" directly to it.
    const QString programFolder = tree.root() + "/program folder/";
    ASSERT_TRUE(QDir().mkpath(programFolder));

    const QString associatedRecord = tree.root() + "/played-associated.txt";
    const QString mplayerRecord = tree.root() + "/played-mplayer.txt";
    const QString associated = tree.root() + "/my players/play it";
    if (c.onRecord) {
        ASSERT_TRUE(XdgTestTree::writeScript(
            associated, PlayerScript(c.recordedStarts ? "/bin/sh" : "/nonexistent/sh", associatedRecord)));
        // The path is quoted because it has a space, and %U stands for the file to play.
        tree.addEntry(XdgTestTree::Place::User, "tamsel-test-player.desktop", '"' + associated + "\" %U",
                      {"video/mpeg"});
        tree.setDefault(XdgTestTree::Place::User, "video/mpeg", {"tamsel-test-player.desktop"});
    }
    if (c.mplayerInFolder) {
        ASSERT_TRUE(XdgTestTree::writeScript(programFolder + "mplayer", PlayerScript("/bin/sh", mplayerRecord)));
    }

    const QString report = tree.root() + "/report.txt";
    QString output;
    ASSERT_EQ(tree.runChild("PreviewChild.DISABLED_Plays",
                            {{kSourceVariable, source},
                             {kEncoderVariable, encoder},
                             {kProgramFolderVariable, programFolder},
                             {kReportVariable, report}},
                            &output),
              0)
        << output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(report)) << output.toStdString();
    const QStringList reported = LinesOf(report);
    // Only the part up to "preview-" is known here, because the child's process id follows it.
    const QString previewFile = QDir(tree.cacheFolder())
                                    .filePath(QStringLiteral("%1/preview-").arg(QCoreApplication::applicationName()));

    QStringList expectedReport;
    const QString played = QString::fromLatin1(c.played);
    if (c.onRecord)
        expectedReport << "start\t" + associated + "\t\t" + (c.recordedStarts ? "1" : "0") + "\t";
    else if (c.mplayerInFolder)
        expectedReport << "start\t" + programFolder + "mplayer\t" + programFolder + "\t1\t";
    if (c.cannotPreview)
        expectedReport << "shown\tmessage\t\tCan not preview. \t" + QString::number(int(Dialogs::Icon::None));
    ASSERT_EQ(reported.size(), expectedReport.size()) << reported.join('\n').toStdString();
    for (int i = 0; i < reported.size(); ++i) {
        if (expectedReport[i].startsWith("start")) {
            // The preview file's name holds the child's process id: checked by its folder and form.
            EXPECT_TRUE(reported[i].startsWith(expectedReport[i] + previewFile)) << reported[i].toStdString();
            EXPECT_TRUE(reported[i].endsWith(".mpg")) << reported[i].toStdString();
        } else {
            EXPECT_EQ(reported[i], expectedReport[i]);
        }
    }

    if (played.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(associatedRecord));
        EXPECT_FALSE(QFileInfo::exists(mplayerRecord));
        return;
    }
    const QString record = played == "associated" ? associatedRecord : mplayerRecord;
    // The player is started detached, so its record may appear after the child has already ended.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(record); }, 20000)) << "the player did not run";
    const QStringList seen = LinesOf(record);
    ASSERT_EQ(seen.size(), 3) << seen.join('\n').toStdString();
    const QString playedFile = seen[2];
    // The second line is the argument count. A count of 1 shows the path, spaces and all, arrived
    // as one argument.
    EXPECT_EQ(seen[1], "1") << "the preview file is one argument";
    EXPECT_TRUE(playedFile.startsWith(previewFile)) << playedFile.toStdString();
    EXPECT_NEAR(DurationOf(playedFile), 1.0, 0.5);
    if (played == "mplayer") {
        EXPECT_EQ(QDir(seen[0]), QDir(programFolder)) << "mplayer runs in the program's folder";
    }
    // Only the chosen player ran.
    EXPECT_FALSE(QFileInfo::exists(played == "associated" ? mplayerRecord : associatedRecord));
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Players, PreviewPlayback, ::testing::ValuesIn(kPlaybackCases),
                         [](const ::testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.name); });
