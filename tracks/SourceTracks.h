#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The sound tracks and subtitles a source holds, and the subtitle files that lie beside it.
//
// They are read with ffprobe rather than MediaInfo: the encode picks streams by ffmpeg's own
// numbering ("-map 0:3"), which only the same demuxer tells reliably (MediaInfo counts MPEG
// program streams and some MP4 files differently), and ffprobe shows the codec's private data,
// where a DVD subtitle stream keeps its palette.

enum class SubtitleKind {
    Srt,       // SubRip text
    Ass,       // ASS or SSA text with styles
    MovText,   // MP4's timed text
    WebVtt,    // WebVTT text
    DvdBitmap, // DVD subtitles (VobSub): already subpictures of 4 colours
    PgsBitmap, // Blu-ray's PGS: bitmaps in many colours, larger than a DVD's frame
    Other,     // anything else (DVB, teletext, closed captions): not taken over
};

// Text subtitles are drawn into subpictures by Tamsel; bitmap ones are taken as pictures.
bool IsTextSubtitle(SubtitleKind kind);
bool IsBitmapSubtitle(SubtitleKind kind);
// "SRT", "ASS", "mov_text", "WebVTT", "DVD subtitles", "PGS", "other", for lists and messages.
QString SubtitleKindName(SubtitleKind kind);

struct AudioTrack {
    int streamIndex = -1;  // ffmpeg's number of the stream in the source: "-map 0:<index>"
    QString codec;         // ffmpeg's codec name: "aac", "ac3", "dts", "mp3", ...
    int channels = 0;
    QString channelLayout; // "stereo", "5.1(side)"; may be empty
    int sampleRate = 0;    // Hz; 0 when unknown
    QString language;      // as the source writes it: "ger", "en-US"; empty when it has none
    QString dvdLanguage;   // the same as DVD-Video writes it (DvdLanguageCode): "de"; empty: unset
    QString title;         // the track's name in the source: "Director's commentary"
    bool isDefault = false;

    bool operator==(const AudioTrack&) const = default;
};

struct SubtitleTrack {
    int streamIndex = -1; // ffmpeg's number of the stream; -1 for a file beside the source
    QString file;         // the file beside the source; empty for a stream in it
    SubtitleKind kind = SubtitleKind::Other;
    QString codec;        // ffmpeg's codec name ("subrip", "ass", "mov_text", "webvtt", "dvd_subtitle",
                          // "hdmv_pgs_subtitle"); empty for a file
    QString language;
    QString dvdLanguage;
    QString title;
    bool isDefault = false;
    bool forced = false;  // meant to show even with subtitles off (signs, foreign-language lines)
    // A DVD subtitle stream's 16 colours as 0xRRGGBB, when the source tells them (a Matroska
    // VobSub track's private data, an .idx file); empty otherwise.
    QList<quint32> palette;
    int width = 0;        // a bitmap stream's canvas; 0 when unknown
    int height = 0;

    bool operator==(const SubtitleTrack&) const = default;
};

struct SourceTracks {
    // Why the source's streams could not be read (ffprobe missing or refusing the file), naming
    // the file; empty when the lists below are what it holds.
    QString error;
    QList<AudioTrack> audio;       // in the source's order
    QList<SubtitleTrack> subtitles; // the source's streams in order, then the files beside it
    // When the source's first video stream begins on its own clock (ffprobe's start_time). The
    // encoded title's first picture is its zero, while the source's subtitle streams, and the
    // files beside it as players show them, count on the source's clock: their cues are shifted
    // by this before they are drawn (CuesFromVideoStart). Nothing without a video stream.
    std::optional<qint64> videoStartMs;
    // The subtitle files beside the source that are left out, each named with why: one that
    // cannot be read or holds no cue (empty, or something else under a subtitle's name).
    QStringList notes;
};

// Runs ffprobe on the source (StreamProbeCommand) and waits for it, then adds the subtitle
// files beside the source (SubtitleFilesBeside) that hold a cue to show; the others are named in
// the notes. The probe takes well under a second.
SourceTracks ReadSourceTracks(const QString& source, const QString& ffprobe = QStringLiteral("ffprobe"));
