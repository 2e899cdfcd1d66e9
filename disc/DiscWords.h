#pragma once

#include "disc/DiscFolders.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "disc/DiscRun.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the disc window and `tamsel disc` say of a disc's plan and run, in one place, so that
// both front ends show the same lines, ask the same questions and format sizes, times and
// sound alike.

// "850 MB", "3.5 MB", "4.38 GB": megabytes of a million bytes, as discs are sold.
QString SizeText(qint64 bytes);
// "no sound (a silent track)", "mono", "stereo", "5.1", "4 channels".
QString SoundLayoutText(int channels);
// "About 40 s left", "About 12 min left", "About 1 h 5 min left".
QString TimeLeftText(qint64 milliseconds);
// "Making the menu", "Encoding the titles", "Authoring the DVD folder", "Packing the image",
// "Checking the disc as a player plays it".
QString DiscStepText(DiscRun::Step step);

struct DiscPlanWords {
    // Shown before the run: the titles and their sets, the disc, the size, the menu, notes.
    QStringList lines;
    // Each must be answered Yes before anything is encoded: the plan's warnings and, when the
    // target holds an image, whether to replace it.
    QStringList questions;
    // One of the questions asks to replace the target's image.
    bool replacesImage = false;
};

// project's titles carry their facts; plan is PlanDisc(project), not refused; target is the
// check of the run's target.
DiscPlanWords DescribeDiscPlan(const DiscProject& project, const DiscPlan& plan, const DiscTargetCheck& target);
