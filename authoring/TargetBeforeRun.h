#pragma once

#include <QString>
#include <QStringList>

// What a dvdauthor run can make in its target: the target folder itself (dvdauthor creates it
// when missing, though not its parents) and the DVD folders "VIDEO_TS" and "AUDIO_TS" inside.
// Noted before the run, so that a failed run can be undone without touching anything that was
// there before it: a retry would otherwise meet the half-written "VIDEO_TS".
class TargetBeforeRun {
public:
    // Notes which of them exist now; a relative target is taken from the current folder, as
    // dvdauthor takes it.
    explicit TargetBeforeRun(const QString& target);

    struct Removal {
        QStringList removed;  // full names, in the order removed
        QStringList failed;   // what the run made and could not be removed
    };
    // Removes those that the run made: each DVD folder with everything in it, then the target
    // folder when the run made it and nothing else has come into it.
    Removal removeWhatTheRunMade() const;

private:
    QString folder_; // absolute; empty for an empty target, where dvdauthor makes nothing
    bool folderExisted_ = false;
    bool videoExisted_ = false;
    bool audioExisted_ = false;
};
