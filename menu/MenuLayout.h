#pragma once

#include "conversion/DvdVideo.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Where everything of a disc's menu stands, before anything is drawn: the pages, each button's
// rectangle in the picture's own pixels (720 wide, 576 or 480 lines), and where a remote's
// arrow keys lead from each button. Every rectangle lies inside the 90 % action-safe area, has
// even coordinates (a subpicture's lines are interlaced) and keeps a gap to its neighbours.

// A rectangle in frame pixels, right and bottom edges excluded.
struct MenuRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool contains(const MenuRect& other) const
    {
        return other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1;
    }
    // Whether the two share or touch a pixel: a player's button areas include their last line.
    bool touches(const MenuRect& other) const
    {
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
    bool operator==(const MenuRect&) const = default;
};

enum class MenuButtonKind { Title, PlayAll, Previous, Next };

struct MenuButton {
    MenuButtonKind kind = MenuButtonKind::Title;
    QString name;        // unique on the disc: "title3", "playall", "previous", "next"
    int entry = -1;      // Title: the title's place in the disc's list, from 0
    QString text;        // what the button says: the title's name, "Play all", ...
    MenuRect area;       // what the highlight frames; the button's rectangle for the player
    MenuRect picture;    // Title: where its picture goes; empty for the others
    MenuRect label;      // where its text goes
    // Names of the buttons the arrow keys lead to; a button's own name where a key stays put.
    QString up;
    QString down;
    QString left;
    QString right;
};

struct MenuPage {
    int number = 1;              // from 1
    MenuRect heading;            // the disc's title text
    QList<MenuButton> buttons;   // the player's button numbers, from 1, are their places here

    // The button's number (from 1) by name; 0 when the page has no such button.
    int buttonNumber(const QString& name) const;
};

struct MenuLayoutRequest {
    QStringList titleNames;      // in the disc's order
    TvStandard standard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
    int titlesPerPage = kMostTitlesPerMenuPage;

    static constexpr int kMostTitlesPerMenuPage = 8;
};

// Text sizes in frame lines: the smallest is 24 lines on a 576-line page, scaled for 480.
struct MenuTextSizes {
    int heading = 0;
    int label = 0;
    int labelLines = 2;          // a title's name may take this many lines
};

struct MenuLayout {
    QString refusal;             // why no menu can be laid out; empty when it can
    TvStandard standard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
    QSize frame;                 // 720x576 / 720x480
    MenuRect safeArea;
    MenuTextSizes text;
    QList<MenuPage> pages;

    bool refused() const { return !refusal.isEmpty(); }
    int titleCount() const;
    // The page (from 1) and the button number on it (from 1) of the title at entry (from 0).
    int pageOfEntry(int entry) const;
    int buttonOfEntry(int entry) const;
};

// The most buttons a player takes on one menu: 36; a 16:9 menu carries two subpicture streams
// (widescreen and letterbox) whose buttons share the 36, so 18.
int MostMenuButtons(DvdAspect aspect);

// The 90 % action-safe area of the frame, rounded inwards to even pixels.
MenuRect ActionSafeArea(const QSize& frame);

// The smallest text height a TV shows legibly: 24 lines of 576, in the frame's lines.
int SmallestTextLines(const QSize& frame);

// The pages: titles in the disc's order, at most titlesPerPage a page (2 columns on a 4:3 page,
// 4 on a 16:9 one); "Play all" on every page when there are two titles or more; "Previous" and
// "Next" when there is more than one page. Refused: no titles, more than 99, a page with more
// buttons than a player takes, titles too many for a page to hold legibly.
MenuLayout LayOutMenu(const MenuLayoutRequest& request);
