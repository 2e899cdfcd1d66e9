#pragma once

#include <QString>

// The folders of a disc run: the target, where the DVD folder or the image goes; the work folder
// beside it, where the titles wait until the disc is made; and the staging folder inside it.

// "<target>.work", beside the target, so that it is not on the disc.
QString DiscWorkFolder(const QString& target);

// Whether a folder can take a disc, told before anything is encoded: hours of encoding must not
// end at a folder that cannot be written, and nothing the user keeps there may be replaced or
// packed into the image unasked. The window and the command line say the same words.
struct DiscTargetCheck {
    // Why the disc cannot go there; empty when it can.
    QString refusal;
    // Asked before an image the folder already holds is replaced by the new one; empty when
    // there is none (or no image is made).
    QString imageQuestion;
    // What the target's file system has free for the run; -1 when it cannot be told.
    qint64 freeBytes = -1;
    bool makesImage = false;
};

// Checks the target and its work folder the way the run will use them: each missing folder is
// made and a file written, then what the check made is removed again. A folder that another run
// is making a disc into is refused too.
DiscTargetCheck CheckDiscTarget(const QString& target, bool makeImage);

// The folder inside the target where the run authors the DVD and packs the image: only when
// both are whole do they take their places in the target, so a run that is ended at any point
// leaves nothing half-made among the user's files, and the next run knows this folder as its
// own and makes it anew.
QString DiscStagingFolder(const QString& target);
