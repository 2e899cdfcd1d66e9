/*
 * Tests how a disc project is saved to and read from its file through SaveDiscProject,
 * ReadDiscProject and CheckDiscProjectTarget, each test inside the fixture's own temporary folder.
 * A project saved in code is read back and compared field by field. Hand-written JSON texts check
 * that relative paths resolve beside the project, that a format-1 project gets today's defaults,
 * and that broken input is refused with a message naming the file and the cause, without the file
 * being changed. Pipes, devices, folders and oversized files must be refused quickly, and a save
 * must refuse to overwrite anything that is not a project while keeping a replaced project's
 * permissions.
 */
#include "disc/DiscProjectFile.h"

#include "QtPrinting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every file a test makes goes into folder_, which QTemporaryDir removes along with the fixture,
// so each test starts in an empty folder.
class DiscProjectFileTest : public ::testing::Test {
protected:
    // Creates the file empty, or empties it, and returns its path. EXPECT is used because gtest's
    // ASSERT macros only work in functions returning void; if the open fails, the path is still
    // returned and the test goes on.
    QString touch(const QString& name)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // Writes the bytes exactly as given. They reach the disk when QFile is destroyed at return, so
    // the file is complete before the caller reads it.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Only names a file in the folder and creates nothing, for files that must not exist or that
    // the test makes in another way.
    QString path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(DiscProjectFileTest, ASavedProjectReadsBackTheSame)
{
    DiscProject project;
    // The sources are touched so that they exist, since a read refuses missing videos. The first
    // name mixes a comma, angle brackets, an ampersand, quotes and non-ASCII, and the second
    // source has a space, so escaping must survive the round trip.
    project.titles = {{touch("a.mp4"), QStringLiteral("Beach, day 1 <&> \"ü\""), {}},
                      {touch("b c.mkv"), QStringLiteral("Mountains"), {}}};
    DiscSettings& s = project.settings;
    s.name = QStringLiteral("Holiday 2026");
    s.tvStandard = TvStandard::Ntsc;
    s.capacityBytes = 123'456'789;
    s.fixedVideoKbps = 4500;
    s.audioKbps = 224;
    s.quality = Quality::Good;
    s.twoPass = false;
    s.chapterMinutes = 10;
    // Every menu field is set away from its default, including an existing background picture, so
    // that the whole-struct comparison below catches any field that is lost.
    s.menu = {MenuChoice::Off, QStringLiteral("Our summer \"26\""), QStringLiteral("sunset"), touch("sky.jpg")};

    const QString file = path("disc.tamseldisc");
    // An empty error string means the save succeeded.
    ASSERT_EQ(SaveDiscProject(file, project), QString());
    const DiscProjectRead read = ReadDiscProject(file);
    // On failure, read.project is empty and read.error says why, so the error is printed with the
    // assertion.
    ASSERT_TRUE(read.project) << read.error.toStdString();
    ASSERT_EQ(read.project->titles.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read.project->titles[i].source, project.titles[i].source);
        EXPECT_EQ(read.project->titles[i].name, project.titles[i].name);
    }
    const DiscSettings& r = read.project->settings;
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.tvStandard, s.tvStandard);
    EXPECT_EQ(r.capacityBytes, s.capacityBytes);
    EXPECT_EQ(r.fixedVideoKbps, s.fixedVideoKbps);
    EXPECT_EQ(r.audioKbps, s.audioKbps);
    EXPECT_EQ(r.quality, s.quality);
    EXPECT_EQ(r.twoPass, s.twoPass);
    EXPECT_EQ(r.chapterMinutes, s.chapterMinutes);
    EXPECT_EQ(r.menu, s.menu);

    // Filling the disc comes back as filling, not as a bitrate.
    project.settings.fixedVideoKbps.reset();
    // The capacity is changed too, so the second read shows that a capacity saved as the
    // dual-layer size comes back as exactly that size.
    project.settings.capacityBytes = kDualLayerDvdBytes;
    ASSERT_EQ(SaveDiscProject(file, project), QString());
    const DiscProjectRead again = ReadDiscProject(file);
    ASSERT_TRUE(again.project) << again.error.toStdString();
    EXPECT_TRUE(again.project->settings.fillsDisc());
    EXPECT_EQ(again.project->settings.capacityBytes, kDualLayerDvdBytes);
}

