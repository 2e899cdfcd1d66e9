#include "ProcessTable.h"
#include "TestClips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000;

QString besideTheTests(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// A program the test starts, ended when the test leaves however it leaves.
class Program {
public:
    Program(const QString& path, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        process_.setProgram(path);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        // As from a terminal: the signals the tests send have their default action at the start.
        process_.setChildProcessModifier([] {
            for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
                ::signal(signalNumber, SIG_DFL);
        });
        process_.start(QIODevice::ReadOnly);
    }
    ~Program()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The first whole number that the program writes on a line of its own.
    std::optional<qint64> waitForNumber()
    {
        while (true) {
            while (process_.canReadLine()) {
                bool isNumber = false;
                const qint64 number = process_.readLine().trimmed().toLongLong(&isNumber);
                if (isNumber)
                    return number;
            }
            if (!process_.waitForReadyRead(kWaitMs))
                return std::nullopt;
        }
    }
    void send(int signalNumber) { ::kill(static_cast<pid_t>(process_.processId()), signalNumber); }
    bool waitForEnd() { return process_.waitForFinished(kWaitMs); }
    bool endedNormallyWith(int exitCode) const
    {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == exitCode;
    }
    qint64 id() const { return process_.processId(); }
    QString errorOutput() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QProcess process_;
};

// Kills what is left of a process group when the test leaves.
struct GroupCleanup {
    qint64 group = 0;
    ~GroupCleanup()
    {
        if (group > 1)
            ::kill(-static_cast<pid_t>(group), SIGKILL);
    }
};

// The driver runs the script through the named runner; the script first writes its own
// process id, which is also the id of its process group.
struct DriverRun {
    DriverRun(const QString& runner, const QString& script,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
        : driver(besideTheTests(QStringLiteral("tamsel_child_driver")),
                 {runner, QStringLiteral("sh"), QStringLiteral("-c"), script}, environment)
    {
        cleanup.group = driver.waitForNumber().value_or(0);
    }
    qint64 group() const { return cleanup.group; }
    // Waits until the script has started its own children.
    bool groupHas(int members) const
    {
        return WaitUntil([&] { return LivingMembersOfGroup(group()).size() >= members; }, kWaitMs);
    }
    bool groupGone() const
    {
        return WaitUntil([&] { return LivingMembersOfGroup(group()).isEmpty(); }, kWaitMs);
    }

    Program driver;
    GroupCleanup cleanup;
};

const QString kShellWithTwoChildren = QStringLiteral("echo $$; sleep 60 & sleep 60 & wait");

} // namespace

TEST(ProgramEnd, ATerminationSignalEndsTheChildrensGroupsAndThenTheProgram)
{
    struct Case {
        int signalNumber;
        QString runner;
        QString script;
    };
    const QList<Case> cases = {
        {SIGTERM, QStringLiteral("dos"), kShellWithTwoChildren},
        {SIGINT, QStringLiteral("create"), kShellWithTwoChildren},
        {SIGHUP, QStringLiteral("dos"), kShellWithTwoChildren},
        // A group that ignores SIGTERM is killed once its grace has run out.
        {SIGTERM, QStringLiteral("create"), QStringLiteral("trap '' TERM; ") + kShellWithTwoChildren},
    };
    for (const Case& c : cases) {
        const std::string label = QStringLiteral("signal %1, %2 runner, %3")
                                      .arg(c.signalNumber)
                                      .arg(c.runner, c.script)
                                      .toStdString();
        DriverRun run(c.runner, c.script);
        ASSERT_GT(run.group(), 1) << label;
        ASSERT_TRUE(run.groupHas(3)) << label;

        run.driver.send(c.signalNumber);
        ASSERT_TRUE(run.driver.waitForEnd()) << label;
        EXPECT_TRUE(run.driver.endedNormallyWith(128 + c.signalNumber)) << label;
        EXPECT_TRUE(run.groupGone()) << label;
    }
}

TEST(ProgramEnd, AnEncoderWritingItsOutputStopsWithTheProgram)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("endless.mpg"));
    // A source without end, read at its own pace: the encoder writes until it is stopped.
    DriverRun run(QStringLiteral("dos"),
                  QStringLiteral("echo $$; exec ffmpeg -nostdin -v error -re -f lavfi -i testsrc2=size=160x120:rate=25 "
                                 "-c:v mpeg2video -f dvd -y '%1'")
                      .arg(output));
    ASSERT_GT(run.group(), 1);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(output).size() > 0; }, kWaitMs));

    run.driver.send(SIGTERM);
    ASSERT_TRUE(run.driver.waitForEnd());
    EXPECT_TRUE(run.driver.endedNormallyWith(128 + SIGTERM));
    EXPECT_TRUE(run.groupGone());
}

TEST(ProgramEnd, AChildDiesWithAProgramKilledOutright)
{
    for (const char* runner : {"dos", "create"}) {
        DriverRun run(runner, QStringLiteral("echo $$; exec sleep 60"));
        ASSERT_GT(run.group(), 1) << runner;

        run.driver.send(SIGKILL);
        ASSERT_TRUE(run.driver.waitForEnd()) << runner;
        EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(run.group()); }, kWaitMs)) << runner;
    }
}

TEST(ProgramEnd, LosingTheDisplayEndsTheChildren)
{
    // A display of its own that the test can take away; Xvfb picks a free number and tells it.
    Program display(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const std::optional<qint64> displayNumber = display.waitForNumber();
    ASSERT_TRUE(displayNumber) << display.errorOutput().toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(*displayNumber));
    DriverRun run(QStringLiteral("dos"), kShellWithTwoChildren, environment);
    ASSERT_GT(run.group(), 1) << run.driver.errorOutput().toStdString();
    ASSERT_TRUE(run.groupHas(3));

    display.send(SIGTERM);
    ASSERT_TRUE(display.waitForEnd());
    ASSERT_TRUE(run.driver.waitForEnd());
    const QString said = run.driver.errorOutput();
    EXPECT_TRUE(said.contains(QStringLiteral("X11 connection broke"))) << said.toStdString();
    // The children of the shell are not the program's own: only ending the group reaches them.
    EXPECT_TRUE(run.groupGone());
}

TEST(ProgramEnd, TheProgramEndsOnATerminationSignalWithTheStatusAShellGivesIt)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        Program tamsel(besideTheTests(QStringLiteral("tamsel")), {});
        // Sent before the program handles it, the signal would end it at once.
        const quint64 bit = quint64(1) << (signalNumber - 1);
        ASSERT_TRUE(WaitUntil([&] { return CaughtSignals(tamsel.id()) & bit; }, kWaitMs)) << signalNumber;

        tamsel.send(signalNumber);
        ASSERT_TRUE(tamsel.waitForEnd()) << signalNumber;
        EXPECT_TRUE(tamsel.endedNormallyWith(128 + signalNumber)) << signalNumber;
    }
}
