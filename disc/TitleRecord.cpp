/*
 * Keeps the on-disk proof that a title's MPEG in the work folder is finished and still valid.
 * StampOf and ContentHash fingerprint the source and the MPEG; TitleRecordJson and ReadTitleRecord
 * turn a TitleRecord into JSON and back. FinishTitle flushes the partial MPEG, writes the record
 * and only then renames the MPEG into place. ReusableTitle later re-checks these facts one by one,
 * cheapest first, before a run skips an encode, and the Remove functions clear a title's files by
 * the names TitleFilesIn derives from TitleKey.
 */
#include "disc/TitleRecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Hex characters of the path's SHA-1 kept in a title key.
constexpr int kKeyHashLength = 12;
// Longest file-name part of a key, in characters, counted after unsafe runs are replaced.
constexpr int kKeyNameLength = 40;
// Size of each edge StampOf hashes: the first and the last mebibyte of the source.
constexpr qint64 kEdgeBytes = 1024 * 1024;
// ContentHash reads this much per step and checks stop between reads, so a stop waits for at most
// one 4 MiB read.
constexpr qint64 kHashChunkBytes = 4 * 1024 * 1024;
// A finished MPEG's play time read again may differ from the one read when it was made by the
// rounding of the reader, never by a pack.
constexpr qint64 kPlayTimeToleranceMs = 500;
// Used for the source edges and the whole MPEG alike; TitleKey hashes the path with SHA-1 on its
// own.
constexpr auto kHashAlgorithm = QCryptographicHash::Sha256;

// Any value other than Good is written as "very high"; qualityNamed reads back only these two
// names, so a record naming anything else is rejected.
QString qualityName(Quality quality)
{
    return quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high");
}

std::optional<Quality> qualityNamed(const QString& name)
{
    if (name == qualityName(Quality::Good))
        return Quality::Good;
    if (name == qualityName(Quality::VeryHigh))
        return Quality::VeryHigh;
    return std::nullopt;
}

