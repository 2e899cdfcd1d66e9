#pragma once

#include "check/DiscNavigation.h"

#include <QList>
#include <QPair>
#include <QString>

// What a disc's information files tell without playing it, read with libdvdread: its titles
// (title set, length, chapters, sound and subtitle languages) and its menus in the check's page
// numbering, with the sectors of the video manager's menus (libdvdnav names those only once a
// title set has been loaded; the sectors tell them apart from the start).
struct DiscIfo {
    QString error; // why the disc cannot be read as a DVD; empty when it can
    QList<CheckedPage> menus;
    QList<PlayedTitle> titles;
    QList<QPair<quint32, quint32>> managerMenuSectors; // first and last sector of each video manager menu
};

DiscIfo ReadDiscIfo(const QString& disc);

// The page number of a menu program chain; 0 when the disc has none such.
int PageOf(const DiscIfo& ifo, int titleSet, int programChain);
// The page of the video manager's menu that holds the sector; 0 when none does.
int ManagerPageAt(const DiscIfo& ifo, quint32 sector);
