/*
 * Builds the ffprobe call that lists a source's streams as JSON and turns its output into
 * SourceTracks. The result holds a video start time, one AudioTrack per sound stream and one
 * SubtitleTrack per subtitle stream; other stream types are skipped. Tags are matched whatever
 * their case, and numbers are read whether ffprobe wrote them as numbers or as strings. Language
 * labels become DVD codes through DvdLanguageCode. For DVD bitmap subtitles, HexDumpBytes turns
 * the private-data dump back into bytes and VobSubPalette reads them.
 */
#include "tracks/FfprobeStreams.h"

#include "tracks/LanguageCodes.h"
#include "tracks/SubtitleExtraction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

// Codecs not listed here, including any other bitmap format, count as Other.
SubtitleKind kindOfCodec(const QString& codec)
{
    if (codec == QLatin1String("subrip") || codec == QLatin1String("srt"))
        return SubtitleKind::Srt;
    if (codec == QLatin1String("ass") || codec == QLatin1String("ssa"))
        return SubtitleKind::Ass;
    if (codec == QLatin1String("mov_text"))
        return SubtitleKind::MovText;
    if (codec == QLatin1String("webvtt"))
        return SubtitleKind::WebVtt;
    if (codec == QLatin1String("dvd_subtitle"))
        return SubtitleKind::DvdBitmap;
    if (codec == QLatin1String("hdmv_pgs_subtitle"))
        return SubtitleKind::PgsBitmap;
    return SubtitleKind::Other;
}

// Matroska files written by other muxers keep their tags in upper case ("LANGUAGE", "TITLE").
QString tag(const QJsonObject& stream, const QString& name)
{
    const QJsonObject tags = stream.value(QStringLiteral("tags")).toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        // The first key that matches regardless of case wins, and its value is trimmed. A missing
        // tag gives an empty text.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString().trimmed();
    }
    return QString();
}

bool disposition(const QJsonObject& stream, const QString& name)
{
    // A missing disposition object or flag reads as 0, which means false.
    return stream.value(QStringLiteral("disposition")).toObject().value(name).toInt() != 0;
}

// ffprobe writes some numbers as strings ("sample_rate": "48000").
int number(const QJsonObject& stream, const QString& name)
{
    const QJsonValue value = stream.value(name);
    // A string that is not a whole number, or a missing key, gives 0.
    return value.isString() ? value.toString().toInt() : value.toInt();
}

} // namespace

ToolCommand StreamProbeCommand(const QString& source, const QString& program)
{
    // A name that begins with "-" would be an option, one with "name:" in front a protocol.
    const QString input = source.startsWith(QLatin1Char('/')) ? source : QStringLiteral("file:") + source;
    const QStringList args = {"-v", "error", "-hide_banner", "-print_format", "json", "-show_streams", "-show_data",
                              input};
    return {program, args, OneLineForm(QStringLiteral("ffprobe"), args, {args.size() - 1})};
}

SourceTracks ParseStreamProbe(const QByteArray& json, const QString& source)
{
    SourceTracks tracks;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Bad JSON, a top level that is not an object, or no streams array all give the error with
    // empty lists. A valid but empty array gives no error and no tracks.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(QStringLiteral("streams")).isArray()) {
        tracks.error = QStringLiteral("The streams of %1 cannot be read: ffprobe gave no list of them").arg(source);
        return tracks;
    }
    for (const QJsonValue& value : document.object().value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        const QString codec = stream.value(QStringLiteral("codec_name")).toString();
        // -1 when ffprobe gave no index.
        const int index = stream.value(QStringLiteral("index")).toInt(-1);
        const QString language = tag(stream, QStringLiteral("language"));
        // A cover picture (attached_pic) never sets the start. Neither does a stream whose
        // start_time is missing or is not a string.
        if (type == QLatin1String("video") && !tracks.videoStartMs
            && stream.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 0
            && stream.value(QStringLiteral("start_time")).isString()) {
            bool ok = false;
            const double seconds = stream.value(QStringLiteral("start_time")).toString().toDouble(&ok);
            if (ok)
                tracks.videoStartMs = qint64(std::llround(seconds * 1000));
        } else if (type == QLatin1String("audio")) {
            AudioTrack track;
            track.streamIndex = index;
            track.codec = codec;
            track.channels = number(stream, QStringLiteral("channels"));
            track.channelLayout = stream.value(QStringLiteral("channel_layout")).toString();
            track.sampleRate = number(stream, QStringLiteral("sample_rate"));
            track.language = language;
            // "ger" and "German" both give "de"; an unknown label gives an empty code.
            track.dvdLanguage = DvdLanguageCode(language);
            track.title = tag(stream, QStringLiteral("title"));
            track.isDefault = disposition(stream, QStringLiteral("default"));
            tracks.audio << track;
        } else if (type == QLatin1String("subtitle")) {
            SubtitleTrack track;
            track.streamIndex = index;
            track.kind = kindOfCodec(codec);
            track.codec = codec;
            track.language = language;
            track.dvdLanguage = DvdLanguageCode(language);
            track.title = tag(stream, QStringLiteral("title"));
            track.isDefault = disposition(stream, QStringLiteral("default"));
            track.forced = disposition(stream, QStringLiteral("forced"));
            track.width = number(stream, QStringLiteral("width"));
            track.height = number(stream, QStringLiteral("height"));
            // Only DVD bitmap tracks get a palette. When VobSubPalette finds none, the track keeps
            // its default-constructed palette.
            if (track.kind == SubtitleKind::DvdBitmap) {
                const auto palette = VobSubPalette(HexDumpBytes(stream.value(QStringLiteral("extradata")).toString()));
                if (palette)
                    track.palette = *palette;
            }
            tracks.subtitles << track;
        }
    }
    return tracks;
}

QByteArray HexDumpBytes(const QString& dump)
{
    // Each line: an 8-digit offset, ": ", 16 bytes as hex in groups of two with a blank after
    // each group (40 characters, fewer on the last line), then the bytes as text.
    QByteArray bytes;
    for (const QString& line : dump.split(QLatin1Char('\n'))) {
        // Skips the empty line the dump starts with, and any line without a colon at position 8
        // after its offset.
        if (line.size() < 10 || line[8] != QLatin1Char(':'))
            continue;
        // Characters 10 to 49 hold the hex groups; on a shorter last line, mid simply returns
        // fewer characters.
        const QString hex = line.mid(10, 40);
        QByteArray digits;
        for (const QChar c : hex) {
            if (c != QLatin1Char(' '))
                digits += char(c.toLatin1());
        }
        // For example, "7369 7a65 " gives the digits 73697a65 and the four bytes 0x73 0x69 0x7a
        // 0x65.
        bytes += QByteArray::fromHex(digits);
    }
    return bytes;
}
