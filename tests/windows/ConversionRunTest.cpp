/*
 * Drives the main window's conversion path end to end: a generated shell script runs in place of
 * the encoder, the window is worked through its widgets by object name, and results are read from
 * the memo, the progress gauge, the recorded dialogs and the shutdown counter. Each test builds
 * its window through makeWindow, which must come before any widget helper because all of them go
 * through h. The checks cover the questions asked before a start, how encoder lines and exit codes
 * are shown, when a shutdown is requested, and how a running conversion is refused, stopped or
 * ended with the window.
 */
#include "platform/LineRunner.h"
#include "MainWindowHarness.h"
#include "ModalCloser.h"
#include "TestClips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A stand-in encoder: prints mencoder-like status lines ended by CR, writes the file named
// after "-o" when asked to, and ends with the given code.
QString writeFakeEncoder(const QString& folder, int exitCode, bool writesOutput, double secondsPerLine = 0.05)
{
    // The script always has the same path, so a test that calls makeWindow in a loop overwrites it
    // and runs the latest version.
    const QString path = folder + "/fake-encoder";
    QFile script(path);
    // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Built by joining, not by QString::arg: the script's own "%3d" would be taken for a placeholder.
    const QString body = QStringLiteral("#!/bin/sh\n"
                                        "out=''; previous=''\n"
                                        "for a in \"$@\"; do [ \"$previous\" = '-o' ] && out=\"$a\"; previous=\"$a\"; done\n"
                                        "for p in 5 42 96; do printf 'Pos: 1.0s 25f (%3d%%) 25fps\\r' $p; sleep ")
                         + QString::number(secondsPerLine) + "; done\nprintf 'done\\n'\n"
                         + (writesOutput ? "echo data > \"$out\"\n" : "") + "exit " + QString::number(exitCode) + "\n";
    // For example, exitCode 3, writesOutput true and 0.05 s give a script that prints three
    // CR-ended lines for 5, 42 and 96 percent with 0.05 s sleeps between them, then "done", writes
    // "data" to the file after -o, and exits with 3.
    script.write(body.toUtf8());
    script.close();
    // Without the owner's execute bit the backend could not run the path, and every test would
    // look like the missing-encoder case.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// work holds the target and the script; the source.avi named in Edit1 is never created, and the
// script never reads its input.
struct ConversionRun : ::testing::Test {
    QTemporaryDir work;
    // Held by pointer so that a loop can replace the window; assigning a new one destroys the one
    // before.
    std::unique_ptr<MainWindowHarness> h;
    // Every window built in a test appends to this one list; only a test with a single window
    // reads it.
    QList<int> gaugeValues;

    void makeWindow(const QString& encoderProgram)
    {
        h = std::make_unique<MainWindowHarness>(std::make_shared<MencoderBackend>(encoderProgram));
        // Connected before any start so that every value is recorded, including the reset to 0
        // when the run ends.
        QObject::connect(gauge(), &QProgressBar::valueChanged, [this](int value) { gaugeValues << value; });
        edit("Edit1")->setText(work.path() + "/source.avi");
        edit("Edit2")->setText(work.path() + "/target.mpg");
    }

    QLineEdit* edit(const char* name) { return h->find<QLineEdit>(name); }
    QProgressBar* gauge() { return h->find<QProgressBar>("Gauge1"); }
    QPushButton* breakButton() { return h->find<QPushButton>("Button4"); }
    QString memoText() { return h->find<QPlainTextEdit>("Memo1")->toPlainText(); }
    QStringList memoLines() { return memoText().split('\n'); }
    void clickStart() { QTest::mouseClick(h->find<QPushButton>("Button3"), Qt::LeftButton); }
    bool waitForFinish(int timeoutMs = 20000)
    {
        // Polls the memo for the finish line; returns false on timeout, which callers turn into an
        // ASSERT failure.
        return WaitUntil([this] { return memoText().contains("Finish with exitcode: "); }, timeoutMs);
    }
};

} // namespace

