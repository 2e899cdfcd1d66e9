// The target of a disc is checked before anything is encoded, and a run owns its folders.

#include "authoring/AuthoringCommands.h"
#include "disc/DiscFolders.h"
#include "disc/DiscRunLock.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own fresh temporary folder; the helpers name paths inside it, write files
// into it and list what is left in it, so a test can check that a call left nothing behind.
class DiscFoldersTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }

    // A failed ASSERT here only returns from this helper, so the test that called it carries on
    // and fails later at its own expectations.
    void writeFile(const QString& name, const QByteArray& bytes = "user's file")
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList entries() const
    {
        // Hidden entries are listed too, so a leftover dot file would show up, and sorting by name
        // keeps comparisons with a QStringList stable.
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // QTemporaryDir removes the folder and all it holds when the fixture is destroyed.
    QTemporaryDir folder_;
};

TEST_F(DiscFoldersTest, TargetsThatCannotTakeTheDiscAreRefusedWithTheirCause)
{
    // The file is needed by two rows: one uses it as the target and one as a parent folder.
    writeFile("notes.txt");
    // A name longer than a file system's 255 bytes, and one that leaves no room for ".work".
    const QString tooLong = path(QString(300, QLatin1Char('n')));
    // 252 bytes is a legal name for the target, but 252 plus the five bytes of ".work" gives 257,
    // which is over the 255-byte limit, so only the work folder fails.
    const QString noRoomForWork = path(QString(252, QLatin1Char('w')));
    // Each refusalPart is checked as a substring, so a row pins down only the cause and not the
    // whole message.
    const struct {
        const char* what;
        QString target;
        QString refusalPart;
    } rows[] = {
        {"nothing", "", "Choose the target folder of the disc first."},
        {"the root folder", "/", "cannot be the root folder /"},
        {"the root folder spelt otherwise", "/tmp/..", "cannot be the root folder /"},
        {"a file", path("notes.txt"), path("notes.txt") + " is a file, not a folder"},
        {"a folder below a file", path("notes.txt/DVD"),
         "Cannot make the target folder " + path("notes.txt/DVD") + ": Not a directory"},
        {"a name too long", tooLong, "Cannot make the target folder " + tooLong + ": File name too long"},
        {"no room for the work folder", noRoomForWork,
         "Cannot make the work folder " + noRoomForWork + ".work beside the target: File name too long"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row is refused in the same way for a folder run and for an image run.
        for (const bool image : {false, true}) {
            const DiscTargetCheck check = CheckDiscTarget(row.target, image);
            EXPECT_TRUE(check.refusal.contains(row.refusalPart)) << check.refusal.toStdString();
        }
    }
    EXPECT_EQ(entries(), QStringList{"notes.txt"}) << "the checks leave nothing behind";
}

TEST_F(DiscFoldersTest, AFolderThatCannotBeMadeIsRefusedInTheSystemsWords)
{
    // /sys takes no folder from anyone, root included.
    if (QDir().mkdir(QStringLiteral("/sys/tamsel-check"))) {
        QDir().rmdir(QStringLiteral("/sys/tamsel-check"));
        GTEST_SKIP() << "/sys takes folders here";
    }
    const DiscTargetCheck check = CheckDiscTarget(QStringLiteral("/sys/tamsel-check/DVD"), true);
    EXPECT_TRUE(check.refusal.startsWith("Cannot make the target folder /sys/tamsel-check/DVD: "))
        << check.refusal.toStdString();
    EXPECT_FALSE(check.refusal.endsWith(": .")) << "the system's words name the cause";
}

TEST_F(DiscFoldersTest, AMissingTargetIsFineAndTheCheckMakesNothingThatStays)
{
    const DiscTargetCheck check = CheckDiscTarget(path("a/b/DVD"), true);
    EXPECT_EQ(check.refusal, QString());
    EXPECT_EQ(check.imageQuestion, QString());
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

TEST_F(DiscFoldersTest, ADvdFolderThereIsRefusedOnlyWhereTheRunWouldPutOne)
{
    ASSERT_TRUE(QDir().mkpath(path("DVD/VIDEO_TS")));
    // Only a non-image run is refused when VIDEO_TS is already there.
    EXPECT_TRUE(CheckDiscTarget(path("DVD"), false).refusal.contains(path("DVD") + " already holds a DVD (VIDEO_TS)"));
    // An image run packs its own DVD and leaves the one there alone.
    EXPECT_EQ(CheckDiscTarget(path("DVD"), true).refusal, QString());
}

TEST_F(DiscFoldersTest, AnImageThereIsAQuestionOnlyForARunThatMakesOne)
{
    ASSERT_TRUE(QDir().mkpath(path("DVD")));
    // 2,400,000 bytes is shown as "2.4 MB", which is decimal megabytes: 2,400,000 / 1,000,000.
    writeFile("DVD/tamsel.iso", QByteArray(2'400'000, 'i'));
    const DiscTargetCheck image = CheckDiscTarget(path("DVD"), true);
    EXPECT_EQ(image.refusal, QString());
    EXPECT_TRUE(image.imageQuestion.contains(IsoImageName(path("DVD")) + " (2.4 MB)"))
        << image.imageQuestion.toStdString();
    EXPECT_EQ(CheckDiscTarget(path("DVD"), false).imageQuestion, QString());

    ASSERT_TRUE(QFile::remove(path("DVD/tamsel.iso")));
    // A folder with the image's name gets a refusal, not a question about replacing it.
    ASSERT_TRUE(QDir().mkpath(path("DVD/tamsel.iso")));
    EXPECT_TRUE(CheckDiscTarget(path("DVD"), true).refusal.contains("is not a file")) << "a folder is not replaced";
}

TEST_F(DiscFoldersTest, ASecondRunOntoTheSameFoldersIsRefusedNamingTheFirst)
{
    const QString target = path("DVD");
    const QString work = DiscWorkFolder(target);
    ASSERT_TRUE(QDir().mkpath(work));
    DiscRunLock first;
    // take returns an empty string on success; otherwise it returns the refusal text and holds
    // nothing.
    ASSERT_EQ(first.take(target, work), QString());
    EXPECT_TRUE(first.held());

    DiscRunLock second;
    const QString refused = second.take(target, work);
    EXPECT_TRUE(refused.startsWith("Another run is making a disc into " + target)) << refused.toStdString();
    // Both locks are in this one process, so the process named is the test's own.
    EXPECT_TRUE(refused.contains(QStringLiteral("process %1").arg(::getpid()))) << refused.toStdString();
    EXPECT_FALSE(second.held());
    // While the lock is held, the target check gives exactly the refusal that take gave.
    EXPECT_EQ(CheckDiscTarget(target, true).refusal, refused);

    first.release();
    EXPECT_EQ(CheckDiscTarget(target, true).refusal, QString());
    EXPECT_EQ(second.take(target, work), QString());
    // Once release(true) has run, run.lock is gone from the work folder.
    second.release(true);
    EXPECT_FALSE(QFileInfo::exists(work + "/run.lock"));
}

TEST_F(DiscFoldersTest, AKilledRunLeavesNoLockBehind)
{
    const QString target = path("DVD");
    const QString work = DiscWorkFolder(target);
    ASSERT_TRUE(QDir().mkpath(work));
    // The pipe makes the parent wait until the child has tried the lock, so the check below cannot
    // run first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes the lock, sends 'y' or 'n', then pauses until it is killed; _exit keeps it
    // from running the test framework's exit handlers.
    if (child == 0) {
        DiscRunLock lock;
        const bool taken = lock.take(target, work).isEmpty();
        const char answer = taken ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_TRUE(CheckDiscTarget(target, false).refusal.contains(QStringLiteral("process %1").arg(child)));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The lock of a run whose process no longer exists does not refuse the target, and a new run
    // can take it.
    EXPECT_EQ(CheckDiscTarget(target, false).refusal, QString());
    DiscRunLock next;
    EXPECT_EQ(next.take(target, work), QString());
}

} // namespace

TEST_F(DiscFoldersTest, TheFreeRoomOfTheTargetsDiskIsToldForThePlan)
{
    // The target and its parents are missing, yet freeBytes is still reported, and makesImage
    // follows the image flag that was passed in.
    const DiscTargetCheck missing = CheckDiscTarget(path("a/b/DVD"), true);
    EXPECT_GT(missing.freeBytes, 0) << "told from the nearest folder that is there";
    EXPECT_TRUE(missing.makesImage);
    EXPECT_FALSE(CheckDiscTarget(path("DVD"), false).makesImage);
}
