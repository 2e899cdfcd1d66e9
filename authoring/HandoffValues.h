#pragma once

#include "conversion/DvdVideo.h"

#include <QString>

// What the main window puts into the authoring dialog before showing it.
struct AuthoringValues {
    QString source;      // the stream to author
    QString target;      // the folder for VIDEO_TS and the image
    QString pictureSize; // "720x576" / "720x480"
    DvdAspect aspect = DvdAspect::Standard4x3;
    TvStandard tvStandard = TvStandard::Pal;
};

// After a conversion that ended well: its output file, its TV standard and the concrete aspect
// it was encoded with.
AuthoringValues ValuesAfterConversion(const QString& outputFile, TvStandard tvStandard, DvdAspect aspect);

// On demand: no source or target, PAL, 4:3, whatever the main window holds.
AuthoringValues ValuesOnDemand();