// The cases put the edges side by side: with quality index 1, 3499 asks and 3500 does not; with
// index 0, 3999 asks and 4000 does not, so each limit is "less than".
TEST_F(ConversionRun, BitrateWarningsAskBeforeAnythingStarts)
{
    struct Case {
        QString bitrate;
        int quality;
        QString expectedBox; // empty: no box
    };
    const QString lowForFast = "VBitrate less than 3500 not recommend\r\nContinue?";
    const QString lowForHigh = "Bitrate less than 4000 and high quality? \r\nSorry but this is big bullshit\r\nContinue?";
    const QList<Case> cases = {
        {"3499", 1, lowForFast}, {"3500", 1, ""}, {"3999", 0, lowForHigh},
        {"4000", 0, ""},         {"3000", 0, lowForHigh}, {"8000", 1, ""},
    };
    for (const Case& c : cases) {
        // A missing program means that a start which gets past the questions fails at once with an
        // error instead of converting.
        makeWindow(work.path() + "/missing-encoder");
        h->find<QComboBox>("vbitrate")->setEditText(c.bitrate);
        h->find<QComboBox>("highq")->setCurrentIndex(c.quality);
        // The first question is answered No; when no question comes, the answer goes unused.
        h->dialogs.answers = {false};
        clickStart();
        const std::string context = c.bitrate.toStdString() + " quality " + std::to_string(c.quality);
        if (c.expectedBox.isEmpty()) {
            // No question: the start went on, and the missing encoder says so.
            EXPECT_TRUE(WaitUntil([this] { return !h->dialogs.shown.isEmpty(); }, 5000)) << context;
            EXPECT_EQ(h->dialogs.texts(), QStringList{"A required Program doesn't exist."}) << context;
            continue;
        }
        ASSERT_EQ(h->dialogs.shown.size(), 1) << context;
        EXPECT_EQ(h->dialogs.shown.first().kind, "question") << context;
        EXPECT_EQ(h->dialogs.shown.first().caption, "Description") << context;
        EXPECT_EQ(h->dialogs.shown.first().text, c.expectedBox) << context;
        EXPECT_EQ(h->dialogs.shown.first().icon,
                  c.quality == 1 ? Dialogs::Icon::Information : Dialogs::Icon::Warning) << context;
        // After a No, nothing has started: no process, no Break button and no memo text.
        EXPECT_FALSE(h->form.conversionRunner().isRunning()) << context;
        EXPECT_TRUE(breakButton()->isHidden()) << context;
        EXPECT_TRUE(memoText().isEmpty()) << context;
    }
}

TEST_F(ConversionRun, WarningAnsweredYesStartsTheEncoder)
{
    // With 3000 and the window's starting quality, the low-bitrate question is asked and answered
    // Yes.
    makeWindow(writeFakeEncoder(work.path(), 0, true));
    h->find<QComboBox>("vbitrate")->setEditText("3000");
    h->dialogs.answers = {true};
    // ModalCloser closes and counts modal windows that open, so none can block the wait below.
    ModalCloser closer;
    clickStart();
    // The Break button is visible for as long as the encoder runs.
    EXPECT_TRUE(breakButton()->isVisibleTo(&h->form));
    ASSERT_TRUE(waitForFinish());
    EXPECT_EQ(memoLines().last(), "Finish with exitcode: 0");
}

TEST_F(ConversionRun, TextsThatAreNotWholeNumbersStopTheClick)
{
    makeWindow(writeFakeEncoder(work.path(), 0, true));
    h->find<QComboBox>("vbitrate")->setEditText("fast");
    clickStart();
    // The error quotes the text as typed.
    EXPECT_EQ(h->dialogs.errors(), QStringList{"'fast' is not a valid integer value"});

    h->find<QComboBox>("vbitrate")->setEditText("5000");
    // With CheckBox2 checked, ComboBox3's text is read too and must be a whole number as well;
    // last() skips the "fast" error still in the list.
    h->find<QCheckBox>("CheckBox2")->setChecked(true);
    h->find<QComboBox>("ComboBox3")->setEditText("192k");
    clickStart();
    EXPECT_EQ(h->dialogs.errors().last(), "'192k' is not a valid integer value");
    EXPECT_FALSE(h->form.conversionRunner().isRunning());
    EXPECT_TRUE(breakButton()->isHidden());
}

TEST_F(ConversionRun, LinesGoToTheMemoAndPercentagesToTheGauge)
{
    makeWindow(writeFakeEncoder(work.path(), 0, true));
    ModalCloser closer;
    clickStart();
    ASSERT_TRUE(waitForFinish());
    // Three percentages from the CR-ended lines, then 0 when the run ends.
    EXPECT_EQ(gaugeValues, (QList<int>{5, 42, 96, 0}));
    const QStringList lines = memoLines();
    // The line is kept as printed, with the space that %3d pads 42 with.
    EXPECT_TRUE(lines.contains("Pos: 1.0s 25f ( 42%) 25fps"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"done", "Finish with exitcode: 0"}));
    EXPECT_TRUE(breakButton()->isHidden());
    EXPECT_EQ(gauge()->value(), 0);
}

