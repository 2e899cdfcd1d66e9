#pragma once

#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"

#include <QString>
#include <QStringList>

// `tamsel disc --menu-preview DIR`: the menu's pages as the player will show them, written as
// pictures ("menu-page-1.png", ...) without encoding anything. The titles' pictures are taken
// as the run takes them, so the pages are the ones the disc will have.
struct MenuPreview {
    QString error;       // why no page was written; nothing else is set then
    QStringList notes;   // a title whose picture could not be taken, a background not read
    QStringList pages;   // the files written, in page order
};

// project's titles carry their facts; plan is its plan.
MenuPreview WriteMenuPreview(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                             const QString& programFolder);
