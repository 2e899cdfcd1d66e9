#pragma once

#include "disc/DiscProject.h"
#include "disc/FirstPassDemand.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// Where a disc that is filled lands, kept while its titles are encoded. Two passes land a title
// within a few percent of its bitrate, either way, and easy content falls short of it: so each
// title's bitrate is chosen when it starts, from what the titles finished so far really weigh,
// and a title whose result would push the image out of the window is encoded again (pass 2,
// from the same pass log) at a bitrate scaled by its miss.
//
// When every title still to come has told what its first pass measured, the room is shared by
// quality, not by time: each gets the bitrate of one rate factor common to them all, so that a
// hard title gets more than an easy one, and an easy one no more than it can use.
//
// The window: the image at most the capacity, and at most 2 % below it. The titles aim at its
// middle; the 1 % on either side covers what the model of the navigation files and the file
// system may miss.

inline constexpr double kLandingAim = 0.99;      // of the capacity
inline constexpr double kLandingLowest = 0.983;  // below: a last title is encoded again, larger
inline constexpr double kLandingHighest = 0.996; // above: a title is encoded again, smaller
// A title that overshoots its own share by more than this is encoded again even when titles
// after it could make up for it: they would all look worse for one title's miss.
inline constexpr double kTitleOvershootAllowed = 0.04;
// How often one title is encoded again before its result is taken as it is.
inline constexpr int kMostCorrections = 3;

class DiscLanding {
public:
    DiscLanding(const QList<DiscTitle>& titles, const DiscSettings& settings, int planKbps);

    // The MPEG of a title at a video bitrate, as the size model predicts it.
    qint64 predictedBytes(int title, int videoKbps) const;
    // What the navigation files and the file system add to the titles' MPEGs.
    qint64 overheadBytes() const { return overheadBytes_; }
    qint64 aimBytes() const;

    // A title whose MPEG is finished (or reused), and one being encoded at a bitrate.
    void setFinished(int title, qint64 bytes);
    void setRunning(int title, int videoKbps);

    // What a title's first pass measured, for titles whose second pass has not started.
    void setDemand(int title, FirstPassDemand demand);

    // The bitrate for a title about to start: with it, the titles not yet started fill what the
    // finished and running ones leave of the aim, all at one bitrate or, when each of them has
    // a demand, at one rate factor; between 1 and the most a DVD allows beside the sound.
    int rateForNext(int title) const;

    // The image as it stands: the finished titles as they are, running ones as aimed, the
    // titles not started at the rate the next one would get.
    qint64 projectedImageBytes() const;

    // After a title's last pass gave bytes at videoKbps: the bitrate to encode it again with,
    // or nothing when it is taken. corrections: how often it was encoded again already;
    // previousBytes its result before the last correction (0 for none).
    std::optional<int> correction(int title, int videoKbps, qint64 bytes, int corrections, qint64 previousBytes) const;

private:
    enum class State { Waiting, Running, Finished };
    struct Title {
        double seconds = 0;
        int audioKbps = 0;
        State state = State::Waiting;
        qint64 bytes = 0;     // finished: its MPEG; running: its predicted MPEG
        std::optional<FirstPassDemand> demand;
    };
    qint64 committedBytes(int except) const;
    qint64 waitingBytes(int videoKbps, int except) const;
    // The bitrates of the waiting titles and `title` when they fill what the others leave.
    QList<int> sharedRates(int title) const;
    // The first title not started; -1 when every one has.
    int firstWaiting() const;
    // The most a title to come takes: what its pictures use at the finest quantizer, or the most
    // a DVD allows beside the sound when its first pass is not known.
    int mostUsableKbps(int title) const;
    // What the titles to come cannot use of the room left when a title takes bytes.
    qint64 roomUnusedAfter(int title, qint64 bytes) const;
    int mostKbps() const { return mostKbps_; }

    QList<Title> titles_;
    TvStandard tvStandard_;
    int gopPictures_ = 0;
    double qcompress_ = 0;
    qint64 capacityBytes_ = 0;
    qint64 overheadBytes_ = 0;
    int mostKbps_ = 0;
};
