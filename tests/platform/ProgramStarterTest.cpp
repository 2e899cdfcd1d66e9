/*
 * Checks DetachedProgramStarter end to end with real shell scripts in a temporary folder. start()
 * returns a StartResult, and startDetached() returns a plain yes or no. Programs that cannot start
 * must report the system's reason and must not run. A program that starts must get its arguments
 * unchanged and the given folder as its current one.
 */
#include "platform/ProgramStarter.h"

#include "TestClips.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT in this helper returns only from the helper, so the calling test goes on.
void WriteScript(const QString& path, const QByteArray& text, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

} // namespace

TEST(DetachedProgramStarter, AProgramThatCannotStartIsReportedWithTheReason)
{
    QTemporaryDir dir;
    const QString unexecutable = dir.path() + "/burner.sh";
    // Readable and writable but not executable, so starting it must be refused; had it run, it
    // would leave a .ran file that the last check looks for.
    WriteScript(unexecutable, "#!/bin/sh\ntouch \"$0.ran\"\n", QFile::ReadOwner | QFile::WriteOwner);
    const struct {
        QString program;
        QString reason;
    } cases[] = {
        {dir.path() + "/missing/burner", "No such file or directory"},
        {unexecutable, "Permission denied"},
        {dir.path(), "Permission denied"}, // a folder
    };
    DetachedProgramStarter starter;
    for (const auto& c : cases) {
        const StartResult result = starter.start(c.program, {"image.iso"}, QString());
        EXPECT_FALSE(result.started) << c.program.toStdString();
        EXPECT_TRUE(result.failure.contains(c.reason)) << result.failure.toStdString();
        // The bool form must refuse the same three programs.
        EXPECT_FALSE(starter.startDetached(c.program, {}, QString()));
    }
    EXPECT_FALSE(QFileInfo::exists(unexecutable + ".ran"));
}

TEST(DetachedProgramStarter, AStartedProgramGetsItsArgumentsAndFolder)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/burner.sh";
    const QString record = dir.path() + "/record";
    WriteScript(program,
                "#!/bin/sh\n"
                "{ pwd; printf '%s\\n' \"$@\"; } > \"$0.part\" && mv \"$0.part\" '" + record.toUtf8() + "'\n",
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DetachedProgramStarter starter;
    const StartResult result = starter.start(program, {"-burn", "a b.iso"}, dir.path());
    EXPECT_TRUE(result.started) << result.failure.toStdString();
    EXPECT_TRUE(result.failure.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(record); }, 30000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // pwd gives the folder passed to start, then each argument is on its own line, and "a b.iso"
    // stays one argument despite its space.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), dir.path() + "\n-burn\na b.iso\n");
}
