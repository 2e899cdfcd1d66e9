// A finished title is used again only when its record matches what the run would make now:
// the same source (path, size, modification time), plan and settings, and its MPEG whole.

#include "disc/TitleRecord.h"

#include "QtPrinting.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// WriteOnly truncates, so this also replaces a file that already exists, as the broken-record case
// below needs.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The encoding the run wants for a source. Each reuse case changes one field of it. Two copied
// subtitle streams are set so that dropping one of them makes a difference.
TitleEncoding encodingOf(const QString& source)
{
    TitleEncoding e;
    e.source = source;
    e.playTimeMs = 4000;
    e.scale = QStringLiteral("720:576");
    e.videoKbps = 4800;
    e.audioKbps = 192;
    e.copiedSubtitles = {3, 5};
    return e;
}

// The MPEGs here are no MPEGs: their play time is what a reader of real ones would tell.
std::optional<qint64> playTimeOf(const QString&)
{
    // Matches record.mpegPlayTimeMs, so the play-time check passes unless a case swaps in another
    // reader.
    return 4000;
}

// A finished title in the work folder as a run leaves it.
struct FinishedTitle {
    // Owns every file of the title and removes them when the fixture is destroyed, so each case
    // starts from a fresh folder.
    QTemporaryDir folder;
    QString source;
    TitleFiles files;
    TitleRecord record;

    // The hash is taken from the partial file before FinishTitle runs, because FinishTitle moves
    // the partial into place as the MPEG. An empty string from FinishTitle means success.
    FinishedTitle()
    {
        source = folder.filePath(QStringLiteral("holiday.mp4"));
        writeFile(source, "source bytes");
        files = TitleFilesIn(folder.filePath(QStringLiteral("work")), TitleKey(source));
        // TitleFilesIn only computes paths. The work folder must exist before the partial MPEG can
        // be written into it.
        QDir().mkpath(folder.filePath(QStringLiteral("work")));
        writeFile(files.partial, QByteArray(4096, 'm'));
        record.source = StampOf(source);
        // The plan's bitrate (5000) is kept apart from the encoding's own 4800. Reuse compares the
        // plan's, not the title's.
        record.planVideoKbps = 5000;
        record.encoding = encodingOf(source);
        record.mpegBytes = 4096;
        record.mpegPlayTimeMs = 4000;
        record.mpegHash = ContentHash(files.partial);
        EXPECT_EQ(FinishTitle(files, record), QString());
    }
};

} // namespace

TEST(TitleRecordTest, WrittenAndReadBackTheSame)
{
    FinishedTitle title;
    const std::optional<TitleRecord> read = ReadTitleRecord(title.files.record);
    ASSERT_TRUE(read.has_value());
    // Compared through their JSON form, so every field the record stores takes part.
    EXPECT_EQ(TitleRecordJson(*read), TitleRecordJson(title.record));
    EXPECT_FALSE(QFile::exists(title.files.partial)) << "renamed into place";
    EXPECT_TRUE(QFile::exists(title.files.mpeg));
}

TEST(TitleRecordTest, ReusedOnlyWhenEverythingMatches)
{
    struct Change {
        const char* what;
        std::function<void(FinishedTitle&, int& planKbps, TitleEncoding& wanted)> apply;
        bool reused;
    };
    const Change changes[] = {
        {"nothing", [](FinishedTitle&, int&, TitleEncoding&) {}, true},
        // The landing gives a title its own bitrate; the plan's is what the record is made for.
        {"the title's own bitrate", [](FinishedTitle&, int&, TitleEncoding& e) { e.videoKbps = 5100; }, true},
        {"the plan's bitrate", [](FinishedTitle&, int& plan, TitleEncoding&) { plan = 4999; }, false},
        {"the TV standard", [](FinishedTitle&, int&, TitleEncoding& e) { e.tvStandard = TvStandard::Ntsc; }, false},
        {"the aspect", [](FinishedTitle&, int&, TitleEncoding& e) { e.aspect = DvdAspect::Wide16x9; }, false},
        {"the scale", [](FinishedTitle&, int&, TitleEncoding& e) { e.scale = QStringLiteral("720:432"); }, false},
        {"the sound", [](FinishedTitle&, int&, TitleEncoding& e) { e.audioKbps = 224; }, false},
        {"the quality", [](FinishedTitle&, int&, TitleEncoding& e) { e.quality = Quality::Good; }, false},
        {"the passes", [](FinishedTitle&, int&, TitleEncoding& e) { e.twoPass = false; }, false},
        {"the copied bitmap subtitles",
         [](FinishedTitle&, int&, TitleEncoding& e) { e.copiedSubtitles = {3}; }, false},
        {"the source touched",
         [](FinishedTitle& t, int&, TitleEncoding&) {
             QFile file(t.source);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Moves the modification time 30 s ahead while leaving the size unchanged.
             file.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime);
         },
         false},
        {"the source rewritten to another size",
         [](FinishedTitle& t, int&, TitleEncoding&) {
             QFile file(t.source);
             // Appending four bytes changes the size; the time may change as well.
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         false},
        {"the source gone", [](FinishedTitle& t, int&, TitleEncoding&) { QFile::remove(t.source); }, false},
        {"the MPEG cut short",
         [](FinishedTitle& t, int&, TitleEncoding&) { QFile(t.files.mpeg).resize(2048); }, false},
        {"the MPEG damaged in place, same size",
         [](FinishedTitle& t, int&, TitleEncoding&) { OverwriteKeepingTime(t.files.mpeg, 3000, "damage"); }, false},
        {"the source replaced by another of the same size and time",
         [](FinishedTitle& t, int&, TitleEncoding&) { OverwriteKeepingTime(t.source, 0, "SOURCE"); }, false},
        {"the MPEG gone", [](FinishedTitle& t, int&, TitleEncoding&) { QFile::remove(t.files.mpeg); }, false},
        {"the record broken",
         [](FinishedTitle& t, int&, TitleEncoding&) { writeFile(t.files.record, "{\"format\": 1, \"source\""); },
         false},
        {"a record of another format",
         [](FinishedTitle& t, int&, TitleEncoding&) {
             QFile file(t.files.record);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             QByteArray json = file.readAll();
             file.close();
             // Rewrites the format number from 2 to 1 and leaves the rest of the JSON as
             // FinishTitle wrote it.
             json.replace("\"format\": 2", "\"format\": 1");
             writeFile(t.files.record, json);
         },
         false},
    };
    // Each row gets its own FinishedTitle so no change leaks into the next. SCOPED_TRACE names the
    // row in any failure.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        FinishedTitle title;
        int planKbps = 5000;
        TitleEncoding wanted = encodingOf(title.source);
        change.apply(title, planKbps, wanted);
        // The play-time reader is passed in, so these fake MPEGs never have to be parsed.
        const TitleReuse reuse = ReusableTitle(title.files, planKbps, wanted, playTimeOf);
        EXPECT_EQ(reuse.record.has_value(), change.reused);
        // A title with a record that is made again says why.
        EXPECT_EQ(reuse.whyNot.isEmpty(), change.reused) << reuse.whyNot.toStdString();
    }
}

