/*
 * Sorts subtitle kinds into text and bitmap ones and names them, and reads a source's tracks by
 * running ffprobe (StreamProbeCommand) and parsing its output (ParseStreamProbe). After a good
 * probe, the subtitle files beside the source are read one by one, and only those that
 * ReadSubtitleFile accepts are appended after the source's own streams. Any failure before parsing
 * returns at once with only tracks.error set, naming the source, so the lists stay empty.
 */
#include "tracks/SourceTracks.h"

#include "tracks/FfprobeStreams.h"
#include "tracks/SubtitleFilesBeside.h"
#include "tracks/SubtitleText.h"

#include <QFileInfo>
#include <QProcess>

bool IsTextSubtitle(SubtitleKind kind)
{
    return kind == SubtitleKind::Srt || kind == SubtitleKind::Ass || kind == SubtitleKind::MovText
           || kind == SubtitleKind::WebVtt;
}

bool IsBitmapSubtitle(SubtitleKind kind)
{
    return kind == SubtitleKind::DvdBitmap || kind == SubtitleKind::PgsBitmap;
}

// Other breaks out to the shared return below, which also answers for any value outside the listed
// enumerators.
QString SubtitleKindName(SubtitleKind kind)
{
    switch (kind) {
    case SubtitleKind::Srt: return QStringLiteral("SRT");
    case SubtitleKind::Ass: return QStringLiteral("ASS");
    case SubtitleKind::MovText: return QStringLiteral("mov_text");
    case SubtitleKind::WebVtt: return QStringLiteral("WebVTT");
    case SubtitleKind::DvdBitmap: return QStringLiteral("DVD subtitles");
    case SubtitleKind::PgsBitmap: return QStringLiteral("PGS");
    case SubtitleKind::Other: break;
    }
    return QStringLiteral("other");
}

SourceTracks ReadSourceTracks(const QString& source, const QString& ffprobe)
{
    const ToolCommand command = StreamProbeCommand(source, ffprobe);
    QProcess process;
    process.start(command.program, command.arguments);
    SourceTracks tracks;
    if (!process.waitForStarted()) {
        tracks.error = QStringLiteral("The streams of %1 cannot be read: %2 cannot be started").arg(source, ffprobe);
        return tracks;
    }
    // With stdin closed, the child sees end of input at once instead of waiting on an open pipe.
    process.closeWriteChannel();
    // Private data of a few kilobytes at most; a minute is far beyond any file that can be read.
    if (!process.waitForFinished(60000)) {
        // The kill is followed by a wait so the process is reaped before the QProcess goes out of
        // scope.
        process.kill();
        process.waitForFinished();
        tracks.error = QStringLiteral("The streams of %1 cannot be read: %2 did not answer").arg(source, ffprobe);
        return tracks;
    }
    // A crash or a non-zero exit is reported with ffprobe's trimmed stderr; when that is empty,
    // "<program> failed" is used instead.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromUtf8(process.readAllStandardError()).trimmed();
        tracks.error = QStringLiteral("The streams of %1 cannot be read: %2").arg(source, why.isEmpty() ? ffprobe + QStringLiteral(" failed") : why);
        return tracks;
    }
    // When the probe's output cannot be parsed, the function returns before any file beside the
    // source is looked at.
    tracks = ParseStreamProbe(process.readAllStandardOutput(), source);
    if (!tracks.error.isEmpty())
        return tracks;
    // Read now, so that a file that shows nothing is named before anything is encoded rather
    // than stopping the run after the title's encode.
    for (const SubtitleTrack& beside : SubtitleFilesBeside(source)) {
        // A failing file is dropped with a note naming the source's file name, e.g. "The subtitle
        // file beside film.mkv is left out: <reason>."
        const SubtitleReading reading = ReadSubtitleFile(beside.file);
        if (reading.error.isEmpty())
            tracks.subtitles << beside;
        else
            tracks.notes << QStringLiteral("The subtitle file beside %1 is left out: %2.")
                                .arg(QFileInfo(source).fileName(), reading.error);
    }
    return tracks;
}