// A power cut after the rename must not leave a name that points at data still in the cache.
bool syncToDisk(const QString& path)
{
    // Read-only access is enough for fsync; FinishTitle also calls this on the work folder so the
    // renamed entry itself reaches the disk.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// True only when every key is present; a value of the wrong type still passes and is read with the
// to*() defaults below.
bool hasAll(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!object.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

} // namespace

SourceStamp StampOf(const QString& path)
{
    SourceStamp stamp;
    // The path is made absolute before the check, so a stamp taken from another working folder
    // still compares equal.
    stamp.path = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(stamp.path);
    // A missing file keeps bytes at -1, which ReusableTitle reports as a gone source; a file that
    // cannot be opened keeps its size and time but an empty edgesHash.
    if (!info.isFile())
        return stamp;
    stamp.bytes = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    QFile file(stamp.path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    QCryptographicHash hash(kHashAlgorithm);
    hash.addData(file.read(kEdgeBytes));
    // Example: a 3 MiB file hashes 0–1 MiB then 2–3 MiB; a 1.5 MiB file seeks to 1 MiB (the max)
    // so the tail read is the last 0.5 MiB and no byte is hashed twice; a file of 1 MiB or less is
    // hashed once, whole.
    if (stamp.bytes > kEdgeBytes && file.seek(std::max(kEdgeBytes, stamp.bytes - kEdgeBytes)))
        hash.addData(file.read(kEdgeBytes));
    stamp.edgesHash = hash.result().toHex();
    return stamp;
}

QByteArray ContentHash(const QString& path, const std::atomic_bool* stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(kHashAlgorithm);
    while (!file.atEnd()) {
        // A stopped hash returns empty, as a failed one does, so callers must look at stop
        // themselves to tell them apart, as ReusableTitle does.
        if (stop && *stop)
            return QByteArray();
        const QByteArray chunk = file.read(kHashChunkBytes);
        if (chunk.isEmpty())
            return QByteArray(); // a read error before the end
        hash.addData(chunk);
    }
    return hash.result().toHex();
}

bool TitleRecord::matches(const SourceStamp& stamp, int planKbps, const TitleEncoding& wanted) const
{
    // The record's encoding takes the wanted bitrate, so encodings that differ only in the landed
    // videoKbps compare equal; the plan's bitrate is compared through planVideoKbps instead.
    TitleEncoding made = encoding;
    made.videoKbps = wanted.videoKbps;
    // stamp.bytes >= 0 refuses a gone source even when the record also holds -1.
    return format == kTitleRecordFormat && stamp.bytes >= 0 && source == stamp && planVideoKbps == planKbps
           && made == wanted;
}

// Field names here must match ReadTitleRecord's; twoPass is stored as a pass count, 1 or 2, and
// both hashes as Latin-1 hex text.
QByteArray TitleRecordJson(const TitleRecord& r)
{
    const TitleEncoding& e = r.encoding;
    const QJsonObject source{{"path", r.source.path},
                             {"bytes", r.source.bytes},
                             {"modifiedMs", r.source.modifiedMs},
                             {"edgesHash", QString::fromLatin1(r.source.edgesHash)}};
    QJsonArray audioTracks;
    for (const EncodedAudio& track : e.audioTracks)
        audioTracks.append(QJsonObject{{"streamIndex", track.streamIndex},
                                       {"silent", track.silent},
                                       {"channels", track.channels},
                                       {"kbps", track.kbps}});
    QJsonArray copiedSubtitles;
    for (const int stream : e.copiedSubtitles)
        copiedSubtitles.append(stream);
    const QJsonObject encoding{{"source", e.source},
                               {"playTimeMs", e.playTimeMs},
                               {"tvStandard", NameOf(e.tvStandard)},
                               {"aspect", NameOf(e.aspect)},
                               {"scale", e.scale},
                               {"videoKbps", e.videoKbps},
                               {"audioKbps", e.audioKbps},
                               {"audioChannels", e.audioChannels},
                               {"silent", e.silent},
                               {"quality", qualityName(e.quality)},
                               {"passes", e.twoPass ? 2 : 1},
                               {"audioTracks", audioTracks},
                               {"subtitles", QJsonArray::fromStringList(e.subtitles)},
                               {"burnFilter", e.burnFilter},
                               {"copiedSubtitles", copiedSubtitles}};
    const QJsonObject mpeg{
        {"bytes", r.mpegBytes}, {"playTimeMs", r.mpegPlayTimeMs}, {"hash", QString::fromLatin1(r.mpegHash)}};
    const QJsonObject record{{"format", r.format},
                             {"source", source},
                             {"planVideoKbps", r.planVideoKbps},
                             {"encoding", encoding},
                             {"mpeg", mpeg}};
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

std::optional<TitleRecord> ReadTitleRecord(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // toInt(-1) makes a missing or non-numeric format fail the check instead of reading as 0.
    if (root.value("format").toInt(-1) != kTitleRecordFormat || !hasAll(root, {"source", "planVideoKbps", "encoding", "mpeg"}))
        return std::nullopt;
    const QJsonObject source = root.value("source").toObject();
    const QJsonObject encoding = root.value("encoding").toObject();
    const QJsonObject mpeg = root.value("mpeg").toObject();
    // audioTracks, subtitles, burnFilter and copiedSubtitles are not required, so records without
    // them still parse, with those fields empty.
    if (!hasAll(source, {"path", "bytes", "modifiedMs", "edgesHash"})
        || !hasAll(encoding, {"source", "playTimeMs", "tvStandard", "aspect", "scale", "videoKbps", "audioKbps",
                              "audioChannels", "silent", "quality", "passes"})
        || !hasAll(mpeg, {"bytes", "playTimeMs", "hash"}))
        return std::nullopt;

    TitleRecord r;
    r.format = kTitleRecordFormat;
    r.source.path = source.value("path").toString();
    // A missing or non-integer size reads as -1, which no existing source's stamp equals.
    r.source.bytes = source.value("bytes").toInteger(-1);
    r.source.modifiedMs = source.value("modifiedMs").toInteger();
    r.source.edgesHash = source.value("edgesHash").toString().toLatin1();
    r.planVideoKbps = root.value("planVideoKbps").toInt();
    TitleEncoding& e = r.encoding;
    e.source = encoding.value("source").toString();
    e.playTimeMs = encoding.value("playTimeMs").toInteger();
    const QString standard = encoding.value("tvStandard").toString();
    // A name that is neither value rejects the whole record rather than falling back to a default.
    if (standard != NameOf(TvStandard::Pal) && standard != NameOf(TvStandard::Ntsc))
        return std::nullopt;
    e.tvStandard = standard == NameOf(TvStandard::Ntsc) ? TvStandard::Ntsc : TvStandard::Pal;
    const QString aspect = encoding.value("aspect").toString();
    if (aspect != NameOf(DvdAspect::Standard4x3) && aspect != NameOf(DvdAspect::Wide16x9))
        return std::nullopt;
    e.aspect = aspect == NameOf(DvdAspect::Wide16x9) ? DvdAspect::Wide16x9 : DvdAspect::Standard4x3;
    e.scale = encoding.value("scale").toString();
    e.videoKbps = encoding.value("videoKbps").toInt();
    e.audioKbps = encoding.value("audioKbps").toInt();
    e.audioChannels = encoding.value("audioChannels").toInt();
    e.silent = encoding.value("silent").toBool();
    // A record without them was made before titles had several tracks: it matches no title now.
    for (const QJsonValue& value : encoding.value("audioTracks").toArray()) {
        const QJsonObject track = value.toObject();
        // A track without streamIndex reads as -1, the index TitleAudioInSet gives a silent track.
        e.audioTracks << EncodedAudio{track.value("streamIndex").toInt(-1), track.value("silent").toBool(),
                                      track.value("channels").toInt(), track.value("kbps").toInt()};
    }
    // Without them, a title made before subtitles were put on the disc: none, which matches a
    // title that wants none.
    for (const QJsonValue& value : encoding.value("subtitles").toArray())
        e.subtitles << value.toString();
    e.burnFilter = encoding.value("burnFilter").toString();
    for (const QJsonValue& value : encoding.value("copiedSubtitles").toArray())
        e.copiedSubtitles << value.toInt();
    const std::optional<Quality> quality = qualityNamed(encoding.value("quality").toString());
    if (!quality)
        return std::nullopt;
    e.quality = *quality;
    // A non-numeric value reads as 0 and rejects the record like any count other than 1 or 2.
    const int passes = encoding.value("passes").toInt();
    if (passes != 1 && passes != 2)
        return std::nullopt;
    e.twoPass = passes == 2;
    // A missing size reads as -1, which ReusableTitle refuses as not the MPEG's size.
    r.mpegBytes = mpeg.value("bytes").toInteger(-1);
    r.mpegPlayTimeMs = mpeg.value("playTimeMs").toInteger();
    r.mpegHash = mpeg.value("hash").toString().toLatin1();
    return r;
}

QString WriteTitleRecord(const QString& file, const TitleRecord& record)
{
    // QSaveFile writes beside the file and renames it into place once it is on the disk.
    QSaveFile out(file);
    const QByteArray json = TitleRecordJson(record);
    // On any failure the QSaveFile is destroyed without commit, so an existing record is left as
    // it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit())
        return QStringLiteral("Cannot write %1: %2").arg(file, out.errorString());
    return QString();
}

QString TitleKey(const QString& sourcePath, int occurrence)
{
    const QString path = QFileInfo(sourcePath).absoluteFilePath();
    // The file name makes the work folder readable; the hash of the whole path makes it unique.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    // Example: "/films/My Film (2).mkv" has the base name "My Film (2)" and gives "My_Film_2_",
    // each run of unsafe characters becoming one underscore.
    QString name = QFileInfo(path).completeBaseName().replace(unsafe, QStringLiteral("_")).left(kKeyNameLength);
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex())
            .left(kKeyHashLength);
    // An empty base name, as for a file named ".mkv", leaves the key as the hash alone.
    QString key = name.isEmpty() ? hash : name + QLatin1Char('-') + hash;
    // Occurrence 1 appends "-2": the first copy of a source has no suffix, the second ends in
    // "-2".
    if (occurrence > 0)
        key += QStringLiteral("-%1").arg(occurrence + 1);
    return key;
}

TitleFiles TitleFilesIn(const QString& workFolder, const QString& key)
{
    const QString base = QDir(workFolder).filePath(key);
    // In the order of TitleFiles' fields: mpeg, partial, record, passLog.
    return {base + QStringLiteral(".mpg"), base + QStringLiteral(".partial.mpg"), base + QStringLiteral(".json"),
            base + QStringLiteral(".pass")};
}

TitleReuse ReusableTitle(const TitleFiles& files, int planKbps, const TitleEncoding& wanted,
                         const PlayTimeReader& playTime, const std::atomic_bool* stop)
{
    // Returned as is, with no record and no whyNot, when there is nothing to reuse.
    TitleReuse reuse;
    if (!QFileInfo::exists(files.record))
        return reuse;
    const std::optional<TitleRecord> record = ReadTitleRecord(files.record);
    if (!record) {
        reuse.whyNot = QStringLiteral("its record cannot be read or is of an older kind");
        return reuse;
    }
    // The checks run cheapest first: the record and the source's edges are read before the MPEG is
    // hashed whole.
    const SourceStamp source = StampOf(wanted.source);
    if (source.bytes < 0) {
        reuse.whyNot = QStringLiteral("its source is gone");
        return reuse;
    }
    if (!(record->source == source)) {
        reuse.whyNot = QStringLiteral("its source has changed since");
        return reuse;
    }
    // Reached only with an equal source stamp, so what differs here is the format, the plan's
    // bitrate or the settings.
    if (!record->matches(source, planKbps, wanted)) {
        reuse.whyNot = QStringLiteral("it was made with other settings or for another plan");
        return reuse;
    }
    const QFileInfo mpeg(files.mpeg);
    if (!mpeg.isFile()) {
        reuse.whyNot = QStringLiteral("its MPEG is gone");
        return reuse;
    }
    // A recorded size of zero or less is refused even when the file's size equals it.
    if (mpeg.size() != record->mpegBytes || record->mpegBytes <= 0) {
        reuse.whyNot = QStringLiteral("its MPEG is not the size its record names");
        return reuse;
    }
    const QByteArray hash = ContentHash(files.mpeg, stop);
    // A stopped hash returns an empty TitleReuse without whyNot, so a stop is not reported as a
    // damaged MPEG.
    if (stop && *stop)
        return TitleReuse{};
    if (hash.isEmpty() || hash != record->mpegHash) {
        reuse.whyNot = QStringLiteral("its MPEG is not the one its record describes (damaged or replaced)");
        return reuse;
    }
    const std::optional<qint64> playTimeMs = playTime(files.mpeg);
    // Example: a record of 5,400,000 ms accepts a reread of 5,399,600 (400 off) but not 5,399,400
    // (600 off); an unreadable play time fails too.
    if (!playTimeMs || std::abs(*playTimeMs - record->mpegPlayTimeMs) > kPlayTimeToleranceMs) {
        reuse.whyNot = QStringLiteral("its MPEG does not play as long as its record says");
        return reuse;
    }
    reuse.record = record;
    return reuse;
}

QString FinishTitle(const TitleFiles& files, const TitleRecord& record)
{
    // The MPEG's data is flushed before the record that vouches for it is written.
    if (!syncToDisk(files.partial))
        return QStringLiteral("Cannot write %1 to the disk: %2")
            .arg(files.partial, QString::fromLocal8Bit(std::strerror(errno)));
    // The record first: a stop between the two leaves a record without its MPEG, which is never
    // used; never an MPEG beside a record of another one (the old pair was removed before the
    // encode began).
    const QString recordFailure = WriteTitleRecord(files.record, record);
    if (!recordFailure.isEmpty())
        return recordFailure;
    // A failure here leaves a record with no MPEG beside it, which ReusableTitle refuses as gone.
    if (std::rename(QFile::encodeName(files.partial).constData(), QFile::encodeName(files.mpeg).constData()) != 0)
        return QStringLiteral("Cannot rename %1 to %2: %3")
            .arg(files.partial, files.mpeg, QString::fromLocal8Bit(std::strerror(errno)));
    // Flushes the folder so the new name survives a power cut; its result is ignored, as the MPEG
    // and its record are already in place.
    syncToDisk(QFileInfo(files.mpeg).absolutePath());
    return QString();
}

void RemoveUnfinishedTitleFiles(const TitleFiles& files)
{
    QFile::remove(files.partial);
    // ffmpeg's mpeg2video writes its pass log as "<prefix>-0.log" (one per output stream).
    const QFileInfo log(files.passLog);
    QDir folder = log.absoluteDir();
    // Example: passLog "/work/k.pass" matches "/work/k.pass-0.log"; the pattern takes any file in
    // that folder whose name begins with "k.pass-".
    for (const QString& name : folder.entryList({log.fileName() + QStringLiteral("-*")}, QDir::Files))
        folder.remove(name);
}

void RemoveAllTitleFiles(const TitleFiles& files)
{
    // The MPEG is removed before its record, so an interruption leaves at worst a record without
    // its MPEG, which is never used.
    RemoveUnfinishedTitleFiles(files);
    QFile::remove(files.mpeg);
    QFile::remove(files.record);
}
