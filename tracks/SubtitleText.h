#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Text subtitles as cues: what to show, from when to when. SRT, ASS/SSA and WebVTT all come
// down to this; their styles and positions do not, since a DVD subpicture is drawn by Tamsel in
// one look, bottom-centred.

struct SubtitleCue {
    qint64 startMs = 0;
    qint64 endMs = 0;
    QStringList lines;  // as the file breaks them; never empty
    int sourceLine = 0; // the cue's line in its file, counted from 1, for messages

    bool operator==(const SubtitleCue&) const = default;
};

enum class SubtitleFormat { Srt, Ass, WebVtt };

// The format a file's name says: ".srt", ".ass"/".ssa", ".vtt"; nothing for any other.
std::optional<SubtitleFormat> SubtitleFormatOfName(const QString& fileName);

struct SubtitleReading {
    // Why the file gave no cues at all: it cannot be read, or holds none that can be shown.
    // Names the file. Empty when cues were read.
    QString error;
    // In order of start; no two overlap.
    QList<SubtitleCue> cues;
    // What was left out or changed, each naming the file and the cue's line: a cue whose times
    // cannot be read or end before they start, cues that overlap (shown together).
    QStringList notes;
    QString encoding; // how the bytes were read (DecodedSubtitleText::encoding)
};

// The text of a file, read by its format; fileName names it in the notes and the error.
//
// A DVD shows one subpicture at a time, so cues that overlap are merged: each stretch of time
// shows the lines of every cue running in it, the earlier cue's first, and a note says so.
// Lines repeated by cues that run together (ASS files often draw one line twice, as text and
// as its shadow) are shown once.
//
// untilMs: where the video ends on the file's clock. Cues that begin there or later are left out
// before anything is merged (one note counts them) and those running past it end there, so a
// cue at an absurd time neither costs time nor runs over the others. A file holding no cue at
// all is an error; one whose cues all lie past the end is not (it has no cues). Beyond 20, the
// notes of one file are counted rather than listed.
SubtitleReading ParseSubtitleText(const QString& text, SubtitleFormat format, const QString& fileName,
                                  std::optional<qint64> untilMs = std::nullopt);

// The bytes decoded (DecodeSubtitleBytes) and parsed; lines read in another encoding than the
// rest are named in a note.
SubtitleReading ReadSubtitleBytes(const QByteArray& bytes, SubtitleFormat format, const QString& fileName,
                                  std::optional<qint64> untilMs = std::nullopt);

// Reads and decodes the file, its format by its name unless given. A folder, a FIFO or a device
// is refused without being opened, and so is a file far too large to be subtitles.
SubtitleReading ReadSubtitleFile(const QString& path, std::optional<SubtitleFormat> format = std::nullopt);

// The cues on a clock that begins startMs later: the source's clock turned into the encoded
// title's, whose zero is the source's first picture (SourceTracks::videoStartMs). A cue that
// ends before the new zero is left out with a note naming fileName; one that begins before it
// begins at zero.
QList<SubtitleCue> CuesFromVideoStart(const QList<SubtitleCue>& cues, qint64 startMs, const QString& fileName,
                                      QStringList& notes);

// "HH:MM:SS.mmm", for messages.
QString CueTimeText(qint64 milliseconds);
