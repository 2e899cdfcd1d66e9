#include "platform/GroupedProcess.h"
#include "platform/ProcessGroups.h"

#include "ProcessTable.h"
#include "TestClips.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <memory>
#include <csignal>
#include <gtest/gtest.h>

namespace {

bool listed(qint64 group)
{
    const std::vector<pid_t> groups = LiveProcessGroups::all();
    return std::find(groups.begin(), groups.end(), static_cast<pid_t>(group)) != groups.end();
}

// A shell in a group of its own that has started what the script starts and said "ready".
// Whatever is left of the group is killed when the test leaves, however it leaves.
struct ShellGroup {
    explicit ShellGroup(const QString& script)
        : process(std::make_unique<GroupedProcess>(
              QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script + QStringLiteral("\necho ready\nwait")},
              QProcessEnvironment::systemEnvironment()))
    {
        process->startReading();
        group = process->processId();
        while (!output.contains("ready") && process->waitForReadyRead(10000))
            output += process->readAll();
    }
    ~ShellGroup()
    {
        if (group > 0)
            ::kill(-static_cast<pid_t>(group), SIGKILL);
    }

    std::unique_ptr<GroupedProcess> process;
    qint64 group = 0;
    QByteArray output;
};

} // namespace

TEST(ProcessGroups, EndingAGroupAsksFirstAndKillsWhatDoesNotListen)
{
    struct Case {
        QString script;
        quint32 reportedEnd; // of the leader
    };
    const QList<Case> cases = {
        {QStringLiteral("sleep 60 & sleep 60 &"), 128u + SIGTERM},
        // Everything in this group ignores SIGTERM: the grace runs out and SIGKILL follows.
        {QStringLiteral("trap '' TERM; sleep 60 & sleep 60 &"), 128u + SIGKILL},
    };
    for (const Case& c : cases) {
        ShellGroup shell(c.script);
        ASSERT_TRUE(shell.output.contains("ready")) << c.script.toStdString();
        ASSERT_EQ(LivingMembersOfGroup(shell.group).size(), 3) << c.script.toStdString();

        EndProcessGroups({static_cast<pid_t>(shell.group)}, 300);
        ASSERT_TRUE(shell.process->waitForFinished(5000));
        EXPECT_EQ(GroupedProcess::reportedExitCode(shell.process->exitCode(), shell.process->exitStatus()),
                  c.reportedEnd)
            << c.script.toStdString();
        EXPECT_TRUE(WaitUntil([&] { return LivingMembersOfGroup(shell.group).isEmpty(); }, 5000))
            << c.script.toStdString();
    }
}

TEST(ProcessGroups, AChildsGroupIsListedWhileItRuns)
{
    ShellGroup shell(QStringLiteral("sleep 60 &"));
    EXPECT_TRUE(listed(shell.group));
    shell.process->endGroup();
    EXPECT_FALSE(listed(shell.group));
    EXPECT_TRUE(WaitUntil([&] { return LivingMembersOfGroup(shell.group).isEmpty(); }, 5000));

    GroupedProcess quick(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")},
                         QProcessEnvironment::systemEnvironment());
    quick.startReading();
    const qint64 quickGroup = quick.processId();
    ASSERT_TRUE(quick.waitForFinished(5000));
    EXPECT_FALSE(listed(quickGroup));

    GroupedProcess missing(QStringLiteral("/nonexistent/encoder"), {}, QProcessEnvironment::systemEnvironment());
    missing.startReading();
    const qint64 missingGroup = missing.processId();
    EXPECT_FALSE(missing.waitForStarted(5000));
    EXPECT_TRUE(missingGroup == 0 || !listed(missingGroup));
}

TEST(ProcessGroups, EndAllEndsEveryLiveGroup)
{
    ShellGroup first(QStringLiteral("sleep 60 &"));
    ShellGroup second(QStringLiteral("trap '' TERM; sleep 60 &"));
    ASSERT_TRUE(listed(first.group) && listed(second.group));

    LiveProcessGroups::endAll(300);
    for (const ShellGroup* shell : {&first, &second})
        EXPECT_TRUE(WaitUntil([&] { return LivingMembersOfGroup(shell->group).isEmpty(); }, 5000));
    // Their owners reap them and let them go from the list. The wait above may have let a
    // process see its end already, and waitForFinished() is false for an ended process.
    for (const ShellGroup* shell : {&first, &second})
        EXPECT_TRUE(shell->process->state() == QProcess::NotRunning || shell->process->waitForFinished(5000));
    EXPECT_FALSE(listed(first.group));
    EXPECT_FALSE(listed(second.group));
}

TEST(ProcessGroups, GoingAwayEndsTheGroup)
{
    ShellGroup shell(QStringLiteral("sleep 60 &"));
    ASSERT_EQ(LivingMembersOfGroup(shell.group).size(), 2);
    shell.process.reset();
    EXPECT_FALSE(listed(shell.group));
    EXPECT_TRUE(WaitUntil([&] { return LivingMembersOfGroup(shell.group).isEmpty(); }, 5000));
}