TEST(TitleRecordTest, AnMpegThatPlaysShorterThanItsRecordIsNotReused)
{
    FinishedTitle title;
    const TitleEncoding wanted = encodingOf(title.source);
    // The cut reader gives 2500 ms against the recorded 4000. The unreadable one gives no time at
    // all. Both must refuse reuse.
    const auto cut = [](const QString&) -> std::optional<qint64> { return 2500; };
    const auto unreadable = [](const QString&) -> std::optional<qint64> { return std::nullopt; };
    EXPECT_TRUE(ReusableTitle(title.files, 5000, wanted, playTimeOf).record.has_value());
    EXPECT_FALSE(ReusableTitle(title.files, 5000, wanted, cut).record.has_value());
    EXPECT_FALSE(ReusableTitle(title.files, 5000, wanted, unreadable).record.has_value());
}

TEST(TitleRecordTest, NothingToSayWhereNoTitleWasMade)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("film.mp4"));
    writeFile(source, "bytes");
    const TitleReuse reuse =
        ReusableTitle(TitleFilesIn(folder.path(), TitleKey(source)), 5000, encodingOf(source), playTimeOf);
    EXPECT_FALSE(reuse.record.has_value());
    // With no record at all, whyNot stays empty. This tells "never made" apart from "made but out
    // of date", which does give a reason.
    EXPECT_TRUE(reuse.whyNot.isEmpty());
}

// Same path, same key. Another folder, or a repeat number for the same source twice on a disc,
// gives another key. The readable part comes from the file name with spaces as underscores.
TEST(TitleRecordTest, KeysFollowTheSourcePathAndTellRepeatsApart)
{
    const QString key = TitleKey(QStringLiteral("/videos/Summer 2026.mp4"));
    EXPECT_TRUE(key.startsWith(QStringLiteral("Summer_2026-"))) << key.toStdString();
    EXPECT_EQ(key, TitleKey(QStringLiteral("/videos/Summer 2026.mp4")));
    EXPECT_NE(key, TitleKey(QStringLiteral("/other/Summer 2026.mp4")));
    EXPECT_NE(key, TitleKey(QStringLiteral("/videos/Summer 2026.mp4"), 1));
}

TEST(TitleRecordTest, LeftoversGoAndAFinishedTitleOnlyWhenAsked)
{
    FinishedTitle title;
    writeFile(title.files.partial, "half");
    // The pass log is named with ffmpeg's "-0.log" suffix on the passLog prefix.
    writeFile(title.files.passLog + QStringLiteral("-0.log"), "stats");
    RemoveUnfinishedTitleFiles(title.files);
    EXPECT_FALSE(QFile::exists(title.files.partial));
    EXPECT_FALSE(QFile::exists(title.files.passLog + QStringLiteral("-0.log")));
    EXPECT_TRUE(QFile::exists(title.files.mpeg));
    EXPECT_TRUE(QFile::exists(title.files.record));
    // Only this call takes the finished MPEG and its record.
    RemoveAllTitleFiles(title.files);
    EXPECT_FALSE(QFile::exists(title.files.mpeg));
    EXPECT_FALSE(QFile::exists(title.files.record));
}