TEST_F(DiscProjectFileTest, SourcesNamedRelativeToTheProjectAreFoundBesideIt)
{
    touch("clip.mp4");
    // Holds no disc section and a title with only its source, a bare file name that the reader
    // must resolve against the project's own folder.
    const QString file = write("rel.tamseldisc", R"({"kind": "tamsel-disc", "format": 1,
        "titles": [{"source": "clip.mp4"}]})");
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    EXPECT_EQ(read.project->titles[0].source, path("clip.mp4"));
    // With no name in the file, the title is named after its source's file name without the
    // extension, and with no bitrate the disc is filled.
    EXPECT_EQ(read.project->titles[0].name, QStringLiteral("clip"));
    EXPECT_TRUE(read.project->settings.fillsDisc());
}

TEST_F(DiscProjectFileTest, BrokenProjectsAreRefusedNamingFileAndCause)
{
    touch("there.mp4");
    // Each cause is only a substring that the error must contain, so it can stop short of parts of
    // the message that depend on the path.
    struct Case {
        const char* name;
        QByteArray text;
        const char* cause;
    };
    // The cases cover truncated JSON, a missing kind, a newer format, a bad menu choice, a menu
    // that is not an object, a missing video, a wrongly typed bitrate, an unknown capacity name
    // and a title with no source. In the missing case, there.mp4 exists, so only title 2 should be
    // listed.
    const Case cases[] = {
        {"broken.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "titles": [)", "it is not a disc project ("},
        {"other.tamseldisc", R"({"format": 1, "titles": []})", "it is not a disc project"},
        {"newer.tamseldisc", R"({"kind": "tamsel-disc", "format": 7, "titles": []})",
         "saved by a newer Tamsel (format 7; this one reads up to 2)"},
        {"menu.tamseldisc", R"({"kind": "tamsel-disc", "format": 2, "disc": {"menu": {"show": "maybe"}}, "titles": []})",
         "the menu's \"show\" should be \"automatic\", \"on\" or \"off\""},
        {"menukind.tamseldisc", R"({"kind": "tamsel-disc", "format": 2, "disc": {"menu": "on"}, "titles": []})",
         "the disc's \"menu\" should be an object"},
        {"missing.tamseldisc",
         R"({"kind": "tamsel-disc", "format": 1, "titles": [{"source": "there.mp4"}, {"source": "gone.mp4"}]})",
         "these videos are missing:\ntitle 2: "},
        {"kinds.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "disc": {"audioBitrate": "loud"}, "titles": []})",
         "the disc's \"audioBitrate\" should be a whole number from 32 to 448"},
        {"capacity.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "disc": {"capacity": "blu-ray"}, "titles": []})",
         "\"capacity\" should be"},
        {"nosource.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "titles": [{"name": "x"}]})",
         "title 1's \"source\" should be the video's path"},
    };
    for (const Case& c : cases) {
        const QString file = write(QString::fromLatin1(c.name), c.text);
        const DiscProjectRead read = ReadDiscProject(file);
        EXPECT_FALSE(read.project) << c.name;
        // Every refusal must name the file it was reading, along with the cause checked on the
        // next line.
        EXPECT_TRUE(read.error.contains(file)) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.cause))) << c.name << ": " << read.error.toStdString();
        // Reading never changes what it reads.
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        // The bytes on disk must equal exactly what was written, so a refused read leaves the file
        // as it was.
        EXPECT_EQ(back.readAll(), c.text);
    }
    // A file that does not exist is only checked for naming its path in the error.
    const DiscProjectRead none = ReadDiscProject(path("nothing.tamseldisc"));
    EXPECT_TRUE(none.error.contains(path("nothing.tamseldisc"))) << none.error.toStdString();
}

