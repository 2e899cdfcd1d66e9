// A disc run that was stopped goes on where it stopped: finished titles are used again as they
// are, half-made ones never, and a title whose source changed is made anew.

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "TestClips.h"

#include "disc/DiscRun.h"
#include "disc/TitleRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct FileIdentity {
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    qint64 bytes = -1;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, qint64(info.st_size)};
}

QStringList leftoversIn(const QString& workFolder)
{
    return QDir(workFolder).entryList({QStringLiteral("*.partial.mpg"), QStringLiteral("*.pass-*")}, QDir::Files);
}

} // namespace

TEST(DiscResumeTest, AStoppedRunGoesOnWithTheFinishedTitlesAsTheyAre)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscProject project;
    project.settings.name = QStringLiteral("resume");
    // Filling a small disc: two passes per title, and bitrates carried from title to title.
    project.settings.capacityBytes = 6'000'000;
    for (int i = 0; i < 3; ++i)
        project.titles << ProbedTitle(MakeClip(folder.filePath(QStringLiteral("clip%1.mp4").arg(i)),
                                               {.seconds = 2.0 + i * 0.5, .audioChannels = 2}));
    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    // One title after the other, so that a stop falls between the first and the second.
    options.parallelEncodes = 1;
    const QString work = DiscWorkFolder(options.target);
    const TitleFiles first = TitleFilesIn(work, TitleKey(project.titles[0].source));

    // Stopped among the first passes, the first title measured: nothing is kept, not its log.
    DiscRunHooks stopInFirstPasses;
    stopInFirstPasses.onTitleProgress = [](DiscRun& run, int title, int percent) {
        if (title == 1 && percent > 0)
            run.stop();
    };
    const DiscRunReport measuring = RunDisc(project, options, stopInFirstPasses);
    ASSERT_TRUE(measuring.result.stopped) << measuring.result.error.toStdString();
    EXPECT_TRUE(measuring.done.isEmpty());
    EXPECT_EQ(leftoversIn(work), QStringList());

    // Stopped while the second title is being encoded, the first one finished. A filled disc
    // runs every first pass before any second: past half, the second title is in its second.
    DiscRunHooks stopInSecond;
    stopInSecond.onTitleProgress = [](DiscRun& run, int title, int percent) {
        if (title == 1 && percent > 50)
            run.stop();
    };
    const DiscRunReport stopped = RunDisc(project, options, stopInSecond);
    ASSERT_TRUE(stopped.result.stopped) << stopped.result.error.toStdString();
    EXPECT_EQ(stopped.done, QList<int>{0});
    EXPECT_TRUE(QFileInfo(first.mpeg).isFile());
    EXPECT_TRUE(ReadTitleRecord(first.record).has_value());
    EXPECT_EQ(leftoversIn(work), QStringList()) << "the half-made title and its pass log go";
    EXPECT_FALSE(QFileInfo::exists(options.target + QStringLiteral("/VIDEO_TS")));
    const FileIdentity made = identityOf(first.mpeg);

    // Again: the first title as it was, the second made, stopped once that is done.
    DiscRunHooks stopAfterSecond;
    FileIdentity whenReused;
    stopAfterSecond.onTitleReused = [&](DiscRun&, int title) {
        if (title == 0)
            whenReused = identityOf(first.mpeg);
    };
    stopAfterSecond.onTitleDone = [](DiscRun& run, int title) {
        if (title == 1)
            run.stop();
    };
    const DiscRunReport resumed = RunDisc(project, options, stopAfterSecond);
    ASSERT_TRUE(resumed.result.stopped) << resumed.result.error.toStdString();
    EXPECT_EQ(resumed.reused, QList<int>{0});
    EXPECT_EQ(whenReused, made) << "the first title's MPEG is used untouched";
    EXPECT_TRUE(resumed.notes.join('\n').contains(QStringLiteral("used again"))) << resumed.notes.join('\n').toStdString();

    // The first source changes: its title is made anew, the second is used again, the disc complete.
    QFile source(project.titles[0].source);
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    source.close();
    const DiscRunReport completed = RunDisc(project, options);
    ASSERT_TRUE(completed.result.succeeded) << completed.result.error.toStdString();
    EXPECT_EQ(completed.reused, QList<int>{1});
    EXPECT_TRUE(completed.done.contains(0) && completed.done.contains(2));
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(disc.titles[i].seconds, double(project.titles[i].facts.playTimeMs) / 1000.0, 0.5);
    const qint64 image = completed.result.imageBytes;
    EXPECT_LE(image, project.settings.capacityBytes);
}

// Stopped while dvdauthor or mkisofs runs: the DVD folder or the image they began goes, the
// titles stay for the next run, which makes the disc.
TEST(DiscResumeTest, AStopWhileAuthoringOrPackingLeavesNoHalfMadeDisc)
{
    for (const QString& tool : {QStringLiteral("dvdauthor"), QStringLiteral("mkisofs")}) {
        SCOPED_TRACE(tool.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        DiscProject project;
        project.settings.fixedVideoKbps = 3000;
        project.settings.twoPass = false;
        for (int i = 0; i < 2; ++i)
            project.titles << ProbedTitle(MakeClip(folder.filePath(QStringLiteral("clip%1.mp4").arg(i)),
                                                   {.seconds = 1.5, .audioChannels = 2}));
        DiscRunOptions options;
        options.target = folder.filePath(QStringLiteral("DVD"));
        options.makeIso = true;
        DiscRunHooks stopInTool;
        // The first line after the tool's command line is its own.
        bool toolStarted = false;
        stopInTool.onToolLine = [&](DiscRun& run, const QString& line) {
            if (toolStarted)
                run.stop();
            toolStarted = toolStarted || line.contains(tool);
        };
        const DiscRunReport stopped = RunDisc(project, options, stopInTool);
        ASSERT_TRUE(stopped.result.stopped) << stopped.result.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(options.target + QStringLiteral("/VIDEO_TS")));
        EXPECT_FALSE(QFileInfo::exists(options.target + QStringLiteral("/tamsel.iso")));
        const QString work = DiscWorkFolder(options.target);
        for (const DiscTitle& title : project.titles)
            EXPECT_TRUE(QFileInfo(TitleFilesIn(work, TitleKey(title.source)).mpeg).isFile());

        const DiscRunReport again = RunDisc(project, options);
        ASSERT_TRUE(again.result.succeeded) << again.result.error.toStdString();
        EXPECT_EQ(again.reused, (QList<int>{0, 1}));
        EXPECT_TRUE(QFileInfo(again.result.made).isFile());
    }
}
