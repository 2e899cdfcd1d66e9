#pragma once

#include "conversion/DvdVideo.h"
#include "tracks/SubpictureXml.h"
#include "tracks/SubtitleText.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QStringList>

// Text subtitles drawn as DVD subpictures. A subpicture holds 4 colours, transparency among
// them, so a cue is drawn in white text with a black outline, anti-aliased, and then every pixel
// is brought to one of the four: text, outline, the one step between them, transparent.
//
// The cue is drawn on square pixels of the screen's shape (768x576 for PAL 4:3, 1024x576 for a
// 16:9 disc) and squeezed to the frame's 720 pixels, so letters are not stretched on the TV. It
// stands bottom-centred inside the title-safe area (the middle 80 % of the screen, which every
// TV shows), its lines wrapped to that width. Every script is drawn shaped and in its own
// direction, from whichever installed font holds it (ShapedText). Needs a QGuiApplication
// (fonts); the "offscreen" platform does.

inline constexpr QRgb kSubtitleTransparent = 0x00000000;
inline constexpr QRgb kSubtitleText = 0xFFFFFFFF;
inline constexpr QRgb kSubtitleOutline = 0xFF000000;
inline constexpr QRgb kSubtitleEdge = 0xFF808080; // the anti-alias step between text and outline

struct SubtitlePicture {
    // Cropped to what it shows (even offsets and sizes), so that spumux's encoded picture stays
    // far below the 64 kB it skips a picture at; ARGB32 in the four colours. Null when the cue
    // has nothing to show.
    QImage image;
    QPoint offset; // of the image in the frame
    int lineCount = 0; // the lines shown, after wrapping
    // Set when the cue, wrapped, holds more lines than the safe area: the lines that fit are
    // shown (the first ones) and this says how many were left out, naming the cue.
    QString note;
    // Characters of the cue no installed font holds ("U+E000"): left out of the picture rather
    // than drawn as boxes.
    QStringList undrawable;
};

// The frame's size for the standard (720x576 / 720x480).
QSize SubtitleFrameSize(TvStandard standard);

// The largest number of lines a cue can show: as many as fit into the title-safe area's height.
int MaxSubtitleLines(TvStandard standard);

// Draws the cue's lines; cueName names it in the note ("film.srt, line 40").
SubtitlePicture DrawSubtitleCue(const QStringList& lines, TvStandard standard, DvdAspect aspect,
                                const QString& cueName = QString());

// Whether every pixel is one of the four colours (the check spumux's 4-colour limit needs).
bool HasOnlySubtitleColours(const QImage& image);

// Every cue of a stream drawn into PNG files in folder ("cue0001.png", ...), as spumux's cues
// (SubtitleSpumuxXml), with the notes of cues that were cut and one naming the characters no
// font holds and the cues they are in. fileName names the subtitles in the notes and errors.
// error: a picture that cannot be written; nothing else is then returned.
struct DrawnSubtitleStream {
    QList<SubpictureCue> cues;
    QStringList notes;
    QString error;
};
DrawnSubtitleStream DrawSubtitleStream(const QList<SubtitleCue>& cues, TvStandard standard, DvdAspect aspect,
                                       const QString& folder, const QString& fileName);
