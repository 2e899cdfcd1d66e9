#pragma once

#include "disc/DiscAuthoring.h"
#include "menu/MenuLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The menu's wiring as dvdauthor program chains: the pages are menus of the video manager, a
// button plays its title, every title's end comes back to the page that holds its button with
// that button highlighted, "Play all" plays the titles in the disc's order and then comes back to
// the first page, and each title set has a root menu so that the remote's MENU key works. The
// disc's authoring project takes them and writes them with the titles (AuthoringXml).
//
// Facts of dvdauthor and players that shape it: "jump title N chapter M" is refused in the video
// manager's menus, so buttons jump to whole titles; a title can only reach the video manager by
// "call vmgm menu"; a button to a title the disc lacks passes dvdauthor and makes libdvdnav
// abort, so every title number is checked here; a program chain without <post> ends with Exit,
// and the pages never end (pause="inf"). The remote's title and chapter keys start a title
// without its button and run its pre commands with their jumps dropped: each title therefore
// names its own page and button itself, in its pre (for the MENU key) and its post (for its end),
// rather than leaving that to the button that usually starts it.
//
// The state lives in general registers that the pages read in their pre commands:
inline const QString kMenuPageRegister = QStringLiteral("g1");      // the page to show, from 1
inline const QString kMenuButtonRegister = QStringLiteral("g2");    // its button to highlight, times 1024
inline const QString kPlayAllNextRegister = QStringLiteral("g3");   // the disc title Play all plays next; 0: none
inline const QString kPlayAllRegister = QStringLiteral("g4");       // the disc title Play all plays; 0: not running

struct MenuWiring {
    // The disc's title number (from 1) of each title in the disc's order, as dvdauthor numbers
    // them title set by title set.
    QList<int> discTitles;
    // Each page's video with its buttons muxed in (absolute paths), in page order.
    QStringList pageVideos;
    // The video manager's menu number of the first page; the others follow it.
    int firstMenu = 1;
    TvStandard standard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
};

struct WiredMenus {
    QString error;        // why the menu cannot be wired; menus is left empty then
    AuthoredMenus menus;  // titlePre and titlePost in the order of discTitles

    bool failed() const { return !error.isEmpty(); }
};

WiredMenus WireDiscMenus(const MenuLayout& layout, const MenuWiring& wiring);
