#pragma once

#include "conversion/DvdVideo.h"
#include "disc/DiscMenuSettings.h"
#include "menu/ButtonLayers.h"
#include "platform/ToolStep.h"

#include <QString>
#include <QtGlobal>

// The commands that make a menu page's video: a picture of each title for its button, the page
// as a short still MPEG-2 with silent sound, and spumux putting the button layers into it.

// The sound every menu carries: silent AC-3 in the titles' format. Players have stalled on a
// menu whose sound differs from the titles'.
struct MenuAudio {
    int channels = 2;
    int kbps = 192;
};

// One step of making a menu. spumux reads the video on its standard input and writes the result
// on its standard output: the runner connects those files; empty for a command that names its
// files itself.
using MenuStep = ToolStep;

// Where a title's picture is taken: about a tenth into it, past a black start or a title card.
double ThumbnailSeconds(qint64 playTimeMs);

// ffmpeg writing one picture of the source (PNG), of the given height on square pixels, turned
// upright as the source says.
ToolCommand MenuThumbnailCommand(const QString& source, qint64 playTimeMs, const QString& picture, int height = 216,
                                 const QString& program = QStringLiteral("ffmpeg"));

// How long the menu's video plays before it stands still (its VOB waits with pause="inf"), and
// its highest rate, are kMenuVideoSeconds and kMenuVideoMaxKbps: the disc's plan weighs the
// menu by them.

// ffmpeg turning the page picture (the frame's size) into a DVD menu video: MPEG-2 of the
// disc's frame and rate, the page's aspect, silent AC-3 at 48 kHz, the "dvd" muxer.
ToolCommand MenuVideoCommand(const QString& pageImage, TvStandard standard, DvdAspect aspect, const MenuAudio& audio,
                             const QString& output, const QString& program = QStringLiteral("ffmpeg"));

// spumux muxing the buttons described in spumuxXml into the video, as the shape's stream.
MenuStep SpumuxStep(const QString& spumuxXml, SubpictureShape shape, const QString& video, const QString& output,
                    const QString& program = QStringLiteral("spumux"));
