#pragma once

#include <QString>

// What the main window puts into the authoring dialog before showing it.
struct AuthoringValues {
    QString source;          // Edit1
    QString target;          // Edit2
    QString pictureSize;     // Edit3
    int aspectIndex = 0;     // ComboBox2: 0 = 4:3, 1 = 16:9
    int tvStandardIndex = 0; // ComboBox1: 0 = PAL, 1 = NTSC
};

// "720x576" for PAL (0), "720x480" for NTSC (1).
QString PictureSizeFor(int tvStandardIndex);

// After a conversion that ended well: its output file, its TV standard and the concrete aspect
// it was encoded with.
AuthoringValues ValuesAfterConversion(const QString& outputFile, int tvStandardIndex, int aspectIndex);

// On demand: no source or target, PAL, 4:3, whatever the main window holds.
AuthoringValues ValuesOnDemand();
