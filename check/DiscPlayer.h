#pragma once

#include "check/DiscIfo.h"
#include "check/DiscNavigation.h"

#include <QString>

struct dvdnav_s;

// A player left alone, on libdvdnav: it runs the disc's virtual machine (first play, commands,
// the end of each title) without showing anything and comes to rest where a viewer would have
// to act: a menu page waiting, a still picture, the disc's end. Titles are played through at
// the speed of a player's fast forward: each cell from its last VOBU, so that its commands and
// still time still count. Where a player would wait a finite time it goes on at once.
class DiscPlayer {
public:
    // blockBudget: the most blocks one settle() reads before it calls the disc a loop.
    DiscPlayer(const QString& disc, const DiscIfo& ifo, qint64 blockBudget);
    ~DiscPlayer();
    DiscPlayer(const DiscPlayer&) = delete;
    DiscPlayer& operator=(const DiscPlayer&) = delete;

    // Empty when the disc opened.
    QString error() const { return error_; }

    // Plays on until playback comes to rest.
    Landing settle();
    // Plays on until a title shows its first pictures; false when it comes to rest first.
    bool runUntilTitlePlays();

    // The viewer's keys; false (with the player's words in error()) when the player refuses.
    bool press(int button);
    bool titleKey(int title);
    bool menuKey(bool top);
    QString keyError() const { return keyError_; }

    // The page waiting now, with its buttons and their colours (no presses).
    CheckedPage currentPage() const;

private:
    int pageNow() const;
    QString navError() const;
    void fastForward();

    dvdnav_s* nav_ = nullptr;
    const DiscIfo& ifo_;
    qint64 blockBudget_;
    QString error_;
    QString keyError_;
    int titleSet_ = 0;
    quint32 palette_[16] = {};
    bool inTitle_ = false;
    // The cell just entered in a title, fast-forwarded at its first navigation packet.
    qint64 cellStart_ = -1;
    qint64 cellLength_ = 0;
    int cellNumber_ = 0;
    int seekedCell_ = 0; // the cell fast-forwarded, whose entry is announced once more
};
