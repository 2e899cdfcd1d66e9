/*
 * Tests the authoring helpers against literal expectations and real temporary folders. It covers
 * file-size labels, default targets and the project folder, the values handed over after a
 * conversion, the mkisofs and dvdauthor commands, deletion of files and folders, and
 * TargetBeforeRun undoing a failed run. The helpers touch, make and tree write and read file
 * trees, so each case states its folders before and after as relative names.
 */
#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringPaths.h"
#include "authoring/FileSizeLabel.h"
#include "authoring/FolderCleanup.h"
#include "authoring/HandoffValues.h"
#include "authoring/TargetBeforeRun.h"
#include "platform/AppError.h"

#include "TestClips.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& name, const QByteArray& contents = "x")
{
    QFile file(name);
    // An ASSERT inside a helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(contents);
}

// Makes each name under root: a final "/" makes a folder, anything else a file.
void make(const QString& root, const QStringList& names)
{
    for (const QString& name : names) {
        if (name.endsWith('/')) {
            ASSERT_TRUE(QDir().mkpath(root + "/" + name)) << name.toStdString();
        } else {
            // The parent folders are made first, so names such as "DVD/VIDEO_TS/x.VOB" need no
            // separate folder entries.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(root + "/" + name).path()));
            touch(root + "/" + name);
        }
    }
}

// Everything under root, by names relative to it, folders with a final "/".
QStringList tree(const QString& root)
{
    QStringList names;
    // Hidden and System are included, so dot files and dangling links show up in the tree as well.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        names << QDir(root).relativeFilePath(path) + (it.fileInfo().isDir() ? "/" : "");
    }
    // Sorted, so the expected lists do not depend on the order of iteration.
    names.sort();
    return names;
}

} // namespace

TEST(FileSizeLabel, WholeMegabytesWithTheRemaindersDropped)
{
    // Whole megabytes of 1048576 bytes: 2097151 is one byte short of 2, so it shows 1. Below one
    // megabyte the number is left out and two blanks remain.
    const QList<QPair<qint64, QString>> cases = {
        {1048576, "File size: 1 MB"},
        {2097151, "File size: 1 MB"},
        {734003200, "File size: 700 MB"},
        {1073741824, "File size: 1024 MB"},
        {5368709120LL, "File size: 5120 MB"}, // beyond 32 bits
        {1048575, "File size:  MB"},          // no digit stands for a zero
        {0, "File size:  MB"},
    };
    for (const auto& [bytes, label] : cases)
        EXPECT_EQ(FileSizeLabel(bytes), label) << bytes;
}

TEST(AuthoringPaths, TheFolderPartAndTheProposedTarget)
{
    // The source's folder, with its final "/", followed by "DVD"; with no folder the target is the
    // relative "DVD".
    const QList<QPair<QString, QString>> cases = {
        {"/video/film.vob", "/video/DVD"},
        {"/film.vob", "/DVD"},
        {"film.mpg", "DVD"},
        {"", "DVD"},
        {"/a b/c.d/film", "/a b/c.d/DVD"},
        {"/video/", "/video/DVD"},
    };
    for (const auto& [source, target] : cases)
        EXPECT_EQ(DefaultTarget(source), target) << source.toStdString();
    EXPECT_EQ(FolderPart("/video/film.vob"), "/video/");
}

TEST(AuthoringPaths, TheProjectFileGoesWhereItCanBeWritten)
{
    QTemporaryDir dir;
    const QString programFolder = dir.path() + "/program/";
    ASSERT_TRUE(QDir().mkpath(programFolder));
    EXPECT_EQ(ProjectFolder(programFolder), programFolder);

    // A program folder that cannot take the file: the user's own data folder, made when missing.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
    const QString fallback = ProjectFolder(dir.path() + "/not-there/");
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(fallback.startsWith(dir.path() + "/data/")) << fallback.toStdString();
    EXPECT_TRUE(fallback.endsWith('/'));
    EXPECT_TRUE(QFileInfo(fallback).isDir());
}

