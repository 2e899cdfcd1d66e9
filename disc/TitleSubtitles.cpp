#include "disc/TitleSubtitles.h"

#include "disc/TitleRecord.h"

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
