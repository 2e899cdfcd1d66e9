#pragma once

#include "platform/ToolCommand.h"
#include "tracks/SourceTracks.h"

#include <QByteArray>
#include <QList>
#include <QString>

// ffprobe's JSON of a source's streams, with each codec's private data (-show_data), which is
// where a Matroska VobSub track keeps its .idx header and with it the palette.
ToolCommand StreamProbeCommand(const QString& source, const QString& program = QStringLiteral("ffprobe"));

// The sound and subtitle streams in ffprobe's JSON; an error (naming the source) when the text
// is not ffprobe's JSON of streams. Files beside the source are not part of it.
SourceTracks ParseStreamProbe(const QByteArray& json, const QString& source);

// The bytes of ffprobe's hex dump of a codec's private data ("\n00000000: 7369 7a65 ...  size...").
QByteArray HexDumpBytes(const QString& dump);