TEST_F(ConversionRun, GaugeClampsAndIgnoresWhatIsNoPercentage)
{
    // The stand-in shows 5% at once and then waits, so the lines below are read during its run.
    makeWindow(writeFakeEncoder(work.path(), 0, true, 5));
    clickStart();
    ASSERT_TRUE(WaitUntil([this] { return gauge()->value() == 5; }, 5000));
    // Trace: "(250%)" is clamped to 100; the next four leave the gauge where it was, at 100; only
    // "(7%)" moves it again, to 7. Every line still reaches the memo.
    const QList<QPair<QString, int>> cases = {{"( 42%)", 42}, {"(250%)", 100}, {"(12.5%)", 100}, {"(abc%)", 100},
                                              {"(%)", 100},   {"%) (7%)", 100}, {"(7%)", 7}};
    for (const auto& [line, gaugeAfter] : cases) {
        // A beginning of a line is read like a whole one.
        h->form.onConversionLine(line, LineSplitter::Kind::BeginningOfLine);
        EXPECT_EQ(gauge()->value(), gaugeAfter) << line.toStdString();
        EXPECT_EQ(memoLines().last(), line);
    }
    // Ends the sleeping script so that it does not outlive the test.
    h->form.conversionRunner().stop();
}

TEST_F(ConversionRun, CompletionWritesTheExitCodeUnsigned)
{
    makeWindow(writeFakeEncoder(work.path(), 3, true));
    clickStart();
    ASSERT_TRUE(waitForFinish());
    EXPECT_EQ(memoLines().last(), "Finish with exitcode: 3");

    // Values above the signed 32-bit range are printed as the unsigned numbers they are, not as
    // negatives.
    h->form.onConversionEnded(2147483648u);
    EXPECT_EQ(memoLines().last(), "Finish with exitcode: 2147483648");
    h->form.onConversionEnded(4294967295u);
    EXPECT_EQ(memoLines().last(), "Finish with exitcode: 4294967295");
    // No shutdown: CheckBox1 was never checked.
    EXPECT_EQ(h->shutdown.requests, 0);
}

TEST_F(ConversionRun, ShutdownOnlyAfterAConversionThatEndedWell)
{
    struct Case {
        const char* name;
        int exitCode;
        bool writesOutput;
        QStringList memoEnd; // empty: shut down
    };
    const QString noShutdown = "The computer is not shut down: the conversion failed.";
    const QList<Case> cases = {
        {"ended well", 0, true, {}},
        {"exit code 1", 1, true, {"done", "Finish with exitcode: 1", noShutdown}},
        {"no output", 0, false,
         {"Finish with exitcode: 0", "The encoder wrote no output file: " + work.path() + "/target.mpg", noShutdown}},
    };
    for (const Case& c : cases) {
        // Removed first so that the no-output case really has no file, and no overwrite question
        // is asked.
        QFile::remove(work.path() + "/target.mpg");
        makeWindow(writeFakeEncoder(work.path(), c.exitCode, c.writesOutput));
        // Shown so that isVisible can tell whether a shutdown hid the window.
        h->form.show();
        h->find<QCheckBox>("CheckBox1")->setChecked(true);
        ModalCloser closer;
        clickStart();
        const auto ended = [this] { return h->shutdown.requests > 0 || memoText().contains("Finish with"); };
        ASSERT_TRUE(WaitUntil(ended, 10000)) << c.name;
        // Gives steps that come after the finish line time to happen before the checks.
        QTest::qWait(100);
        if (c.memoEnd.isEmpty()) {
            EXPECT_EQ(h->shutdown.requests, 1) << c.name;
            EXPECT_FALSE(memoText().contains("Finish with exitcode")) << c.name;
            // On a shutdown the finish line is not written and the window is hidden.
            EXPECT_FALSE(h->form.isVisible()) << c.name;
        } else {
            EXPECT_EQ(h->shutdown.requests, 0) << c.name;
            EXPECT_EQ(memoLines().mid(memoLines().size() - c.memoEnd.size()), c.memoEnd) << c.name;
            EXPECT_TRUE(h->form.isVisible()) << c.name;
        }
        // None of the three outcomes opens a modal window.
        EXPECT_EQ(closer.closed(), 0) << c.name << ": no hand-off";
    }
}

