#pragma once

#include "check/DiscNavigation.h"

#include <QMap>
#include <QString>
#include <functional>

// Plays a disc as a player left alone does, every action from a freshly started player: switched
// on (first play), every button of every page it reaches, every title from its title key to its
// end, and MENU and TOP MENU during each title. Each action is named (WalkActionName) and
// announced before it runs, so that a player that aborts or hangs in it can be run again with
// that action's landing given in `known`.
struct WalkOptions {
    qint64 blockBudget = 2000000;
    QMap<QString, Landing> known; // actions not to run again, with what they did
};

using WalkAnnounce = std::function<void(const QString& action, int done, int total)>;

DiscNavigation WalkDisc(const QString& disc, const WalkOptions& options, const WalkAnnounce& announce);
