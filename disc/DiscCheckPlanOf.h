#pragma once

#include "check/DiscCheckPlan.h"
#include "disc/DiscAuthoring.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"

#include <QList>
#include <QtGlobal>

// What the check of a made disc compares the played disc with: each title's disc number, name,
// length as encoded, the languages its title set labels, and the button that plays it.
// playTimesMs: each title's encoded MPEG, in the list's order; menus: none for a disc without.
DiscCheckPlan DiscCheckPlanOf(const DiscProject& project, const DiscPlan& plan, const QList<qint64>& playTimesMs,
                              const AuthoredMenus* menus);