TEST_F(DiscProjectFileTest, AProjectOfTheFirstFormatGetsTheMenuANewProjectGets)
{
    touch("a.mp4");
    // A format-1 text with no menu section, whose two titles share one source, which the reader
    // accepts.
    const QString file = write("old.tamseldisc", R"({"kind": "tamsel-disc", "format": 1,
        "disc": {"name": "Old", "tvStandard": "PAL"}, "titles": [{"source": "a.mp4"}, {"source": "a.mp4"}]})");
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    // An old project reads back with a default-constructed menu, and that default asks for a menu
    // on a disc of two titles.
    EXPECT_EQ(read.project->settings.menu, DiscMenuSettings{});
    EXPECT_TRUE(WantsMenu(read.project->settings.menu, 2));

    // A background named relative to the project is found beside it.
    const QString relative = write("rel.tamseldisc", R"({"kind": "tamsel-disc", "format": 2,
        "disc": {"menu": {"show": "on", "background": "pictures/sky.png"}}, "titles": [{"source": "a.mp4"}]})");
    const DiscProjectRead withMenu = ReadDiscProject(relative);
    ASSERT_TRUE(withMenu.project) << withMenu.error.toStdString();
    EXPECT_EQ(withMenu.project->settings.menu.choice, MenuChoice::On);
    // The pictures folder is never created, yet the read succeeds, so the background is resolved
    // beside the project but not checked for existence.
    EXPECT_EQ(withMenu.project->settings.menu.background, path("pictures/sky.png"));
}

TEST_F(DiscProjectFileTest, ASaveThatCannotBeWrittenSaysWhy)
{
    DiscProject project;
    project.titles = {{touch("a.mp4"), QStringLiteral("A"), {}}};
    // The parent folders do not exist, so the file cannot be created.
    const QString file = path("no/such/folder/disc.tamseldisc");
    const QString error = SaveDiscProject(file, project);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot save the disc project ") + file)) << error.toStdString();
    // A failed save must not leave a file, even a partial one, at the target.
    EXPECT_FALSE(QFile::exists(file));
}

// A project that names this many titles, each with the entry given (sources beside it).
QByteArray ProjectOfTitles(int count, const QByteArray& entry)
{
    // Joins count copies of the entry with commas, for example count 2 and entry E give titles
    // [E,E]. A count of 0 gives an empty list.
    QByteArray text = R"({"kind": "tamsel-disc", "format": 2, "titles": [)";
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + entry;
    return text + "]}";
}

