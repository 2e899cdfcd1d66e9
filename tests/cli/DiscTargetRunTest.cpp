// `tamsel disc` keeps what the user has: the files in the target stay out of the image, an image
// there is replaced only when asked, a run owns its folders, a run killed at any step leaves
// nothing that blocks the next, and a title an earlier run made is reused only when proven.

#include "TamselRun.h"
#include "TestClips.h"
#include "TestFiles.h"
#include "XdgTestTree.h"
#include "authoring/AuthoringCommands.h"
#include "disc/DiscFolders.h"
#include "disc/TitleRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a comparison with a missing file fails
// unless the expected bytes are empty too.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Titles lsdvd reads off a disc (a folder or an image); 0 when it cannot read it.
int PlayableTitles(const QString& disc)
{
    // MultilineOption lets ^ match at each line start, so a report listing titles 1 and 2 gives 2.
    // Any nonzero exit from lsdvd gives 0, so a disc it cannot read never passes a check for a
    // positive count.
    QString report;
    if (RunProgram(QStringLiteral("lsdvd"), {disc}, &report) != 0)
        return 0;
    return int(report.count(QRegularExpression(QStringLiteral("^Title: \\d+"), QRegularExpression::MultilineOption)));
}

// Two sources that differ in length and frame size are made once for the suite: first.mkv of 2
// seconds with two audio channels, and second.mkv of 3 seconds at 352x288.
class DiscTargetRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips_ = new QTemporaryDir;
        ClipSpec first;
        first.seconds = 2;
        first.audioChannels = 2;
        MakeClip(clips_->filePath("first.mkv"), first);
        ClipSpec second;
        second.seconds = 3;
        second.width = 352;
        second.height = 288;
        MakeClip(clips_->filePath("second.mkv"), second);
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }

    // Copies both sources into the test's work folder on every call, so a test may change or
    // delete its copies without touching the suite's. The list is ordered first, then second,
    // matching titles 1 and 2 in the tests' messages.
    QStringList clips()
    {
        QStringList copies;
        for (const char* name : {"first.mkv", "second.mkv"}) {
            const QString copy = path(QString::fromLatin1(name));
            EXPECT_TRUE(QFile::copy(clips_->filePath(QString::fromLatin1(name)), copy));
            copies << copy;
        }
        return copies;
    }
    QString path(const QString& name) const { return work_.filePath(name); }
    QString configHome() const { return work_.filePath(QStringLiteral("config")); }

    // A quick disc: one pass at a fixed bitrate, no menu.
    QStringList discArguments(const QStringList& more) const
    {
        // Extra options go after the fixed ones; a test that wants an image adds --iso among them
        // or inserts it at index 1.
        return QStringList{"disc", "--quality", "fast", "--video-bitrate", "2000", "--one-pass", "--no-menu"} + more;
    }

    // A tool that does its work and then waits until the test releases it, so that a test can
    // act while it runs with its output there.
    QString slowTool(const QString& name) const
    {
        // The returned folder holds a script named after the tool, for the run to call instead of
        // the real one. The script runs the real tool under /usr/bin with the same arguments and
        // keeps its exit code. It then touches doneFile and checks for releaseFile every 0.1
        // seconds before it exits with that code.
        const QString folder = path("slow-" + name);
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "/usr/bin/%1 \"$@\"\n"
                                              "code=$?\n"
                                              "touch '%2'\n"
                                              "while [ ! -e '%3' ]; do sleep 0.1; done\n"
                                              "exit $code\n")
                                   .arg(name, doneFile(name), releaseFile());
        EXPECT_TRUE(XdgTestTree::writeScript(folder + "/" + name, script));
        return folder;
    }
    // One release file serves every slowed tool of a test, so creating it once lets all waiting
    // scripts end.
    QString releaseFile() const { return path("release"); }
    QString doneFile(const QString& tool) const { return path("done-" + tool); }

    // Waits until the slow tool has done its work.
    bool waitUntilDone(const QString& tool) const
    {
        // Polls every 50 ms for the tool's done file and returns false once kRunMs milliseconds
        // have passed without it.
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(doneFile(tool))) {
            if (clock.elapsed() > kRunMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    static QTemporaryDir* clips_;
    QTemporaryDir work_;
};

QTemporaryDir* DiscTargetRun::clips_ = nullptr;

// The target already holds a folder of the user's photos and a copy of the first source, which is
// itself one of the run's inputs. After an --iso run, only those two and tamsel.iso may remain in
// the target. The image must list VIDEO_TS but none of the user's names, and both user files must
// keep their bytes.
TEST_F(DiscTargetRun, TheUsersFilesInTheTargetStayAndTheImageHoldsTheDiscAlone)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    ASSERT_TRUE(QDir().mkpath(target + "/photos"));
    const QByteArray photo(300'000, 'p');
    QFile file(target + "/photos/beach.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo);
    file.close();
    // The sources themselves in the target, as a user who gathers a disc in one folder has them.
    const QString sourceInTarget = target + "/first.mkv";
    ASSERT_TRUE(QFile::copy(sources[0], sourceInTarget));
    const QByteArray source = contentOf(sourceInTarget);

    TamselRun run(discArguments({"--iso", "--dvd", target, sourceInTarget, sources[1]}), configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    const QString image = IsoImageName(target);
    EXPECT_EQ(run.output(), image + "\n");
    const QString listing = ImageListing(image);
    EXPECT_TRUE(listing.contains("/VIDEO_TS/VIDEO_TS.IFO")) << listing.toStdString();
    // The check ignores case because an image may store names in upper case. FIRST catches the
    // source's name in that form, and tamsel catches any of the program's own files.
    for (const char* absent : {"beach", "photos", "first.mkv", "FIRST", "tamsel"})
        EXPECT_FALSE(listing.contains(QString::fromLatin1(absent), Qt::CaseInsensitive))
            << absent << listing.toStdString();
    EXPECT_EQ(PlayableTitles(image), 2);
    EXPECT_EQ(contentOf(target + "/photos/beach.jpg"), photo);
    EXPECT_EQ(contentOf(sourceInTarget), source);
    // Hidden entries are listed too, so a hidden work or staging folder left in the target would
    // fail here.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"first.mkv", "photos", "tamsel.iso"}))
        << "no DVD folder and nothing half-made left beside the image";
}

// A first --iso run leaves an image. A second run with more titles, given no answer, must stop
// with exit code 3, keep the image byte for byte and make no work folder; with --yes it replaces
// the image.
TEST_F(DiscTargetRun, ASecondImageIsAQuestionAndTheOldOneIsNeverPacked)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    const QString image = IsoImageName(target);
    {
        TamselRun first(discArguments({"--iso", "--dvd", target, sources[0]}), configHome());
        ASSERT_EQ(first.exitCode(), 0) << first.transcript();
    }
    const QByteArray firstImage = contentOf(image);
    ASSERT_FALSE(firstImage.isEmpty());

    TamselRun unanswered(discArguments({"--iso", "--dvd", target, sources[0], sources[1]}), configHome());
    EXPECT_EQ(unanswered.exitCode(), 3) << unanswered.transcript();
    EXPECT_TRUE(unanswered.error().contains("already holds an image, " + image)) << unanswered.transcript();
    EXPECT_EQ(contentOf(image), firstImage) << "nothing was made";
    EXPECT_FALSE(QFileInfo::exists(DiscWorkFolder(target)));

    TamselRun answered(discArguments({"--iso", "--yes", "--dvd", target, sources[0], sources[1]}), configHome());
    ASSERT_EQ(answered.exitCode(), 0) << answered.transcript();
    EXPECT_NE(contentOf(image), firstImage);
    EXPECT_EQ(PlayableTitles(image), 2);
    EXPECT_FALSE(ImageListing(image).contains("tamsel", Qt::CaseInsensitive)) << "the old image is not in the new one";
    // Two titles may take more room than one, but an old image packed inside the new one would
    // push it past this bound. For an old image of 10,000,000 bytes, the new one must stay under
    // 22,000,000.
    EXPECT_LT(QFileInfo(image).size(), 2 * qint64(firstImage.size()) + 2'000'000);
}

// Four targets cannot take a disc: an existing file, the root folder, a folder under a file, and a
// name of 300 characters. Each is tried with and without --iso and must fail with exit code 1, a
// message giving the reason and no title progress, and notes.txt must keep its bytes.
TEST_F(DiscTargetRun, TargetsThatCannotTakeTheDiscAreRefusedBeforeAnythingIsEncoded)
{
    const QStringList sources = clips();
    QFile notes(path("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    // A single name of 300 characters is longer than common Linux file systems allow for one name,
    // so making the folder fails as "File name too long".
    const QString tooLong = path(QString(300, QLatin1Char('n')));
    const struct {
        QString target;
        QString refusalPart;
    } rows[] = {
        {path("notes.txt"), path("notes.txt") + " is a file, not a folder"},
        {"/", "cannot be the root folder /"},
        {path("notes.txt/DVD"), "Cannot make the target folder " + path("notes.txt/DVD") + ": Not a directory"},
        {tooLong, "Cannot make the target folder " + tooLong + ": File name too long"},
    };
    for (const auto& row : rows) {
        for (const bool image : {false, true}) {
            QStringList arguments = discArguments({"--dvd", row.target, sources[0]});
            if (image)
                arguments.insert(1, "--iso");
            TamselRun run(arguments, configHome());
            EXPECT_EQ(run.exitCode(), 1) << run.transcript();
            EXPECT_TRUE(run.error().startsWith("tamsel: ")) << run.transcript();
            EXPECT_TRUE(run.error().contains(row.refusalPart)) << run.transcript();
            // Progress lines for a title begin with "title 1 ", so their absence shows that
            // nothing was encoded.
            EXPECT_FALSE(run.error().contains("title 1 ")) << "nothing encoded" << run.transcript();
        }
    }
    EXPECT_EQ(contentOf(path("notes.txt")), QByteArray("notes"));
}

// The first run waits inside dvdauthor after authoring. While it waits, two other runs onto the
// same target, one making a folder and one an image with --yes, must each be refused with exit
// code 1, naming the first run's process, before anything is encoded.
TEST_F(DiscTargetRun, ASecondRunOntoTheSameTargetIsRefusedAndTheFirstsDiscIsWhole)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    // The first run waits in dvdauthor, so that the second comes while it holds its folders.
    TamselRun first(discArguments({"--dvd", target}) + sources, configHome(), slowTool("dvdauthor"));
    // Waiting for the authoring line ensures the first run holds the target before any second run
    // starts.
    ASSERT_TRUE(first.waitForErrorLine(QRegularExpression("^Authoring the DVD folder"))) << first.transcript();

    for (const QStringList& more : {QStringList{"--dvd", target}, QStringList{"--iso", "--yes", "--dvd", target}}) {
        TamselRun second(discArguments(more) + sources, configHome());
        EXPECT_EQ(second.exitCode(), 1) << second.transcript();
        EXPECT_TRUE(second.error().contains("Another run is making a disc into " + target + " (process "))
            << second.transcript();
        EXPECT_FALSE(second.error().contains("title 1 ")) << second.transcript();
    }
    // The slow tool has made the DVD folder; the first run puts it in place once the tool ends.
    QFile release(releaseFile());
    // Creating the release file lets the slowed dvdauthor exit with the real tool's code, and only
    // then can the first run finish.
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    EXPECT_EQ(first.exitCode(), 0) << first.transcript();
    EXPECT_EQ(PlayableTitles(target), 2);
}

// For each of dvdauthor and mkisofs, a run is killed once the slowed tool has done its work, and
// the same command is then run again. The staging folder must survive the kill. The second run
// must reuse both titles ("used again" twice), make the image and remove the staging folder.
TEST_F(DiscTargetRun, ARunKilledWhileItAuthorsOrPacksIsFinishedByTheSameCommand)
{
    for (const QString& tool : {QStringLiteral("dvdauthor"), QStringLiteral("mkisofs")}) {
        SCOPED_TRACE(tool.toStdString());
        const QStringList sources = clips();
        const QString target = path("DVD-" + tool);
        const QStringList arguments = discArguments({"--iso", "--dvd", target}) + sources;
        {
            TamselRun run(arguments, configHome(), slowTool(tool));
            ASSERT_TRUE(waitUntilDone(tool)) << run.transcript();
            // SIGKILL cannot be caught, so the run gets no chance to clean up; -1 is the exit code
            // the test expects for a run ended by a signal.
            run.send(SIGKILL);
            EXPECT_EQ(run.exitCode(), -1);
        }
        // What the killed run was making stays where it was made, inside the target.
        EXPECT_TRUE(QFileInfo::exists(DiscStagingFolder(target)));
        EXPECT_FALSE(QFileInfo::exists(IsoImageName(target)));

        TamselRun again(arguments, configHome());
        ASSERT_EQ(again.exitCode(), 0) << again.transcript();
        EXPECT_EQ(int(again.error().count("used again")), 2) << again.transcript();
        EXPECT_EQ(PlayableTitles(IsoImageName(target)), 2);
        EXPECT_FALSE(QFileInfo::exists(DiscStagingFolder(target)));
        // The copies are deleted so that the next pass can copy them again, because QFile::copy
        // does not overwrite an existing file.
        for (const QFileInfo& source : QDir(path(QString())).entryInfoList({"*.mkv"}, QDir::Files))
            QFile::remove(source.filePath());
    }
}

// A failing dvdauthor stops the first run after both titles are encoded, and the titles are kept
// in the work folder. Then the first title's MPEG is damaged and the second source is changed,
// neither in size. The next run must encode both titles again and reuse neither.
TEST_F(DiscTargetRun, AFinishedTitleDamagedInPlaceOrAReplacedSourceIsEncodedAgain)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    const QString work = DiscWorkFolder(target);
    const QStringList arguments = discArguments({"--dvd", target}) + sources;
    // The title file paths are worked out before any run, from the work folder and each source's
    // key.
    const TitleFiles firstFiles = TitleFilesIn(work, TitleKey(sources[0]));
    const TitleFiles secondFiles = TitleFilesIn(work, TitleKey(sources[1]));
    // Both titles finished, the disc not made: dvdauthor fails.
    const QString failing = path("failing");
    ASSERT_TRUE(XdgTestTree::writeScript(failing + "/dvdauthor", "#!/bin/sh\nexit 1\n"));
    {
        TamselRun run(arguments, configHome(), failing);
        EXPECT_EQ(run.exitCode(), 1) << run.transcript();
        EXPECT_TRUE(run.error().contains(
            "Nothing of this run was left in " + target + ". The encoded titles are kept in " + work))
            << run.transcript();
    }
    ASSERT_TRUE(QFileInfo::exists(firstFiles.mpeg));
    ASSERT_TRUE(QFileInfo::exists(secondFiles.mpeg));

    // The first title's MPEG damaged where its size and time do not tell; the second source
    // replaced by other pictures of the same size and time.
    OverwriteKeepingTime(firstFiles.mpeg, QFileInfo(firstFiles.mpeg).size() / 2, QByteArray(4096, '\0'));
    const qint64 sourceBytes = QFileInfo(sources[1]).size();
    // The last 10 bytes of the second source become zeros, and the assertion below confirms that
    // its size is unchanged.
    OverwriteKeepingTime(sources[1], sourceBytes - 10, QByteArray(10, '\0'));
    ASSERT_EQ(QFileInfo(sources[1]).size(), sourceBytes);

    TamselRun again(arguments, configHome());
    ASSERT_EQ(again.exitCode(), 0) << again.transcript();
    EXPECT_TRUE(
        again.error().contains("Title 1 \"first\": made by an earlier run, but its MPEG is not the one its record "
                               "describes (damaged or replaced): encoded again."))
        << again.transcript();
    EXPECT_TRUE(again.error().contains(
        "Title 2 \"second\": made by an earlier run, but its source has changed since: encoded again."))
        << again.transcript();
    EXPECT_FALSE(again.error().contains("used again")) << again.transcript();
    EXPECT_EQ(PlayableTitles(target), 2);
}

// After a failed run leaves both titles, a fake dvdauthor prints that it is processing the second
// title's MPEG and then fails. The program must name that title and delete its record and MPEG.
// The next run must then encode that title anew and reuse only the first.
TEST_F(DiscTargetRun, AReusedTitleThatDvdauthorRejectsIsNamedAndNotReusedAgain)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    const QString work = DiscWorkFolder(target);
    const QStringList arguments = discArguments({"--dvd", target}) + sources;
    const TitleFiles secondFiles = TitleFilesIn(work, TitleKey(sources[1]));
    const QString failing = path("failing");
    ASSERT_TRUE(XdgTestTree::writeScript(failing + "/dvdauthor", "#!/bin/sh\nexit 1\n"));
    {
        TamselRun run(arguments, configHome(), failing);
        EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    }
    ASSERT_TRUE(QFileInfo::exists(secondFiles.record));

    // dvdauthor reads the second title and stops there, as it does with a stream it cannot take.
    const QString rejecting = path("rejecting");
    // The STAT line names the second title's MPEG path, and the message expected below names the
    // title whose file that line mentions.
    ASSERT_TRUE(XdgTestTree::writeScript(rejecting + "/dvdauthor",
                                         "#!/bin/sh\necho 'STAT: Processing " + secondFiles.mpeg
                                             + "...'\necho 'ERR: cannot parse the stream'\nexit 1\n"));
    TamselRun rejected(arguments, configHome(), rejecting);
    EXPECT_EQ(rejected.exitCode(), 1) << rejected.transcript();
    EXPECT_TRUE(rejected.error().contains("dvdauthor ended with exit code 1 while it read Title 2 \"second\", made by "
                                          "an earlier run: it is encoded anew next time"))
        << rejected.transcript();
    EXPECT_FALSE(QFileInfo::exists(secondFiles.record));
    EXPECT_FALSE(QFileInfo::exists(secondFiles.mpeg));

    TamselRun again(arguments, configHome());
    ASSERT_EQ(again.exitCode(), 0) << again.transcript();
    EXPECT_EQ(int(again.error().count("used again")), 1) << again.transcript();
    EXPECT_EQ(PlayableTitles(target), 2);
}

} // namespace

