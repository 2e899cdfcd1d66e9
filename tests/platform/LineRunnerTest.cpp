/*
 * Checks LineRunner, which runs a command and reports its joined stdout and stderr through
 * lineRead, as beginnings (B) or entire lines (E), then ended with a code and a not-started
 * reason. RunnerProbe records lines with their E:/B: prefix, plus each end's code and reason. run
 * starts "sh -c script". LineRunner::NotStarted and LineRunner::StillActive are special end codes,
 * used for a program that could not start and for a child replaced by a new start.
 */
#include "platform/LineRunner.h"

#include "TestClips.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Runs a small shell script as the child and records what the runner reports.
struct RunnerProbe {
    LineRunner runner;
    QStringList lines;
    QList<quint32> ends;
    QStringList notStartedReasons;

    RunnerProbe()
    {
        QObject::connect(&runner, &LineRunner::lineRead, [this](const QString& line, LineSplitter::Kind kind) {
            lines << (kind == LineSplitter::Kind::EntireLine ? QStringLiteral("E:") : QStringLiteral("B:")) + line;
        });
        QObject::connect(&runner, &LineRunner::ended, [this](quint32 code, const QString& notStarted) {
            ends << code;
            notStartedReasons << notStarted;
        });
    }

    void run(const QString& script)
    {
        runner.setCommand(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        runner.start();
    }

    bool waitForEnds(int count, int timeoutMs = 10000)
    {
        return WaitUntil([&] { return ends.size() >= count; }, timeoutMs);
    }
};

// Signal 0 sends nothing and only tests whether the pid still exists.
bool processAlive(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

TEST(LineRunner, ReportsLinesInOrderThenTheEnd)
{
    RunnerProbe probe;
    // stdout and stderr share one stream; CR and LF arrive in different writes.
    probe.run("printf 'first\\r'; sleep 0.2; printf '\\nsecond\\n' >&2; printf 'par'; sleep 0.2; printf 'tial'");
    ASSERT_TRUE(probe.waitForEnds(1));
    EXPECT_EQ(probe.lines, (QStringList{"E:first", "E:second", "B:par", "B:partial", "E:partial"}));
    EXPECT_EQ(probe.ends, QList<quint32>{0});
    EXPECT_FALSE(probe.runner.isRunning());
}

TEST(LineRunner, ReportsTheExitCode)
{
    RunnerProbe probe;
    probe.run("exit 3");
    ASSERT_TRUE(probe.waitForEnds(1));
    EXPECT_EQ(probe.ends, QList<quint32>{3});
}

TEST(LineRunner, ChildEndedBySignalReportsWhatAShellWould)
{
    RunnerProbe probe;
    probe.run("kill -TERM $$; sleep 5");
    ASSERT_TRUE(probe.waitForEnds(1));
    // The shell kills itself, so the code is 128 plus the signal number: 143 where SIGTERM is 15.
    EXPECT_EQ(probe.ends, QList<quint32>{128u + SIGTERM});
}

TEST(LineRunner, ProgramThatCannotStartEndsWithAFailureAndItsReason)
{
    RunnerProbe probe;
    probe.runner.setCommand(QStringLiteral("/nonexistent/encoder"), {});
    // start does not throw here. The failure arrives through ended, with the reason text.
    probe.runner.start();
    ASSERT_TRUE(probe.waitForEnds(1));
    EXPECT_EQ(probe.notStartedReasons, QStringList{"A required Program doesn't exist."});
    EXPECT_EQ(probe.ends, QList<quint32>{LineRunner::NotStarted});
}

TEST(LineRunner, StartingAgainEndsTheOldChildAndReportsStillActive)
{
    RunnerProbe probe;
    // exec turns the shell into sleep, so the printed $$ is the pid of the process that must be
    // ended.
    probe.run("echo $$; exec sleep 30");
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines.isEmpty(); }, 5000));
    // mid(2) drops the "E:" prefix before the pid is parsed.
    const qint64 oldPid = probe.lines.first().mid(2).toLongLong();
    probe.run("echo again");
    ASSERT_TRUE(probe.waitForEnds(2));
    // The replaced child ends with StillActive. Only then does the new run end with 0.
    EXPECT_EQ(probe.ends, (QList<quint32>{LineRunner::StillActive, 0}));
    EXPECT_FALSE(processAlive(oldPid));
    EXPECT_TRUE(probe.lines.contains("E:again"));
}

TEST(LineRunner, InterruptReachesTheWholeProcessGroup)
{
    RunnerProbe probe;
    // The child runs a pipeline in the foreground; Ctrl+C in a terminal reaches all of it.
    probe.run("sh -c 'echo $$; exec sleep 30' | cat");
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines.isEmpty(); }, 5000));
    const qint64 grandchild = probe.lines.first().mid(2).toLongLong();
    probe.runner.interrupt();
    ASSERT_TRUE(probe.waitForEnds(1, 2000));
    EXPECT_TRUE(WaitUntil([&] { return !processAlive(grandchild); }, 2000));
}

TEST(LineRunner, StopLeavesNoProcessBehindAndReportsNothing)
{
    RunnerProbe probe;
    probe.run("sleep 30 & echo $!; wait");
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines.isEmpty(); }, 5000));
    const qint64 grandchild = probe.lines.first().mid(2).toLongLong();
    probe.runner.stop();
    EXPECT_FALSE(probe.runner.isRunning());
    EXPECT_TRUE(WaitUntil([&] { return !processAlive(grandchild); }, 2000));
    QCoreApplication::processEvents();
    // No end is reported even after events are processed.
    EXPECT_TRUE(probe.ends.isEmpty());
}

TEST(LineRunner, AFilterReadsAndWritesFilesAndItsErrorsAreTheLines)
{
    QTemporaryDir folder;
    const QString input = folder.filePath("in.txt");
    const QString output = folder.filePath("out.txt");
    QFile in(input);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("menu page\n");
    in.close();
    // A longer stale output file checks that the output file is rewritten from the start, not just
    // overwritten in place.
    QFile stale(output);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left from an earlier run, longer than what comes\n");
    stale.close();

    RunnerProbe probe;
    probe.runner.setStandardInputFile(input);
    probe.runner.setStandardOutputFile(output);
    probe.run("echo 'reading' >&2; tr a-z A-Z; echo 'done' >&2");
    ASSERT_TRUE(probe.waitForEnds(1));
    EXPECT_EQ(probe.ends, QList<quint32>{0});
    EXPECT_EQ(probe.lines, (QStringList{"E:reading", "E:done"}));
    QFile out(output);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("MENU PAGE\n"));
}