TEST_F(ConversionRun, TargetThatIsTheSourceIsRefusedHoweverItIsSpelt)
{
    const QString source = work.path() + "/src.mp4";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's video");
    }
    ASSERT_TRUE(QDir(work.path()).mkdir("sub"));
    // A symbolic link from QFile::link; ::link below makes a hard link, for which QFile has no
    // call.
    ASSERT_TRUE(QFile::link(source, work.path() + "/symlink.mpg"));
    const QString hardLink = work.path() + "/hardlink.mpg";
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QStringList spellings = {source,
                                   work.path() + "//src.mp4",
                                   work.path() + "/./src.mp4",
                                   work.path() + "/sub/../src.mp4",
                                   work.path() + "/symlink.mpg",
                                   hardLink};
    for (const QString& target : spellings) {
        makeWindow(writeFakeEncoder(work.path(), 0, true));
        edit("Edit1")->setText(source);
        edit("Edit2")->setText(target);
        clickStart();
        ASSERT_EQ(h->dialogs.shown.size(), 1) << target.toStdString();
        EXPECT_EQ(h->dialogs.shown[0].kind, "message");
        EXPECT_EQ(h->dialogs.shown[0].caption, "Description");
        // The refusal quotes the target exactly as it was typed, whichever spelling it is.
        EXPECT_EQ(h->dialogs.shown[0].text, "The target is the source file itself:\r\n" + target
                                                + "\r\nChoose another target.");
        EXPECT_FALSE(h->form.conversionRunner().isRunning()) << target.toStdString();
        EXPECT_TRUE(breakButton()->isHidden());
        EXPECT_TRUE(memoText().isEmpty());
    }
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The source still holds its first bytes: no spelling let the encoder write over it.
    EXPECT_EQ(file.readAll(), "the user's video");
}

TEST_F(ConversionRun, ExistingTargetIsOverwrittenOnlyAfterYes)
{
    const QString target = work.path() + "/target.mpg";
    const auto writeTarget = [&] {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier conversion");
    };
    const auto targetContents = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    writeTarget();
    makeWindow(writeFakeEncoder(work.path(), 0, true));
    ModalCloser closer;

    h->dialogs.answers = {false};
    clickStart();
    ASSERT_EQ(h->dialogs.shown.size(), 1);
    EXPECT_EQ(h->dialogs.shown[0].kind, "question");
    EXPECT_EQ(h->dialogs.shown[0].caption, "Description");
    EXPECT_EQ(h->dialogs.shown[0].text, "The target file already exists:\r\n" + target + "\r\nOverwrite it?");
    EXPECT_FALSE(h->form.conversionRunner().isRunning());
    EXPECT_TRUE(breakButton()->isHidden());
    EXPECT_TRUE(memoText().isEmpty());
    // Gives a wrongly started encoder time to write before the contents are read.
    QTest::qWait(200);
    EXPECT_EQ(targetContents(), "an earlier conversion");

    h->dialogs.answers = {true};
    clickStart();
    // The second click asks the same question again; Yes lets the run replace the file.
    EXPECT_EQ(h->dialogs.shown.size(), 2);
    ASSERT_TRUE(waitForFinish());
    EXPECT_EQ(targetContents(), "data\n");
}

TEST_F(ConversionRun, EscapeOnTheOverwriteQuestionStartsNothing)
{
    const QString target = work.path() + "/target.mpg";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier conversion");
    }
    // Real message boxes, because Escape on a real QMessageBox is what is tested; the other
    // services are fakes.
    QtDialogs realBoxes;
    FakeShutdown shutdown;
    FakeStarter starter;
    MainWindow form(PlatformServices{realBoxes, shutdown, starter, work.path() + "/"},
                std::make_shared<MencoderBackend>(writeFakeEncoder(work.path(), 0, true)));
    form.findChild<QLineEdit*>("Edit1")->setText(work.path() + "/source.avi");
    form.findChild<QLineEdit*>("Edit2")->setText(target);
    form.show();

    QString asked, caption;
    QTimer escape;
    // mouseClick returns only when the modal box has closed, so the box is found and answered from
    // this timer, which fires inside the box's event loop.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    escape.start(50);
    QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    escape.stop();

    // Escape counts as No: nothing is started and the earlier file is kept.
    EXPECT_EQ(asked, "The target file already exists:\r\n" + target + "\r\nOverwrite it?");
    EXPECT_EQ(caption, "Description");
    EXPECT_FALSE(form.conversionRunner().isRunning());
    EXPECT_TRUE(form.findChild<QPushButton*>("Button4")->isHidden());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "an earlier conversion");
}

