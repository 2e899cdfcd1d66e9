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
    QList<int> fillers;
    for (int stream = 0; stream < streams; ++stream) {
        if (!drawn.contains(stream))
            fillers << stream;
    }
    return fillers;
}

int ShownSubpictureStream(const DiscTitle& title, const TitleSetTracks* set)
{
    const ResolvedTracks tracks = TitleTracksOf(title);
    if (tracks.shownSubtitle < 0 || tracks.shownSubtitle >= tracks.subtitles.size()
        || !IsTextSubtitle(tracks.subtitles[tracks.shownSubtitle].kind))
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
            what = QStringLiteral("file %1 %2 %3").arg(stamp.path).arg(stamp.bytes).arg(stamp.modifiedMs);
        }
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
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A filter's arguments as the filter graph's parser reads them before the filter does.
QString graphEscaped(const QString& arguments)
{
    QString escaped;
    for (const QChar c : arguments) {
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
    return QString();
}

} // namespace

QString SubtitlesFilter(const QString& file, std::optional<int> subtitleStream, const QString& charset)
{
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
    if (!tracks.burned || !IsTextSubtitle(tracks.burned->kind))
        return QString();
    const SubtitleTrack& burned = *tracks.burned;
    if (burned.streamIndex >= 0) {
        // The filter numbers the source's subtitle streams among themselves.
        int number = 0;
        if (title.facts.tracks) {
            for (const SubtitleTrack& track : title.facts.tracks->subtitles)
                number += track.streamIndex >= 0 && track.streamIndex < burned.streamIndex ? 1 : 0;
        }
        return SubtitlesFilter(title.source, number);
    }
    QFile file(burned.file);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
    return SubtitlesFilter(burned.file, std::nullopt, iconvName(DecodeSubtitleBytes(bytes).encoding));
}

QString SubtitleDisplayName(const QString& source, const SubtitleTrack& track)
{
    if (track.streamIndex < 0)
        return QFileInfo(track.file).fileName();
    return QStringLiteral("%1, subtitle stream %2").arg(QFileInfo(source).fileName()).arg(track.streamIndex);
}

ToolStep SpumuxSubtitleStep(const QString& spumux, int stream, const QString& xml, const QString& input,
                            const QString& output)
{
    const QStringList args{QStringLiteral("-s"), QString::number(stream), xml};
    return {{spumux, args, OneLineForm(QStringLiteral("spumux"), args, {2})}, input, output};
}
