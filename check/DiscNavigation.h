#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// What a disc does when it is played as a player left alone plays it, as data: where each
// viewer's action (switching on, a button, a title key, MENU, TOP MENU) leads, the menu pages
// with their buttons and colours, and the titles with their lengths and streams. The player in
// its child process writes it, the faults are read from it, and the reports show it.
//
// Menu pages are numbered from 1 in the disc's own order: the video manager's menus first, then
// each title set's, each in program chain order. Titles and buttons are numbered from 1 as a
// player numbers them.

// Where playback comes to rest after an action.
enum class LandingKind {
    NotPlayed, // the action was not tried (nothing leads to it, or the walk stopped first)
    Menu,      // a menu page waits for the viewer
    Still,     // a title stands on a picture for ever
    End,       // the disc stops
    Loop,      // playback never comes to rest without the viewer
    Error,     // libdvdnav refused to go on
    Aborted,   // libdvdnav ended its process
    Hang,      // libdvdnav did not come back within the time given
};

struct Landing {
    LandingKind kind = LandingKind::NotPlayed;
    QList<int> titles;       // the titles started on the way, in order
    int page = 0;            // Menu: the page that waits
    int button = 0;          // Menu: the button lit
    QList<int> pagesPassed;  // pages with buttons that went on by themselves, not waiting
    QString detail;          // Loop, Error, Aborted, Hang: what happened, in words
};

// One of the four pixel kinds of a button's subpicture in one state: its palette colour and its
// contrast, 0 (transparent) to 15 (opaque).
struct SubpictureColour {
    int y = 0;
    int cr = 128;
    int cb = 128;
    int contrast = 0;
    bool operator==(const SubpictureColour&) const = default;
};

struct CheckedButton {
    int number = 0;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int colourGroup = 0;          // 0: the button has none
    QList<SubpictureColour> highlight; // lit (selected)
    QList<SubpictureColour> select;    // pressed (activated)
    Landing press;                 // what pressing it does
};

struct CheckedPage {
    int page = 0;
    int titleSet = 0;     // 0: the video manager
    int programChain = 0; // in its domain
    bool reached = false; // shown to the viewer at some point of the walk
    QList<CheckedButton> buttons;
};

struct StreamLanguage {
    QString language; // two letters, empty when the disc names none
    QString format;   // "ac3", "mpeg", "lpcm", "dts", ... for sound; empty for subtitles
    bool operator==(const StreamLanguage&) const = default;
};

struct PlayedTitle {
    int title = 0;
    int titleSet = 0;
    double seconds = 0;
    int chapters = 0;
    QList<StreamLanguage> audio;
    QList<StreamLanguage> subtitles;
    Landing titleKey;   // started by the remote's title key, played to its end
    Landing menuKey;    // MENU while it plays
    Landing topMenuKey; // TOP MENU while it plays
};

struct DiscNavigation {
    QString disc;
    QString error; // why the disc cannot be read as a DVD; empty when it can
    Landing firstPlay;
    QList<CheckedPage> menus;
    QList<PlayedTitle> titles;

    CheckedPage* menu(int page);
    const CheckedPage* menu(int page) const;
    const PlayedTitle* title(int number) const;
};

QString LandingKindName(LandingKind kind);

QJsonObject LandingJson(const Landing& landing);
Landing LandingFromJson(const QJsonObject& json);
QJsonObject NavigationJson(const DiscNavigation& navigation);
DiscNavigation NavigationFromJson(const QJsonObject& json);

// "title 2, then menu page 1 with button 3 lit", "the disc stops", ...
QString LandingText(const Landing& landing);
// "0:01:02.5": a title's length as the player read it.
QString PlayedLengthText(double seconds);
// "en (ac3), de (ac3)", "no language", "none": a title's streams.
QString StreamLanguagesText(const QList<StreamLanguage>& streams);
