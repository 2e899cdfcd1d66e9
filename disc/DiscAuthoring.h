#pragma once

#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The dvdauthor project of a disc: its titles in their title sets, each title playing on into
// the next in the list's order and the last one ending the disc.
//
// dvdauthor numbers titles by title set, so the list's order and the disc's numbers differ when
// title sets interleave (4:3, 16:9, 4:3). Within a title set a title's end jumps to the next
// title; across title sets a title can only call a menu of the video manager, so it leaves the
// number of the next title in a register (kNextTitleRegister) and calls the video manager's
// dispatch menu, which jumps to that title.
//
// The project is kept as a small model of the XML (the program chains of the video manager
// and of each title set, menus included), so that menus can be added to it before it is
// written.

// The general register that carries the next title's number across title sets.
inline const QString kNextTitleRegister = QStringLiteral("g0");

// A program chain: its commands before and after, and its video objects as XML elements.
struct AuthoredPgc {
    QString attributes;   // of the <pgc> element, e.g. ` entry="root"`; empty for none
    QString pre;          // commands, empty for no <pre>
    QStringList vobs;     // whole <vob .../> elements
    QStringList buttons;  // whole <button> elements, each value in them escaped
    QString post;         // commands, empty for no <post> (which ends with an Exit command)
};

struct AuthoredTitleSet {
    QStringList menuFormat;   // <video/>, <audio/>... of its menus; empty when it has no menus
    QList<AuthoredPgc> menus;
    QStringList titleFormat;  // <video/> and <audio/> of its titles
    QList<AuthoredPgc> titles;
};

struct AuthoringProject {
    QString target;           // the DVD folder dvdauthor writes
    QString firstPlay;        // the <fpc> commands
    QStringList menuFormat;   // of the video manager's menus
    QList<AuthoredPgc> menus; // the video manager's menus; the dispatch menu among them
    int dispatchMenu = 0;     // its number (from 1) in menus; 0 when no title needs it
    QList<AuthoredTitleSet> titleSets;
};

// The disc's menu as the project takes it: the pages are menus of the video manager, the first
// play shows the first page, every title set has a root menu (the remote's MENU key) and every
// title's end goes back to the menu. Wired by the menu library (WireDiscMenus); Play all and
// coming back are the menu's business, so titles no longer play on into the next.
// Where a button stands: its page (the video manager's menu, from 1) and its place among the
// page's buttons (from 1). Page 0: nowhere.
struct AuthoredButton {
    int page = 0;
    int button = 0;
};

struct AuthoredMenus {
    QString firstPlay;        // the <fpc> commands
    QStringList menuFormat;   // <video/>, <audio/>, <subpicture> of the video manager's menus
    QList<AuthoredPgc> pages; // the video manager's menus 1, 2, ...
    AuthoredPgc titleSetRoot; // every title set's root menu
    QStringList titlePre;     // each title's <pre> commands, in the list's order, before the title's own
    QStringList titlePost;    // each title's <post> commands, in the list's order
    // Each title's button, in the list's order, and the first page's Play all: what a check of
    // the made disc compares the played disc with.
    QList<AuthoredButton> titleButtons;
    AuthoredButton playAllButton;
};

// One finished title as the disc holds it.
struct AuthoredTitle {
    QString mpeg;        // absolute path
    qint64 playTimeMs = 0;
    int shownSubpicture = -1; // the set's subpicture stream shown from the start; -1: subtitles off
    // The palette file of its copied bitmap subtitles (named *.rgb, DvdauthorRgbPaletteText);
    // empty: dvdauthor's own palette.
    QString palette = QString();
};

// The disc's number of each title of the list (from 1), as dvdauthor numbers them: title set by
// title set, as the plan groups them.
QList<int> DiscTitleNumbers(const QList<TitleSetPlan>& titleSets, int titleCount);

// The chapter marks of a title: "00:00:00.00" and one every chapterMinutes before its end.
QString ChapterMarksEvery(int chapterMinutes, qint64 playTimeMs);

// The project of the plan's title sets; titles[i] is the list's title i. With menus, the disc
// starts in the menu and every title comes back to it; without, the titles play one after the
// other from the first.
AuthoringProject DiscAuthoringProject(const DiscPlan& plan, const DiscSettings& settings,
                                      const QList<AuthoredTitle>& titles, const QString& target,
                                      const AuthoredMenus* menus = nullptr);

// The project as dvdauthor reads it (UTF-8); every value escaped.
QByteArray AuthoringXml(const AuthoringProject& project);
