#pragma once

#include "conversion/DvdVideo.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct DiscTitle;

// What the disc's menu should be, as the user chose it; the menu itself is drawn by the menu
// library (Qt GUI), which the core does not know. The core knows enough to plan it: whether
// there is one, its pages, its shape and what it weighs on the disc.

enum class MenuChoice {
    Automatic, // a menu when the disc has two titles or more: one title needs no choosing
    On,
    Off,
};

struct DiscMenuSettings {
    MenuChoice choice = MenuChoice::Automatic;
    QString title;      // the text at the top of every page; empty: the disc's name
    QString theme;      // a built-in theme's name; empty: the default one
    QString background; // the user's own picture (absolute path); empty: the theme's

    bool operator==(const DiscMenuSettings&) const = default;
};

// Whether a disc of that many titles gets a menu.
bool WantsMenu(const DiscMenuSettings& menu, int titleCount);

// The text at the top of the pages: the menu's own title, else the disc's name.
QString MenuTitleText(const DiscMenuSettings& menu, const QString& discName);

// How many titles a page holds, and so how many pages the titles take.
inline constexpr int kMenuTitlesPerPage = 8;
int MenuPageCount(int titleCount);

// The menu's shape: 16:9 when at least half the titles are 16:9 (a wide TV shows a 4:3 menu
// with bars, a 4:3 TV a 16:9 menu letterboxed; the titles decide which the disc is for).
DvdAspect MenuAspectOf(const QList<DiscTitle>& titles);

// The menu's video: how long each page plays before it stands still, and the most its encoder
// may write per second. The plan weighs the menu by them.
inline constexpr int kMenuVideoSeconds = 1;
inline constexpr int kMenuVideoMaxKbps = 8000;

// What the menu adds to the image at most: every page's video at its encoder's highest rate
// (plus one VBV buffer, the sound and the muxer's packs) with its subpicture streams, the video
// manager's tables that hold the pages and their buttons, and each title set's root menu.
qint64 PredictedMenuBytes(int titleCount, int titleSetCount, int audioKbps);