TEST_F(ConversionRun, NameProposedByAPickIsNotAskedAbout)
{
    ClipSpec clip{.seconds = 1};
    const QString source = MakeClip(work.path() + "/clip.avi", clip);
    {
        QFile earlier(work.path() + "/clip.mpg");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier conversion");
    }
    makeWindow(writeFakeEncoder(work.path(), 0, true));
    h->dialogs.filesToOpen = {source};
    QTest::mouseClick(h->find<QPushButton>("Button1"), Qt::LeftButton);
    // The name proposed by the pick is not the existing clip.mpg, so there is no file to ask
    // about.
    ASSERT_NE(edit("Edit2")->text(), work.path() + "/clip.mpg");
    ModalCloser closer;
    clickStart();
    EXPECT_TRUE(h->dialogs.shown.isEmpty()) << h->dialogs.texts().join('\n').toStdString();
    ASSERT_TRUE(waitForFinish());
}

TEST_F(ConversionRun, DoubleClickOnTheMemoWhileConvertingOpensNoDialog)
{
    makeWindow(writeFakeEncoder(work.path(), 0, true, 5));
    h->form.show();
    ModalCloser closer;
    clickStart();
    ASSERT_TRUE(WaitUntil([this] { return gauge()->value() == 5; }, 5000));
    // While the encoder runs, a double-click writes a note to the memo instead of opening the
    // authoring dialog.
    QTest::mouseDClick(h->find<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
    QTest::qWait(150);
    EXPECT_EQ(closer.closed(), 0);
    EXPECT_EQ(memoLines().last(),
              "The conversion is still running; the DVD authoring can be opened when it has ended.");
    EXPECT_TRUE(breakButton()->isVisible());

    h->form.conversionRunner().stop();
    QTest::mouseDClick(h->find<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
    // Once stopped, the same double-click opens one modal window, which the closer closes.
    EXPECT_EQ(closer.closed(), 1) << "with no conversion running the dialog opens";
}

TEST_F(ConversionRun, ExitCodeZeroWithoutAnOutputFileIsAFailure)
{
    makeWindow(writeFakeEncoder(work.path(), 0, false));
    ModalCloser closer;
    clickStart();
    ASSERT_TRUE(waitForFinish());
    QTest::qWait(200);
    // Exit code 0 alone is not enough: the missing target file is reported and nothing more opens.
    EXPECT_EQ(memoLines().last(), "The encoder wrote no output file: " + work.path() + "/target.mpg");
    EXPECT_EQ(closer.closed(), 0);
}

TEST_F(ConversionRun, SecondStartWhileRunningIsRefused)
{
    // Half a second per line keeps the run going while the second click comes.
    makeWindow(writeFakeEncoder(work.path(), 0, true, 0.5));
    ModalCloser closer;
    clickStart();
    // The first click starts the encoder before it returns.
    ASSERT_TRUE(h->form.conversionRunner().isRunning());
    clickStart();
    ASSERT_EQ(h->dialogs.shown.size(), 1);
    EXPECT_EQ(h->dialogs.shown.first().text, "A conversion is already running.");
    EXPECT_TRUE(h->form.conversionRunner().isRunning());
    ASSERT_TRUE(waitForFinish());
    // The refused click starts no second run, so only one finish line is written.
    EXPECT_EQ(memoText().count("Finish with exitcode: "), 1);
    EXPECT_EQ(memoLines().last(), "Finish with exitcode: 0");
}

TEST_F(ConversionRun, EncoderThatCannotStartIsNoSuccess)
{
    makeWindow(work.path() + "/missing-encoder");
    clickStart();
    ASSERT_TRUE(waitForFinish());
    EXPECT_EQ(h->dialogs.errors(), QStringList{"A required Program doesn't exist."});
    // Whatever code is written for a program that never ran, it is not 0.
    EXPECT_FALSE(memoLines().last().endsWith(": 0"));
    EXPECT_TRUE(breakButton()->isHidden());
}

TEST_F(ConversionRun, ClosingTheWindowEndsTheEncoder)
{
    makeWindow(writeFakeEncoder(work.path(), 0, true, 5));
    h->form.show();
    clickStart();
    ASSERT_TRUE(h->form.conversionRunner().isRunning());
    // Closing the window stops the encoder at once, and no finish line follows even after a wait.
    h->form.close();
    EXPECT_FALSE(h->form.conversionRunner().isRunning());
    QTest::qWait(100);
    EXPECT_FALSE(memoText().contains("Finish with exitcode"));
}
