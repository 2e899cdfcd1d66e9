#pragma once

#include "conversion/DvdVideo.h"
#include "disc/DiscProject.h"
#include "disc/TitleSetTracks.h"
#include "platform/ToolStep.h"
#include "tracks/SourceTracks.h"
#include "tracks/SubpictureXml.h"
#include "tracks/SubtitleText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text subtitles a title's MPEG is given once its picture and sound are encoded: each
// stream is taken out of the source (or read from its file), drawn into subpictures and muxed
// into the MPEG by spumux as the stream its title set numbers it, before the title is finished
// and recorded, so that a resumed run keeps them.

struct TitleSubtitle {
    SubtitleTrack track; // dvdLanguage as the disc labels it
    int setStream = 0;   // its subpicture stream in the title set, from 0: spumux -s
};

// The title's text subtitle streams, numbered as its set has them (set: the plan's; nothing: a
// set of the title alone). Bitmap streams are not drawn, so they are not among them.
QList<TitleSubtitle> TitleTextSubtitles(const DiscTitle& title, const TitleSetTracks* set);

// The set's subpicture streams the title has no drawn subtitles for. dvdauthor numbers a title's
// subpicture streams in the order it finds them in the MPEG, so a title holding only the set's
// stream 2 would offer it as stream 0, under stream 0's language: the title gets a stream of one
// invisible picture in each of these places instead.
QList<int> FillerSubpictureStreams(const DiscTitle& title, const TitleSetTracks* set);

// The title set's subpicture stream (from 0) the title shows from its start: the one the user
// marked, when it is drawn; -1 when subtitles start off.
int ShownSubpictureStream(const DiscTitle& title, const TitleSetTracks* set);

// What the title's record keeps of its subtitles, so that another choice, another language or
// a subtitle file that changed makes the title anew.
QStringList SubtitleRecordKeys(const QList<TitleSubtitle>& subtitles);

// ffmpeg's subtitles filter (libass) drawing text subtitles into the picture: the file, or the
// source's subtitle stream number subtitleStream among its subtitle streams ("si"), read in the
// character set charset (iconv's name; empty: UTF-8 or a byte order mark). Every value is
// quoted for the filter's options and escaped again for the filter graph, so no path can add a
// filter or an option.
QString SubtitlesFilter(const QString& file, std::optional<int> subtitleStream = std::nullopt,
                        const QString& charset = QString());

// The filter that burns the title's chosen subtitles into its picture; empty when it has none
// to burn or they are bitmaps, which the filter cannot draw (the plan says so). A stream of the
// source is read from the source on its own clock; a file in the character set it is written in.
QString BurnedSubtitlesFilter(const DiscTitle& title);

// The colours drawn subtitles are made of (the menu library's SubtitlePicture draws them so).
inline constexpr quint32 kDrawnSubtitleText = 0xffffff;
inline constexpr quint32 kDrawnSubtitleOutline = 0x000000;
inline constexpr quint32 kDrawnSubtitleEdge = 0x808080;

// A title's pgc has one palette of 16 colours; dvdauthor adds the colours of the pictures spumux
// muxed in to the one it is given and stops with "color map full" when it has no room left. A
// title with copied bitmap streams and drawn ones gets its bitmaps' palette with the entries
// nearest to the drawn colours set to them exactly: the bitmaps shift by a shade there at most.
// A palette that is not of 16 colours is returned as it is.
QList<quint32> PaletteWithDrawnColours(QList<quint32> palette);

// The stream as messages name it: "film.mkv, subtitle stream 3" or "film.de.srt".
QString SubtitleDisplayName(const QString& source, const SubtitleTrack& track);

// spumux muxing the stream's pictures (described by xml) into input, as subpicture stream
// number stream, writing output.
ToolStep SpumuxSubtitleStep(const QString& spumux, int stream, const QString& xml, const QString& input,
                            const QString& output);

// The pictures of a stream's cues. They are drawn with Qt GUI, which the core does not have:
// whoever starts the run hands it a drawer (the menu library's DrawnSubtitles).
struct SubtitlePictures {
    QList<SubpictureCue> cues; // as spumux takes them
    QStringList notes;         // cues cut to fit the screen, each named
    QString error;             // a picture that cannot be written; nothing else is set then
};

class SubtitleDrawer {
public:
    virtual ~SubtitleDrawer() = default;
    // Draws every cue into PNG files in folder (which exists); name names the stream in notes.
    virtual SubtitlePictures draw(const QList<SubtitleCue>& cues, TvStandard standard, DvdAspect aspect,
                                const QString& folder, const QString& name) const = 0;
};
