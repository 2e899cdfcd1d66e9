#pragma once

#include "menu/MenuLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The menu's wiring as dvdauthor program chains: the pages are menus of the video manager, a
// button plays its title, every title's end comes back to the page that holds its button with
// that button highlighted, "Play all" plays the titles in the disc's order and then comes back to
// the first page, and each title set has a root menu so that the remote's MENU key works.
//
// Facts of dvdauthor and players that shape it: "jump title N chapter M" is refused in the video
// manager's menus, so buttons jump to whole titles; a title can only reach the video manager by
// "call vmgm menu"; a button to a title the disc lacks passes dvdauthor and makes libdvdnav
// abort, so every title number is checked here; a program chain without <post> ends with Exit,
// and the pages never end (pause="inf").
//
// The state lives in general registers that the pages read in their pre commands:
inline const QString kMenuPageRegister = QStringLiteral("g1");      // the page to show, from 1
inline const QString kMenuButtonRegister = QStringLiteral("g2");    // its button to highlight, times 1024
inline const QString kPlayAllNextRegister = QStringLiteral("g3");   // the disc title Play all plays next; 0: none
inline const QString kPlayAllRegister = QStringLiteral("g4");       // 1 while Play all runs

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

// A program chain: its commands as dvdauthor reads them (escaped only when written as XML),
// its video and buttons as whole XML elements, every value in them escaped.
struct MenuProgramChain {
    QString attributes;   // of the <pgc> element, e.g. ` entry="title"`
    QString pre;          // commands
    QString vob;          // the whole <vob/> element; empty for none
    QStringList buttons;  // whole <button> elements, in the page's button order
};

struct DiscMenus {
    QString error;                    // why the menu cannot be wired; nothing else is set then
    QString firstPlay;                // the <fpc> commands: page 1
    QStringList menuFormat;           // <video/>, <audio/> and <subpicture> of the video manager's menus
    QList<MenuProgramChain> pages;    // the video manager's menus firstMenu, firstMenu + 1, ...
    MenuProgramChain titleSetRoot;    // every title set's root menu
    QStringList titlePost;            // each title's <post> commands, in the disc's order (not escaped)

    bool failed() const { return !error.isEmpty(); }
};

DiscMenus WireDiscMenus(const MenuLayout& layout, const MenuWiring& wiring);

// The <video/> of a title set's menus (they hold no video of their own).
QString TitleSetMenuVideo(TvStandard standard, DvdAspect aspect);

// A program chain as XML, each line indented by indent.
QString ProgramChainXml(const MenuProgramChain& pgc, const QString& indent);

// The whole <vmgm> element of a disc whose video manager holds just the menu.
QString VmgmXml(const DiscMenus& menus);

// The <menus> element of a title set: its root menu, which goes to the video manager's menu.
QString TitleSetMenusXml(const DiscMenus& menus, TvStandard standard, DvdAspect titleSetAspect);