TEST_F(DiscProjectFileTest, SpecialAndHugeFilesAreRefusedAtOnceNamingWhatTheyAre)
{
    // Makes a real named pipe, which a plain open for reading would block on until a writer
    // appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.tamseldisc")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder.tamseldisc")));
    // Sparse: gigabytes on paper, nothing on the disk.
    QFile huge(path("huge.tamseldisc"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(R"({"kind": "tamsel-disc", "format": 2, "titles": [)");
    // Resizing to 3 << 30 = 3,221,225,472 bytes makes a sparse file. The expected message below
    // shows this size as 3222 MB against the 4 MB limit.
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
    huge.close();
    const struct {
        QString file;
        const char* what;
    } rows[] = {
        {path("pipe.tamseldisc"), "it is a named pipe (FIFO), not a disc project"},
        {QStringLiteral("/dev/zero"), "it is a device, not a disc project"},
        {QStringLiteral("/dev/null"), "it is a device, not a disc project"},
        {path("folder.tamseldisc"), "it is a folder, not a disc project"},
        {path("huge.tamseldisc"), "it is too large to be a disc project (3222 MB; a project is at most 4 MB)"},
    };
    for (const auto& row : rows) {
        QElapsedTimer clock;
        clock.start();
        // Read aside, so that a read that waits for a writer fails here instead of hanging.
        auto reading = std::async(std::launch::async, [&] { return ReadDiscProject(row.file); });
        // A std::async future blocks in its destructor until the task ends. If the read is stuck
        // in opening the FIFO, opening it for writing releases it, so that FAIL can return instead
        // of hanging the test.
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            QFile writer(row.file);
            writer.open(QIODevice::WriteOnly); // lets a reader that waits on the FIFO go on
            FAIL() << "reading " << row.file.toStdString() << " did not end";
        }
        const DiscProjectRead read = reading.get();
        // Under three seconds, so each refusal must come from what the file is, not from reading
        // its contents.
        EXPECT_LT(clock.elapsed(), 3000) << row.file.toStdString();
        EXPECT_FALSE(read.project) << row.file.toStdString();
        // The whole message is compared, not a substring, so wording, prefix and path must all
        // match.
        EXPECT_EQ(read.error, "Cannot open the disc project " + row.file + ": " + row.what);
    }
}

TEST_F(DiscProjectFileTest, FieldsWithValuesThisProgramNeverWritesAreRefusedByName)
{
    touch("a.mp4");
    const QByteArray head = R"({"kind": "tamsel-disc", )";
    const QByteArray oneTitle = R"("titles": [{"source": "a.mp4"}]})";
    // Builds a format-2 project of one existing title whose tracks value is the given JSON text,
    // so each row varies only the tracks.
    const auto withTracks = [&](const QByteArray& tracks) {
        return head + R"("format": 2, "titles": [{"source": "a.mp4", "tracks": )" + tracks + "}]}";
    };
    // The same cause is expected for negative, zero, fractional, huge, string and null format
    // values.
    const QString format = "\"format\" should be a small whole number (this Tamsel reads formats 1 to 2)";
    // Both capacity forms are refused: a negative number written as a string, and a byte count
    // given as a JSON number. A shownSubtitle of 4 with one subtitle is refused with the range -1
    // to 0, so the upper bound follows the subtitle count.
    const struct {
        QByteArray text;
        QString cause;
    } rows[] = {
        {head + R"("format": -1, )" + oneTitle, format},
        {head + R"("format": 0, )" + oneTitle, format},
        {head + R"("format": 1.5, )" + oneTitle, format},
        {head + R"("format": 1e9, )" + oneTitle, format},
        {head + R"("format": "2", )" + oneTitle, format},
        {head + R"("format": null, )" + oneTitle, format},
        {head + oneTitle, "its format number is missing"},
        {head + R"("format": 3, )" + oneTitle, "saved by a newer Tamsel (format 3; this one reads up to 2)"},
        {head + R"("format": 2, "disc": {"capacity": "blu-ray"}, )" + oneTitle,
         "the disc's \"capacity\" should be \"dvd5\", \"dvd9\", \"mini\" or a number of bytes"},
        {head + R"("format": 2, "disc": {"capacity": "-4700000000"}, )" + oneTitle, "the disc's \"capacity\" should be"},
        {head + R"("format": 2, "disc": {"capacity": 4700000000}, )" + oneTitle, "the disc's \"capacity\" should be"},
        {withTracks(R"("all")"), "title 1's tracks should be an object"},
        {withTracks(R"({"audio": "first"})"), "title 1's tracks: \"audio\" should be a list"},
        {withTracks(R"({"audio": [7]})"), "title 1's tracks: \"audio\" 1 should be an object"},
        {withTracks(R"({"audio": [{"index": -3}]})"),
         "title 1's tracks: \"audio\" 1: \"index\" should be a whole number from 0 to 9999"},
        {withTracks(R"({"audio": [{"index": 1}, {"index": 1.5}]})"),
         "title 1's tracks: \"audio\" 2: \"index\" should be a whole number"},
        {withTracks(R"({"audio": [{"index": 1, "language": "xx"}]})"),
         "title 1's tracks: \"audio\" 1: \"language\" should be a language code"},
        {withTracks(R"({"audio": [], "subtitles": [{"file": ""}]})"),
         "title 1's tracks: \"subtitles\" 1: \"file\" should be the subtitle file's path"},
        {withTracks(R"({"audio": [], "subtitles": [{"index": 2}], "shownSubtitle": 4})"),
         "title 1's tracks: \"shownSubtitle\" should be a whole number from -1 to 0"},
        {withTracks(R"({"audio": [], "burnedSubtitle": "yes"})"),
         "title 1's tracks: \"burnedSubtitle\" should be an object"},
        // Refused before any source is looked for: none of these is there.
        {ProjectOfTitles(100, R"({"source": "gone.mp4"})"), "\"titles\" holds 100 titles; a disc holds at most 99"},
    };
    // Numbers the files bad1, bad2 and so on, so that no row overwrites another row's file.
    int i = 0;
    for (const auto& row : rows) {
        const QString file = write(QStringLiteral("bad%1.tamseldisc").arg(++i), row.text);
        const DiscProjectRead read = ReadDiscProject(file);
        EXPECT_FALSE(read.project) << row.text.toStdString();
        // The error must start with the common prefix and the file's path, before any cause.
        EXPECT_TRUE(read.error.startsWith("Cannot open the disc project " + file + ": ")) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(row.cause)) << row.text.toStdString() << "\n" << read.error.toStdString();
    }

    // What this program writes reads back: 99 titles, a chosen track set with a language.
    const DiscProjectRead most = ReadDiscProject(write("most.tamseldisc", ProjectOfTitles(99, R"({"source": "a.mp4"})")));
    ASSERT_TRUE(most.project) << most.error.toStdString();
    EXPECT_EQ(most.project->titles.size(), 99);
    // a.srt is never created and its language is empty, yet the read succeeds; shownSubtitle 0 is
    // within the range for one subtitle.
    const DiscProjectRead chosen = ReadDiscProject(write(
        "chosen.tamseldisc",
        withTracks(R"({"audio": [{"index": 1, "language": "de"}], "subtitles": [{"file": "a.srt", "language": ""}],
                       "shownSubtitle": 0, "burnedSubtitle": {"index": 3, "language": "en"}})")));
    ASSERT_TRUE(chosen.project) << chosen.error.toStdString();
    // value(0) gives a default entry when the list is empty, so a lost track fails this comparison
    // instead of indexing out of range.
    EXPECT_EQ(chosen.project->titles[0].tracks.audio.value(0).dvdLanguage, "de");
    EXPECT_EQ(chosen.project->titles[0].tracks.shownSubtitle, 0);
}

TEST_F(DiscProjectFileTest, ASaveReplacesOnlyAProjectAndKeepsItsPermissions)
{
    DiscProject project;
    project.titles = {{touch("a.mp4"), QStringLiteral("A"), {}}};
    const QByteArray video = "\x00\x00\x00\x18" "ftypmp42 not really a video";
    const QString notes = write("notes.txt", "my notes\n");
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    const struct {
        QString file;
        QString what;
    } others[] = {
        {write("film.mp4", video), "is there and is not a disc project"},
        {notes, "is there and is not a disc project"},
        {write("other.tamseldisc", R"({"kind": "another-program", "format": 1})"), "is there and is not a disc project"},
        {path("folder"), "is a folder"},
        {QStringLiteral("/dev/null"), "is a device"},
    };
    // For each target that is not a project, CheckDiscProjectTarget must classify it as Other, the
    // save must give exactly its refusal text, and any readable contents must stay byte for byte
    // as before. The folder cannot be opened, so its contents are not compared and the later isDir
    // check covers it.
    for (const auto& other : others) {
        QByteArray before;
        if (QFile file(other.file); file.open(QIODevice::ReadOnly))
            before = file.readAll();
        const DiscProjectTarget target = CheckDiscProjectTarget(other.file);
        EXPECT_EQ(target.kind, DiscProjectTarget::Kind::Other) << other.file.toStdString();
        const QString error = SaveDiscProject(other.file, project);
        EXPECT_EQ(error, "The disc project is not saved: " + other.file + " " + other.what + ", and it is kept as it is");
        EXPECT_EQ(error, target.refusal);
        if (QFile file(other.file); file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), before) << other.file.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());

    // A path where nothing exists is free, and a file this program saved counts as a project, with
    // a question to replace it instead of a refusal.
    EXPECT_EQ(CheckDiscProjectTarget(path("new.tamseldisc")).kind, DiscProjectTarget::Kind::Free);
    const QString saved = path("saved.tamseldisc");
    ASSERT_EQ(SaveDiscProject(saved, project), QString());
    const DiscProjectTarget again = CheckDiscProjectTarget(saved);
    EXPECT_EQ(again.kind, DiscProjectTarget::Kind::Project);
    EXPECT_EQ(again.question, "The disc project " + saved + " is there already. Replace it?");
    // Replaced whole, with the permissions the user gave it.
    ASSERT_TRUE(QFile::setPermissions(saved, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    project.settings.name = QStringLiteral("Renamed");
    // The second save must replace the whole file, as the renamed project read back next shows.
    ASSERT_EQ(SaveDiscProject(saved, project), QString());
    EXPECT_EQ(ReadDiscProject(saved).project->settings.name, "Renamed");
    // The owner's, group's and others' bits (Qt's "user" bits say what this process may do).
    EXPECT_EQ(QFileInfo(saved).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

} // namespace