TEST(HandoffValues, FromTheConversionThatEnded)
{
    constexpr TvStandard pal = TvStandard::Pal, ntsc = TvStandard::Ntsc;
    constexpr DvdAspect standard = DvdAspect::Standard4x3, wide = DvdAspect::Wide16x9;
    struct Case {
        QString output;
        TvStandard tv;
        DvdAspect aspect;
        AuthoringValues expected;
    };
    // PAL gives 720x576 and NTSC 720x480; the target follows DefaultTarget of the output.
    const QList<Case> cases = {
        {"/video/film.mpg", pal, wide, {"/video/film.mpg", "/video/DVD", "720x576", wide, pal}},
        {"/video/film.mpg", ntsc, standard, {"/video/film.mpg", "/video/DVD", "720x480", standard, ntsc}},
        {"film.mpg", pal, standard, {"film.mpg", "DVD", "720x576", standard, pal}},
        {"", ntsc, wide, {"", "DVD", "720x480", wide, ntsc}},
    };
    for (const Case& c : cases) {
        const AuthoringValues v = ValuesAfterConversion(c.output, c.tv, c.aspect);
        EXPECT_EQ(v.source, c.expected.source);
        EXPECT_EQ(v.target, c.expected.target) << c.output.toStdString();
        EXPECT_EQ(v.pictureSize, c.expected.pictureSize);
        EXPECT_EQ(v.aspect, c.expected.aspect);
        EXPECT_EQ(v.tvStandard, c.expected.tvStandard);
    }
    // Without a conversion: empty paths, with PAL and 4:3 as defaults.
    const AuthoringValues empty = ValuesOnDemand();
    EXPECT_EQ(empty.source, "");
    EXPECT_EQ(empty.target, "");
    EXPECT_EQ(empty.pictureSize, "720x576");
    EXPECT_EQ(empty.aspect, standard);
    EXPECT_EQ(empty.tvStandard, pal);
}

TEST(AuthoringCommands, ArgumentsAndTheirOneLineForms)
{
    const ToolCommand mkisofs = MkisofsCommand("/usr/bin/mkisofs", "/video/DVD", "FILM");
    EXPECT_EQ(mkisofs.program, "/usr/bin/mkisofs");
    EXPECT_EQ(mkisofs.arguments,
              QStringList({"-dvd-video", "-udf", "-V", "FILM", "-o", "/video/DVD/tamsel.iso", "/video/DVD"}));
    // The program appears as the bare "mkisofs" though its full path was given; the volume name
    // and the paths are quoted even without blanks.
    EXPECT_EQ(mkisofs.rendered, R"(mkisofs -dvd-video -udf -V "FILM" -o "/video/DVD/tamsel.iso" "/video/DVD")");

    // A target with its final "/" is joined as it is, both in the name and in the template.
    EXPECT_EQ(IsoImageName("/"), "//tamsel.iso");
    // "/" joined with "/tamsel.iso" gives "//tamsel.iso" in both the arguments and the rendered
    // form.
    EXPECT_EQ(MkisofsCommand("mkisofs", "/", "DVD").rendered,
              R"(mkisofs -dvd-video -udf -V "DVD" -o "//tamsel.iso" "/")");
    // A name with blanks and quotes stays one argument.
    const QString odd = "/a \"b\" c";
    // mid(5) skips to the value after "-o" and the folder, the last two arguments.
    EXPECT_EQ(MkisofsCommand("mkisofs", odd, "DVD").arguments.mid(5), QStringList({odd + "/tamsel.iso", odd}));

    const ToolCommand dvdauthor = DvdauthorCommand("/opt/tools dvd/dvdauthor", "/opt/tools dvd/convert.xml");
    EXPECT_EQ(dvdauthor.program, "/opt/tools dvd/dvdauthor");
    EXPECT_EQ(dvdauthor.arguments, QStringList({"-x", "/opt/tools dvd/convert.xml"}));
    // The program is shown with its full path and its blank, without quotes; only the project file
    // is quoted.
    EXPECT_EQ(dvdauthor.rendered, R"(/opt/tools dvd/dvdauthor -x "/opt/tools dvd/convert.xml")");
}

TEST(FolderCleanup, DeletesEveryFileButNoFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/VIDEO_TS/";
    ASSERT_TRUE(QDir().mkpath(folder + "sub"));
    touch(folder + "VIDEO_TS.IFO");
    touch(folder + "VTS_01_1.VOB");
    touch(folder + "no-dot");
    touch(folder + ".hidden");
    touch(folder + "sub/inner");
    // The link points at a name that does not exist, and it is expected to be deleted like a file.
    ASSERT_TRUE(QFile::link(dir.path() + "/keep", folder + "link")); // a dangling link is a file too
    touch(dir.path() + "/outside");

    // "*.*" also takes "no-dot" and ".hidden", as the expected list of only "sub" shows.
    DeleteMatchingFiles(folder, "*.*");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"sub"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "sub/inner")) << "subfolders are not entered";
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/outside"));

    // The folder still holds its subfolder, so it cannot go.
    try {
        RemoveFolder(folder);
        FAIL() << "a folder with a subfolder was removed";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(folder)) << error.what();
    }
    // Once the subfolder is gone, the same call succeeds.
    ASSERT_TRUE(QDir(folder + "sub").removeRecursively());
    RemoveFolder(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A missing folder cannot be removed either.
    EXPECT_THROW(RemoveFolder(dir.path() + "/AUDIO_TS/"), AppError);
}

