#pragma once

#include "platform/ToolCommand.h"
#include "tracks/SourceTracks.h"
#include "tracks/SubtitleText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Taking a subtitle stream out of the source. A text stream is written by ffmpeg as a file
// Tamsel reads like one beside the source; a DVD bitmap stream stays in the picture's encode
// (its pixels are copied), but dvdauthor must be given its palette, or the disc shows it in
// dvdauthor's default colours.

// The format ffmpeg writes a text stream of that kind in: ASS stays ASS (its line breaks and
// drawing blocks are read by Tamsel), SRT, mov_text and WebVTT become SRT. Nothing for a bitmap
// stream.
std::optional<SubtitleFormat> ExtractedSubtitleFormat(SubtitleKind kind);

// ffmpeg writes the source's stream streamIndex (ffmpeg's numbering) to outputFile in the format
// above, in UTF-8. The output's name should end in ".srt" or ".ass" to match. Nothing for a
// bitmap stream.
std::optional<ToolCommand> SubtitleExtractionCommand(const QString& source, int streamIndex, SubtitleKind kind,
                                                     const QString& outputFile,
                                                     const QString& program = QStringLiteral("ffmpeg"));

// The 16 colours of a VobSub header (the text of an .idx file, which a Matroska VobSub track
// keeps as its private data): its "palette: 000000, 828282, ..." line, as 0xRRGGBB. Nothing when
// the header has no such line of 16 colours.
std::optional<QList<quint32>> VobSubPalette(const QByteArray& header);

// A palette file for dvdauthor's palette="..." attribute of a title's <pgc>: 16 lines of 6 hex
// digits. dvdauthor reads the colours as RGB only when the file's name ends in ".rgb" (else as
// YUV), so the file must be named so.
QByteArray DvdauthorRgbPaletteText(const QList<quint32>& palette);
