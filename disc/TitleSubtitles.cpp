/*
 * Works out how a title's subtitles map onto its title set's subpicture streams, and builds the
 * tool arguments that put them on the disc. Stream places all come from
 * TitleSubtitleStreamsInSet(), with the given set or, when it is null, a set holding the title
 * alone. Text streams get drawn, carried bitmap streams are in the MPEG already, and the set's
 * other streams become fillers. Further helpers build ffmpeg's subtitles filter for a burned
 * track, fold the drawn colours into a bitmap palette, name streams for messages and describe a
 * spumux run.
 */
#include "disc/TitleSubtitles.h"

#include "disc/TitleRecord.h"

#include "tracks/SubtitleDecoding.h"

#include <QFile>
#include <QFileInfo>

QList<TitleSubtitle> TitleTextSubtitles(const DiscTitle& title, const TitleSetTracks* set)
{
    const ResolvedTracks tracks = TitleTracksOf(title);
    const QList<int> streams = TitleSubtitleStreamsInSet(set ? *set : TracksOfTitleAlone(tracks), tracks);
    QList<TitleSubtitle> subtitles;
    for (qsizetype i = 0; i < tracks.subtitles.size(); ++i) {
        // Bitmap streams are left out, as are text streams that have no place in the set (-1).
        if (IsTextSubtitle(tracks.subtitles[i].kind) && streams.value(i, -1) >= 0)
            subtitles << TitleSubtitle{tracks.subtitles[i], streams[i]};
    }
    return subtitles;
}

QList<int> FillerSubpictureStreams(const DiscTitle& title, const TitleSetTracks* set)
{
    const ResolvedTracks tracks = TitleTracksOf(title);
    const TitleSetTracks alone = TracksOfTitleAlone(tracks);
    const qsizetype streams = (set ? *set : alone).subtitles.size();
    QList<int> drawn;
    for (const TitleSubtitle& subtitle : TitleTextSubtitles(title, set))
        drawn << subtitle.setStream;
    // The copied bitmap streams are in the MPEG already.
    const QList<int> places = TitleSubtitleStreamsInSet(set ? *set : alone, tracks);
    for (const int bitmap : CarriedBitmapSubtitles(tracks))
        drawn << places.value(bitmap, -1);
    QList<int> fillers;
    // E.g. a set with 3 streams whose title draws stream 0 and carries a bitmap at stream 1 gets
    // fillers {2}; a bitmap without a place adds -1, which no stream number matches.
    for (int stream = 0; stream < streams; ++stream) {
        if (!drawn.contains(stream))
            fillers << stream;
    }
    return fillers;
}

int ShownSubpictureStream(const DiscTitle& title, const TitleSetTracks* set)
{
    const ResolvedTracks tracks = TitleTracksOf(title);
    // A stream that is neither drawn nor copied has no place, so it cannot be shown.
    if (tracks.shownSubtitle < 0 || tracks.shownSubtitle >= tracks.subtitles.size())
        return -1;
    return TitleSubtitleStreamsInSet(set ? *set : TracksOfTitleAlone(tracks), tracks).value(tracks.shownSubtitle, -1);
}

QStringList SubtitleRecordKeys(const QList<TitleSubtitle>& subtitles)
{
    QStringList keys;
    for (const TitleSubtitle& subtitle : subtitles) {
        const SubtitleTrack& track = subtitle.track;
        QString what;
        if (track.streamIndex >= 0) {
            what = QStringLiteral("stream %1").arg(track.streamIndex);
        } else {
            // A file beside the source is not part of the source's stamp: its own is kept.
            const SourceStamp stamp = StampOf(track.file);
            // The key changes when the file's path, size or modification time changes.
            what = QStringLiteral("file %1 %2 %3").arg(stamp.path).arg(stamp.bytes).arg(stamp.modifiedMs);
        }
        // E.g. set stream 1 taken from source stream 3 gives "1: stream 3 [" followed by its
        // language and "]".
        keys << QStringLiteral("%1: %2 [%3]").arg(subtitle.setStream).arg(what, track.dvdLanguage);
    }
    return keys;
}

