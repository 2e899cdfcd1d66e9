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

// The question to ask before pages are written into folder: when it holds anything already (the
// pages it holds of an earlier preview, or the user's own files), saying which files the pages
// would replace. Empty for a folder that is not there yet or is empty: the preview's own.
QString MenuPreviewQuestion(const QString& folder);

// project's titles carry their facts; plan is its plan. A folder that is something else (a
// file, a FIFO) is refused naming it.
MenuPreview WriteMenuPreview(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                             const QString& programFolder);
