#pragma once

#include "disc/DiscProject.h"
#include "disc/TitleSetTracks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a disc will be, known before anything is encoded: which titles share a title set, the
// one video bitrate every title is made with, and what the image will weigh.

// Titles that a player reads with the same video and sound attributes: dvdauthor gives a title
// set one table of them, and labels a title that differs with another title's values.
struct TitleSetPlan {
    DvdAspect aspect = DvdAspect::Standard4x3;
    int audioChannels = 2; // of the AC-3 track every title has (a silent one for a source without sound)
    QList<int> titles;      // indexes into the project's titles, in the disc's order
    TitleSetTracks tracks;  // the sound and subtitle streams every title of the set has
};

struct DiscPlan {
    // Why the disc cannot be made as it stands; empty when it can. Nothing else is set then.
    QString refusal;
    int videoKbps = 0;
    QList<int> audioKbps;      // per title
    QList<TitleSetPlan> titleSets;
    QList<qint64> titleBytes;  // per title: its share of the image
    qint64 predictedBytes = 0; // the whole image
    int menuPages = 0;         // 0: the disc has no menu
    qint64 menuBytes = 0;      // the menu's share of the image, counted in predictedBytes
    qint64 capacityBytes = 0;
    // What the user should know before the run: a bitrate that spoils the picture.
    QStringList warnings;
    // What the user may like to know: silent tracks that keep a title set's numbering, tracks left out.
    QStringList notes;

    bool refused() const { return !refusal.isEmpty(); }
    bool fits() const { return predictedBytes <= capacityBytes; }
    // The image's share of the capacity, in percent.
    double sharePercent() const;
    // "Predicted size: N MB (P% of the disc), video bitrate K kbit/s"
    QString summaryLine() const;
};

// The title sets of the titles, in the order of their first titles.
QList<TitleSetPlan> GroupTitleSets(const QList<DiscTitle>& titles);

// What the menu the settings want adds to the image of the titles; 0 without a menu.
qint64 PredictedDiscMenuBytes(const QList<DiscTitle>& titles, const DiscSettings& settings);

// Every title's sound tracks together (kbit/s), its set's silent ones among them.
QList<int> TitlesAudioKbps(const QList<DiscTitle>& titles, const DiscSettings& settings);

// The plan's notes on the titles' tracks: tracks left out, silent tracks that keep numbering.
QStringList TrackNotes(const QList<DiscTitle>& titles, const QList<TitleSetPlan>& titleSets);

// The pictures of each group the disc's encodes make (one VOBU each).
int DiscGopPictures(const DiscSettings& settings);

// The predicted image of the titles at one video bitrate, the title sets as grouped, with the
// menu when the settings want one.
qint64 PredictedDiscBytes(const QList<DiscTitle>& titles, const DiscSettings& settings, int videoKbps,
                          QList<qint64>* titleBytes = nullptr);

// The plan: with a fixed bitrate, that one; otherwise the largest that fits the capacity with a
// 1 % margin, at most 9800 kbit/s less the largest audio bitrate. Refused: no titles, more than
// 99, a play time no bitrate fits (the refusal names the capacity it needs).
DiscPlan PlanDisc(const DiscProject& project);
