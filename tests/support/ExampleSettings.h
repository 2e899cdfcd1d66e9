#pragma once

#include "conversion/EncodeSettings.h"

#include <QStringList>

// The window's starting settings with a source and a target picked.
inline EncodeSettings WindowDefaults()
{
    EncodeSettings s;
    s.scale = "720:576";
    s.videoBitrate = "5000";
    s.audioBitrate = "192";
    s.sourceFile = "/video/film.avi";
    s.outputFile = "/video/film.mpg";
    return s;
}

// NTSC, "Autoaspect" with 720:360 typed, very high quality, 6000 and 224 kbit/s, VRC MAX and two threads.
inline EncodeSettings NtscAutoaspectVeryHigh()
{
    EncodeSettings s = WindowDefaults();
    s.tvStandard = TvStandard::Ntsc;
    s.aspect = AspectChoice::Auto;
    s.scale = "720:360";
    s.quality = Quality::VeryHigh;
    s.videoBitrate = "6000";
    s.audioBitrate = "224";
    s.vrcMax9848 = true;
    s.threads = 2;
    s.sourceDisplayAspect = 1.85;
    return s;
}

// The argument that follows an option in an argument list; empty when there is none.
inline QString ValueAfter(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}
