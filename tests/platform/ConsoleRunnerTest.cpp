/*
 * Checks ConsoleRunner, which runs a command and reports its output as text pieces, each flagged
 * by whether it begins a new line, then one ended signal with the exit code. Recorder keeps every
 * signal in arrival order. runToEnd starts the runner and waits up to a minute for the first end.
 * Errors at start arrive as a thrown AppError rather than as a signal. stdin and stdout can be
 * redirected to files, leaving only stderr as text.
 */
#include "platform/AppError.h"
#include "platform/ConsoleRunner.h"

#include "ProcessTable.h"
#include "TestClips.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A textRead gives text and startsOnNewLine with end false. An ended gives empty text, end true
// and the code.
struct Event {
    QString text; // empty for the end
    bool startsOnNewLine = false;
    bool end = false;
    quint32 exitCode = 0;
};

// Records what a runner reports, in order.
struct Recorder {
    // The lambdas capture this, so a Recorder must not be copied or moved while its runner can
    // still emit.
    explicit Recorder(ConsoleRunner& runner)
    {
        QObject::connect(&runner, &ConsoleRunner::textRead, [this](const QString& text, bool startsOnNewLine) {
            events.append({text, startsOnNewLine, false, 0});
        });
        QObject::connect(&runner, &ConsoleRunner::ended,
                         [this](quint32 code) { events.append({QString(), false, true, code}); });
    }
    int ends() const
    {
        return int(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.end; }));
    }
    QStringList texts() const
    {
        QStringList all;
        for (const Event& e : events)
            if (!e.end)
                all << e.text;
        return all;
    }
    QList<Event> events;
};

// A failing ASSERT here only returns from this helper. The calling test then carries on, and its
// own checks fail.
void runToEnd(ConsoleRunner& runner, Recorder& recorder)
{
    runner.start();
    ASSERT_TRUE(WaitUntil([&] { return recorder.ends() > 0; }, 60000));
}

} // namespace

// The script leaves "two" without a newline and exits with 3. The last three events are therefore
// "two" (as read), "two" again (not on a new line) and the end with code 3.
TEST(ConsoleRunner, ReportsLinesThenTheEndWithTheExitCode)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    runner.setCommand("/bin/sh", {"-c", "printf 'one\\ntwo'; exit 3"});
    runToEnd(runner, recorder);

    ASSERT_EQ(recorder.ends(), 1);
    EXPECT_TRUE(recorder.events.last().end);
    EXPECT_EQ(recorder.events.last().exitCode, 3u);
    EXPECT_TRUE(recorder.events.first().startsOnNewLine);
    EXPECT_TRUE(recorder.texts().contains("one"));
    // The unfinished last line is reported once more when the output ends.
    const QList<Event> beforeEnd = recorder.events.mid(recorder.events.size() - 3, 2);
    EXPECT_EQ(beforeEnd[0].text, "two");
    EXPECT_EQ(beforeEnd[1].text, "two");
    EXPECT_FALSE(beforeEnd[1].startsOnNewLine);
    EXPECT_FALSE(runner.isRunning());
}

TEST(ConsoleRunner, ExitCodesAreUnsigned)
{
    const QList<QPair<QString, quint32>> cases = {
        {"exit 0", 0u},
        {"exit 255", 255u},
        {"kill -9 $$", 128u + 9u}, // ended by a signal: what a shell reports
    };
    for (const auto& [script, expected] : cases) {
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand("/bin/sh", {"-c", script});
        runToEnd(runner, recorder);
        EXPECT_EQ(recorder.events.last().exitCode, expected) << script.toStdString();
    }
}

TEST(ConsoleRunner, JoinsErrorOutputAndPassesTheEnvironment)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    // The system environment is kept and one variable is added, so sh still finds its PATH.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VIDEO_FORMAT", "NTSC");
    runner.setEnvironment(environment);
    runner.setCommand("/bin/sh", {"-c", "echo \"format $VIDEO_FORMAT\"; echo oops >&2"});
    runToEnd(runner, recorder);
    EXPECT_TRUE(recorder.texts().contains("format NTSC"));
    EXPECT_TRUE(recorder.texts().contains("oops"));
}

// 3000 bytes with no newline need at least three reads of 1024 bytes. Each report is the whole
// line so far, for example 1024, 2048, 3000, and then 3000 again at the end.
TEST(ConsoleRunner, ReadsInBlocksOfAtMost1024Bytes)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    // One long line written at once: it can only arrive piece by piece.
    runner.setCommand("/bin/sh", {"-c", "head -c 3000 /dev/zero | tr '\\0' x"});
    runToEnd(runner, recorder);
    const QStringList texts = recorder.texts();
    ASSERT_GE(texts.size(), 3);
    EXPECT_LE(texts.first().size(), 1024);
    EXPECT_EQ(texts.last(), QString(3000, QLatin1Char('x')));
    for (qsizetype i = 1; i < texts.size(); ++i)
        EXPECT_GE(texts[i].size(), texts[i - 1].size()) << "the line only grows";
}