TEST(FolderCleanup, AMaskSelects)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    for (const char* name : {"a.vob", "b.VOB", "c.ifo", "d"})
        touch(folder + name);
    // The mask is case-sensitive: "b.VOB" stays.
    DeleteMatchingFiles(folder, "*.vob");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"b.VOB", "c.ifo", "d"}));
    DeleteMatchingFiles(dir.path() + "/missing/", "*.*"); // nothing found, nothing happens
}

TEST(TargetBeforeRun, AFailedRunLosesWhatItMadeAndNothingElse)
{
    struct Case {
        const char* name;
        QStringList before; // under the work folder; the target is "DVD"
        QStringList made;   // by the run
        QStringList after;
        QStringList removed;
    };
    // Each case records the tree before the run, adds what the run made, and expects removed to
    // list folders only, children before their parents. A folder that existed before, or that
    // still holds a file from elsewhere, stays.
    const QList<Case> cases = {
        {"the run made the target", {}, {"DVD/VIDEO_TS/VTS_01_1.VOB", "DVD/AUDIO_TS/"}, {},
         {"DVD/VIDEO_TS", "DVD/AUDIO_TS", "DVD"}},
        {"folders of the target's own stay",
         {"DVD/extras/menu.png", "DVD/AUDIO_TS/own.txt"},
         {"DVD/VIDEO_TS/VTS_01_1.VOB"},
         {"DVD/", "DVD/AUDIO_TS/", "DVD/AUDIO_TS/own.txt", "DVD/extras/", "DVD/extras/menu.png"},
         {"DVD/VIDEO_TS"}},
        {"a target the run made keeps what came from elsewhere",
         {},
         {"DVD/VIDEO_TS/", "DVD/AUDIO_TS/", "DVD/other.txt"},
         {"DVD/", "DVD/other.txt"},
         {"DVD/VIDEO_TS", "DVD/AUDIO_TS"}},
        {"a run that made nothing", {"DVD/"}, {}, {"DVD/"}, {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        make(dir.path(), c.before);
        // Built between the two make calls, so it sees only the state before the run.
        const TargetBeforeRun before(dir.path() + "/DVD");
        make(dir.path(), c.made);
        const TargetBeforeRun::Removal removal = before.removeWhatTheRunMade();
        EXPECT_EQ(tree(dir.path()), c.after) << c.name;
        QStringList removed;
        for (const QString& path : removal.removed)
            removed << QDir(dir.path()).relativeFilePath(path);
        EXPECT_EQ(removed, c.removed) << c.name;
        EXPECT_TRUE(removal.failed.isEmpty()) << c.name;
    }
}

TEST(TargetBeforeRun, ARelativeTargetIsTheOneOfTheStartAndAnEmptyOneIsLeftAlone)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    // The relative target is taken while the current folder is the temporary folder; the removal
    // runs from "elsewhere", yet the expected paths lie under the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const TargetBeforeRun relative("DVD/");
    const TargetBeforeRun empty("");
    // The top-level "VIDEO_TS" sits in the folder that was current when the empty target was made,
    // and it is expected to survive.
    make(dir.path(), {"DVD/VIDEO_TS/VTS_01_1.VOB", "VIDEO_TS/mine.txt", "elsewhere/"});
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/elsewhere"));
    const TargetBeforeRun::Removal removal = relative.removeWhatTheRunMade();
    EXPECT_TRUE(empty.removeWhatTheRunMade().removed.isEmpty());
    // The current folder is restored before the checks, so later tests start from where they
    // expect.
    QDir::setCurrent(saved);
    EXPECT_EQ(removal.removed, QStringList({dir.path() + "/DVD/VIDEO_TS", dir.path() + "/DVD"}));
    EXPECT_EQ(tree(dir.path()), QStringList({"VIDEO_TS/", "VIDEO_TS/mine.txt", "elsewhere/"}));
}