namespace {

// An option's value as ffmpeg's option parser reads it: quoted, a quote inside closed, escaped
// and opened again.
QString quotedOptionValue(const QString& value)
{
    QString quoted = value;
    // E.g. it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A filter's arguments as the filter graph's parser reads them before the filter does.
QString graphEscaped(const QString& arguments)
{
    QString escaped;
    for (const QChar c : arguments) {
        // E.g. filename='a,b' becomes filename=\'a\,b\'; colons stay bare, so they still separate
        // the filter's options.
        if (QStringLiteral("\\'[],;").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// iconv's name of an encoding DecodeSubtitleBytes tells; empty for those libass reads itself.
QString iconvName(const QString& encoding)
{
    if (encoding == QLatin1String("Windows-1252"))
        return QStringLiteral("CP1252");
    if (encoding == QLatin1String("Latin-1"))
        return QStringLiteral("ISO-8859-1");
    // An empty name leaves charenc out of the filter.
    return QString();
}

} // namespace

QString SubtitlesFilter(const QString& file, std::optional<int> subtitleStream, const QString& charset)
{
    // E.g. /x/a.srt with stream 1 gives subtitles=filename=\'/x/a.srt\':si=1.
    QString arguments = QStringLiteral("filename=") + quotedOptionValue(file);
    if (subtitleStream)
        arguments += QStringLiteral(":si=%1").arg(*subtitleStream);
    if (!charset.isEmpty())
        arguments += QStringLiteral(":charenc=") + quotedOptionValue(charset);
    return QStringLiteral("subtitles=") + graphEscaped(arguments);
}

QString BurnedSubtitlesFilter(const DiscTitle& title)
{
    const ResolvedTracks tracks = TitleTracksOf(title);
    // No filter when nothing is burned or the burned track is a bitmap stream.
    if (!tracks.burned || !IsTextSubtitle(tracks.burned->kind))
        return QString();
    const SubtitleTrack& burned = *tracks.burned;
    if (burned.streamIndex >= 0) {
        // The filter numbers the source's subtitle streams among themselves.
        int number = 0;
        // E.g. source subtitle streams at ffmpeg indexes 2, 3 and 5, with 5 burned, give si=2;
        // subtitles from files beside the source are not counted.
        if (title.facts.tracks) {
            for (const SubtitleTrack& track : title.facts.tracks->subtitles)
                number += track.streamIndex >= 0 && track.streamIndex < burned.streamIndex ? 1 : 0;
        }
        return SubtitlesFilter(title.source, number);
    }
    QFile file(burned.file);
    // Only the first MiB is read to tell the encoding; a file that cannot be opened gives no
    // bytes.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
    return SubtitlesFilter(burned.file, std::nullopt, iconvName(DecodeSubtitleBytes(bytes).encoding));
}

QList<quint32> PaletteWithDrawnColours(QList<quint32> palette)
{
    // Only a full 16-colour palette is changed; any other comes back as it was.
    if (palette.size() != 16)
        return palette;
    QList<bool> taken(16, false);
    for (const quint32 colour : {kDrawnSubtitleOutline, kDrawnSubtitleText, kDrawnSubtitleEdge}) {
        const auto distance = [colour](quint32 other) {
            int sum = 0;
            for (const int shift : {16, 8, 0}) {
                const int d = int((colour >> shift) & 0xff) - int((other >> shift) & 0xff);
                sum += d * d;
            }
            return sum;
        };
        int nearest = -1;
        for (int k = 0; k < 16; ++k) {
            // Squared RGB distance over bits 16-23, 8-15 and 0-7. On a tie the lower index wins,
            // and entries taken by an earlier colour are skipped, so the three colours replace
            // three different entries.
            if (!taken[k] && (nearest < 0 || distance(palette[k]) < distance(palette[nearest])))
                nearest = k;
        }
        taken[nearest] = true;
        palette[nearest] = colour;
    }
    return palette;
}

QString SubtitleDisplayName(const QString& source, const SubtitleTrack& track)
{
    if (track.streamIndex < 0)
        return QFileInfo(track.file).fileName();
    // E.g. "film.mkv, subtitle stream 3"; a file beside the source is named by its file name
    // alone.
    return QStringLiteral("%1, subtitle stream %2").arg(QFileInfo(source).fileName()).arg(track.streamIndex);
}

ToolStep SpumuxSubtitleStep(const QString& spumux, int stream, const QString& xml, const QString& input,
                            const QString& output)
{
    const QStringList args{QStringLiteral("-s"), QString::number(stream), xml};
    // spumux reads the MPEG on standard input and writes the new one to standard output, with -s
    // choosing the set's subpicture stream.
    return {{spumux, args, OneLineForm(QStringLiteral("spumux"), args, {2})}, input, output};
}
