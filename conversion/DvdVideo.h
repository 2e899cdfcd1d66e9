#pragma once

#include <QString>

// The DVD-Video facts the program writes, in one place: the TV standards with their frames, the
// two aspects a disc knows, the main window's aspect choice and the encoder qualities. The
// windows turn their list indexes into these and back (windows/ChoiceIndexes.h); nothing below
// them deals in indexes.

enum class TvStandard { Pal, Ntsc };

// What a disc says its pictures are.
enum class DvdAspect { Standard4x3, Wide16x9 };

// What the user asks for: one of the two, or the one nearest the source's own.
enum class AspectChoice { Standard4x3, Wide16x9, Auto };

enum class Quality { VeryHigh, Good };

// The frame of a TV standard: its size, rate and the longest group of pictures a disc allows.
struct DvdFrame {
    int width;
    int height;
    QString rate;         // as the encoders take it
    long double framesPerSecond;
    int gopLength;

    // "720x576" / "720x480", as the project file and the authoring dialog write it.
    QString pictureSize() const { return QStringLiteral("%1x%2").arg(width).arg(height); }
};

inline DvdFrame FrameOf(TvStandard standard)
{
    if (standard == TvStandard::Ntsc)
        return {720, 480, QStringLiteral("30000/1001"), 30000.0L / 1001.0L, 18};
    return {720, 576, QStringLiteral("25"), 25.0L, 15};
}

// "4:3" / "16:9": the names the authoring dialog lists and the project file writes.
inline QString NameOf(DvdAspect aspect)
{
    return aspect == DvdAspect::Wide16x9 ? QStringLiteral("16:9") : QStringLiteral("4:3");
}

// "PAL" / "NTSC": the names the windows list and dvdauthor's VIDEO_FORMAT takes.
inline QString NameOf(TvStandard standard)
{
    return standard == TvStandard::Ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL");
}
