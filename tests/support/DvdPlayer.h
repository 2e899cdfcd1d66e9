#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

struct dvdnav_s;

// A DVD player for tests, on libdvdnav: it runs the disc's virtual machine as a living-room
// player does (first play, menus, button commands, the end of each title) without showing
// anything, and answers what a viewer would see: which menu or title plays, the menu's buttons
// and which one is highlighted. Blocks are read as fast as libdvdnav hands them out; where a
// player would wait for a finite time it goes on at once, and where it waits for the viewer (a
// menu that stands still) it stops and lets the test press keys.
class DvdPlayer {
public:
    enum class Domain { FirstPlay, VideoManagerMenu, TitleSetMenu, Title, Stopped };

    // A button as the menu's navigation data holds it: its rectangle (last pixel included), the
    // buttons its arrow keys lead to and its colour group (all numbered from 1).
    struct Button {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        int up = 0;
        int down = 0;
        int left = 0;
        int right = 0;
        int colourGroup = 0;
    };

    // One of the four pixel kinds of a button's subpicture: the palette colour (Y, Cr, Cb) and
    // its contrast, 0 (transparent) to 15 (opaque).
    struct ButtonColour {
        int paletteIndex = 0;
        int y = 0;
        int contrast = 0;
    };

    explicit DvdPlayer(const QString& folder);
    ~DvdPlayer();
    DvdPlayer(const DvdPlayer&) = delete;
    DvdPlayer& operator=(const DvdPlayer&) = delete;

    // Empty while all is well; what went wrong otherwise (the disc did not open, libdvdnav
    // failed, or the disc never waited for the viewer).
    QString error() const { return error_; }

    // Plays on until the disc waits for the viewer (a menu standing still) or stops; false on
    // an error. Titles on the way play to their end, each one noted in titlesPlayed().
    bool runUntilWaiting();
    // Plays on until a title shows its first pictures; false on an error or when the disc waits
    // for the viewer or stops first.
    bool runUntilTitlePlays();

    Domain domain() const;
    // The title that plays (from 1); 0 in a menu.
    int title() const;
    // The menu's program chain number in its domain (from 1); 0 outside menus.
    int menu() const;
    // The titles that started since the last clearTitlesPlayed(), in order.
    QList<int> titlesPlayed() const { return titlesPlayed_; }
    void clearTitlesPlayed() { titlesPlayed_.clear(); }

    // The current menu's buttons of one button group (from 0): a 16:9 menu with widescreen and
    // letterbox streams has two groups.
    int buttonGroups() const;
    QList<Button> buttons(int group = 0) const;
    // The selection (highlight) or action colours of a colour group (from 1).
    QList<ButtonColour> highlightColours(int colourGroup) const;
    QList<ButtonColour> actionColours(int colourGroup) const;
    int highlightedButton() const;

    // The viewer's keys.
    bool activate(int button);
    bool pressMenu();       // MENU: the title set's root menu
    bool pressTopMenu();    // TOP MENU: the video manager's title menu
    // The title key: the disc's title (from 1) from its start, and the chapter key: one of its
    // chapters (from 1); neither runs a button. Pressed in a menu, the new title's first cell
    // should play to its end before MENU is pressed (see leaveStill).
    bool playTitle(int title);
    bool playChapter(int title, int chapter);

private:
    enum class Stop { Waiting, TitlePlays };
    bool run(Stop stop);
    void noteCell();
    void leaveStill();
    QList<ButtonColour> colours(int colourGroup, int kind) const;
    void readMenuSectors(const QString& folder);

    dvdnav_s* nav_ = nullptr;
    QString error_;
    QList<int> titlesPlayed_;
    bool inTitle_ = false;
    bool stopped_ = false;
    bool atStill_ = false; // run() stopped at an endless still
    quint32 palette_[16] = {};
    QList<QPair<quint32, quint32>> menuSectors_; // first and last sector of each video manager menu
};

QString DomainName(DvdPlayer::Domain domain);