namespace {

// This is the same fixture under another name, so these tests form a suite of their own that
// shares the clips and helpers.
class DiscCheckInRun : public DiscTargetRun {};

} // namespace

// The burner is a script set in the config's Tamsel/burniso.txt, and it only touches a note file.
// A wrapped dvdauthor edits its second argument so that the jump to title 1 becomes a jump to
// title 2, then runs the real tool. The check must fail the run with exit code 1, name the title
// first, keep the image and never call the burner; with --no-check, the same disc reaches it.
TEST_F(DiscCheckInRun, AMiswiredDiscIsFoundBeforeTheBurnerAndKeptForALook)
{
    const QStringList sources = clips();
    const QString target = path("DVD");
    // The burner is a script that notes that it was called; nothing is ever burnt.
    const QString burnerNote = path("burner-called.txt");
    ASSERT_TRUE(XdgTestTree::writeScript(path("burner.sh"), "#!/bin/sh\ntouch '" + burnerNote + "'\n"));
    QDir().mkpath(configHome() + "/Tamsel");
    QFile settings(configHome() + "/Tamsel/burniso.txt");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // burniso.txt holds the burner script's path on its first line and %s on its second.
    settings.write((path("burner.sh") + "\n%s\n").toUtf8());
    settings.close();
    // dvdauthor is handed a project whose first button plays the second title.
    const QString miswiring = path("miswiring");
    ASSERT_TRUE(XdgTestTree::writeScript(
        miswiring + "/dvdauthor",
        "#!/bin/sh\nsed -i 's/g4 = 0; jump title 1;/g4 = 0; jump title 2;/' \"$2\"\nexec /usr/bin/dvdauthor \"$@\"\n"));
    const QStringList arguments = QStringList{"disc", "--quality", "fast", "--video-bitrate", "2000", "--one-pass",
                                              "--menu", "--burn", "--dvd", target} + sources;

    TamselRun run(arguments, configHome(), miswiring);
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    EXPECT_TRUE(run.error().contains("The disc was made, but it does not play as it should:")) << run.transcript();
    EXPECT_TRUE(run.error().contains("first")) << "the fault names the button's title" << run.transcript();
    EXPECT_TRUE(run.error().contains("It is kept in " + IsoImageName(target))) << run.transcript();
    EXPECT_TRUE(run.output().isEmpty()) << run.transcript();
    EXPECT_GT(QFileInfo(IsoImageName(target)).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(burnerNote)) << "the burner is never called for a disc that fails its check";

    // Without the check the same disc goes to the burner.
    TamselRun unchecked(QStringList{"disc", "--no-check", "--yes"} + arguments.mid(1), configHome(), miswiring);
    EXPECT_EQ(unchecked.exitCode(), 0) << unchecked.transcript();
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(burnerNote); }, 10000));
}

// For each of --menu and --no-menu, a disc of both sources goes into a target named after the
// option without its dashes and must pass the player check with 2 titles.
TEST_F(DiscCheckInRun, AGoodDiscPassesItsCheckWithAndWithoutAMenu)
{
    const QStringList sources = clips();
    for (const char* menu : {"--menu", "--no-menu"}) {
        const QString target = path(QString::fromLatin1(menu).mid(2));
        TamselRun run(QStringList{"disc", "--quality", "fast", "--video-bitrate", "2000", "--one-pass",
                                  QString::fromLatin1(menu), "--dvd", target}
                          + sources,
                      configHome());
        EXPECT_EQ(run.exitCode(), 0) << run.transcript();
        EXPECT_TRUE(run.error().contains("Checking the disc as a player plays it")) << run.transcript();
        EXPECT_TRUE(run.error().contains("The disc plays as planned: 2 titles")) << run.transcript();
    }
}
