#pragma once

#include "conversion/DvdVideo.h"

#include <QString>

// The main window's encoder settings at the moment of a click: what both encoder
// backends turn into a command line.
struct EncodeSettings {
    TvStandard tvStandard = TvStandard::Pal;        // ComboBox2
    AspectChoice aspect = AspectChoice::Standard4x3; // ComboBox1
    QString scale;                 // Edit4, width:height
    Quality quality = Quality::Good; // highq
    QString videoBitrate;          // vbitrate text, kbit/s
    QString audioBitrate;          // ComboBox3 text, kbit/s
    bool vrcMax9848 = false;       // CheckBox2
    int threads = 1;               // threads
    int previewSeconds = 40;       // SpinEdit1
    QString outputFile;            // Edit2
    QString sourceFile;            // Edit1
    // The source's display aspect as the probe found it (0 when the source is not probed):
    // what "Autoaspect" stands for where a concrete aspect is needed.
    double sourceDisplayAspect = 0.0;
    // The clockwise turn (0, 90, 180 or 270 degrees) the source's pictures are shown with.
    int sourceRotation = 0;

    DvdFrame frame() const { return FrameOf(tvStandard); }
    // The conversion's maximum video rate: 9800, or 9848 less the audio bitrate with
    // "VRC MAX 9848" ticked (which fails when the audio text is not a whole number).
    int maxVideoRate() const;
    // "Autoaspect" gives the DVD aspect nearest to the source's own.
    DvdAspect concreteAspect() const;
};