TEST(ConsoleRunner, RefusesASecondStartWhileRunning)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    runner.setCommand("/bin/sh", {"-c", "sleep 30"});
    // The child sleeps, so it is surely still running when the second start throws.
    runner.start();
    ASSERT_TRUE(runner.isRunning());
    try {
        runner.start();
        FAIL() << "a second start went through";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Cannot perform this operation when process is running");
    }
    // After stop and a pass of the event loop, no end has been recorded: stopping reports nothing.
    runner.stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(recorder.ends(), 0);
}

TEST(ConsoleRunner, AProgramThatCannotStartIsAnErrorNamingIt)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    QTemporaryDir dir;
    // The path is inside an empty temporary folder, so it cannot exist. start must throw
    // synchronously, naming that path.
    const QString missing = dir.filePath("no-such-dvdauthor");
    runner.setCommand(missing, {"-x", "convert.xml"});
    try {
        runner.start();
        FAIL() << "a missing program started";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(missing)) << error.what();
    }
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.events.isEmpty());

    // The runner stays usable.
    runner.setCommand("/bin/sh", {"-c", "echo again"});
    runToEnd(runner, recorder);
    EXPECT_EQ(recorder.texts().first(), "again");
}

TEST(ConsoleRunner, StoppingEndsTheChildAndWhatItStartedAndReportsNothing)
{
    // The shell writes the background sleep's pid to a file, so the grandchild can be checked
    // after the runner is gone.
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("grandchild.pid");
    qint64 child = 0;
    {
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand("/bin/sh", {"-c", QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(pidFile)});
        runner.start();
        child = runner.processId();
        ASSERT_GT(child, 0);
        // The pid is written only after sleep has started in the background, so this waits for a
        // non-empty file first.
        ASSERT_TRUE(WaitUntil([&] { return QFile(pidFile).size() > 0; }, 10000));
    } // the runner goes with its child
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 grandchild = file.readAll().trimmed().toLongLong();
    ASSERT_GT(grandchild, 0);
    // Checked without waiting: destroying the runner must already have ended the child.
    EXPECT_TRUE(ProcessEnded(child));
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(grandchild); }, 10000));
}

TEST(ConsoleRunner, RunsAgainAfterAnEndWithAFreshLine)
{
    ConsoleRunner runner;
    Recorder recorder(runner);
    // The first run ends in the middle of a line. The next run must still begin with a report that
    // starts on a new line.
    runner.setCommand("/bin/sh", {"-c", "printf unfinished"});
    runToEnd(runner, recorder);
    recorder.events.clear();
    runner.setCommand("/bin/sh", {"-c", "echo second"});
    runToEnd(runner, recorder);
    ASSERT_FALSE(recorder.events.isEmpty());
    EXPECT_EQ(recorder.events.first().text, "second");
    EXPECT_TRUE(recorder.events.first().startsOnNewLine);
}

TEST(ConsoleRunner, AFilterReadsAndWritesFilesAndItsErrorsAreTheText)
{
    QTemporaryDir folder;
    const QString input = folder.filePath("in.txt");
    const QString output = folder.filePath("out.txt");
    QFile in(input);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("button layers\n");
    in.close();

    ConsoleRunner runner;
    Recorder recorder(runner);
    runner.setStandardInputFile(input);
    runner.setStandardOutputFile(output);
    // With both files set, the uppercased input goes to out.txt, and only the stderr line becomes
    // text.
    runner.setCommand("/bin/sh", {"-c", "tr a-z A-Z; echo 'muxed' >&2; exit 2"});
    runToEnd(runner, recorder);
    EXPECT_EQ(recorder.events.last().exitCode, 2u);
    EXPECT_EQ(recorder.texts().first(), "muxed");
    EXPECT_FALSE(recorder.texts().contains("BUTTON LAYERS"));
    QFile out(output);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("BUTTON LAYERS\n"));

    // Without files the output is joined again, and the input has ended: "cat" ends at once.
    ConsoleRunner plain;
    Recorder plainRecorder(plain);
    plain.setCommand("/bin/sh", {"-c", "cat; echo out; echo err >&2"});
    runToEnd(plain, plainRecorder);
    EXPECT_TRUE(plainRecorder.texts().contains("out"));
    EXPECT_TRUE(plainRecorder.texts().contains("err"));
}
