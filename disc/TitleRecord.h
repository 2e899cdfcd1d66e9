#pragma once

#include "disc/TitleEncoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <optional>

// What a finished title in the disc's work folder was made of and with: the source as it was
// (path, size, modification time), the settings, and the MPEG it gave. A run uses a title again
// only when its record matches what it would make now, so nothing stale and nothing
// half-written is ever authored.
//
// The files of a title in the work folder, under one key made of its source's path:
//   <key>.mpg          the finished MPEG, renamed into place only when it is complete
//   <key>.partial.mpg  the MPEG while it is written (removed when a run stops or starts)
//   <key>.json         the record, written before the rename
//   <key>.pass         ffmpeg's pass log prefix

// The format of the record; a record of another format never matches. 2: the source's edges
// and the MPEG's content are hashed.
inline constexpr int kTitleRecordFormat = 2;

struct SourceStamp {
    QString path;          // absolute
    qint64 bytes = -1;
    qint64 modifiedMs = 0; // since the epoch, UTC
    // A hash of the first and the last megabyte: a file replaced by another of the same size
    // and time (a copy that kept the time, a re-download) differs there.
    QByteArray edgesHash;

    bool operator==(const SourceStamp&) const = default;
};

// The source as it is now; bytes -1 when it is gone.
SourceStamp StampOf(const QString& path);

// The hash of a file's whole content, hex; empty when it cannot be read or stop was set while
// it was read (it reads gigabytes: a run that is stopped does not wait for it).
QByteArray ContentHash(const QString& file, const std::atomic_bool* stop = nullptr);

struct TitleRecord {
    int format = kTitleRecordFormat;
    SourceStamp source;
    // The disc plan's bitrate the title was made for: the landing may have given the title
    // itself another one (encoding.videoKbps), which depends on the titles encoded before it.
    int planVideoKbps = 0;
    TitleEncoding encoding;
    qint64 mpegBytes = 0;  // the finished MPEG's size
    qint64 mpegPlayTimeMs = 0;
    QByteArray mpegHash;   // ContentHash of the finished MPEG

    // Whether the record stands for the same title made the same way: the source unchanged,
    // the same plan and the same settings, the actual video bitrate aside.
    bool matches(const SourceStamp& stamp, int planKbps, const TitleEncoding& wanted) const;
};

QByteArray TitleRecordJson(const TitleRecord& record);
// Nothing for a file that is missing, no JSON, of another format or lacks a field.
std::optional<TitleRecord> ReadTitleRecord(const QString& file);
// Written whole or not at all, and on the disk before it returns; the reason on failure.
QString WriteTitleRecord(const QString& file, const TitleRecord& record);

// The key of a title's files: made of its source's absolute path, so that titles moved in the
// list keep their MPEGs; a source that stands twice in the list gets a second key (occurrence 1).
QString TitleKey(const QString& sourcePath, int occurrence = 0);

struct TitleFiles {
    QString mpeg;
    QString partial;
    QString record;
    QString passLog;
};
TitleFiles TitleFilesIn(const QString& workFolder, const QString& key);

// Whether a finished title can be used again: proven, not trusted. Its record matches what the
// run would make now, its source is the same file, and its MPEG is the one the record describes
// (size, content hash, and play time read again). whyNot says why a title that has a record is
// made again; it is empty when there was nothing to reuse.
struct TitleReuse {
    std::optional<TitleRecord> record;
    QString whyNot;
};
using PlayTimeReader = std::function<std::optional<qint64>(const QString& file)>;
TitleReuse ReusableTitle(const TitleFiles& files, int planKbps, const TitleEncoding& wanted,
                         const PlayTimeReader& playTime, const std::atomic_bool* stop = nullptr);

// Makes a finished MPEG final: written to the disk, its record written, then renamed into
// place. Empty when done, otherwise the reason.
QString FinishTitle(const TitleFiles& files, const TitleRecord& record);

// Removes what a title left that cannot be used: the partial MPEG and its pass logs.
void RemoveUnfinishedTitleFiles(const TitleFiles& files);
// Removes every file of the title, a finished MPEG and its record too (before they are made anew,
// or once the disc is made).
void RemoveAllTitleFiles(const TitleFiles& files);
