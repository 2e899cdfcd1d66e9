#pragma once

#include "menu/MenuLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// A finished disc's menu checked as a viewer with a remote uses it, through DvdPlayer: the disc
// starts in the first page with its first button highlighted; each page's buttons lie where
// the layout put them and have visible highlight and press colours; every title's button plays
// that title and no other, and its end brings back the page with that button highlighted;
// MENU and TOP MENU during a title bring the menu back; Play all plays every title in the
// disc's order and comes back to the first page. A title started by the remote's title key
// (also during Play all, which it ends) comes back to its page and button as from its button,
// and so does MENU during it. Previous and Next are used to reach the pages.
//
// discTitles: the disc's title number of each title in the list's order. What the disc does
// otherwise is returned, one line a fault; nothing when it behaves.
QStringList MenuNavigationFailures(const QString& dvdFolder, const MenuLayout& layout, const QList<int>& discTitles,
                                   int firstMenu = 1);
