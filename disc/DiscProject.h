#pragma once

#include "conversion/DiscSizeModel.h"
#include "conversion/DvdVideo.h"
#include "disc/TitleTracks.h"
#include "disc/DiscMenuSettings.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

struct SourceProbe;

// A disc of several titles: the videos in the order they play and the settings the whole disc
// shares. One TV standard, one video bitrate and one quality for every title, so that the
// titles look alike and the disc is filled evenly.

// What the plan and the encodes need to know of a source, read by the probe.
struct TitleFacts {
    qint64 playTimeMs = 0;
    // The picture on screen: width / height (after a rotation tag is applied), the display
    // aspect and the clockwise turn, as SourceShape has them.
    double ratio = 0.0;
    double displayAspect = 0.0;
    int rotation = 0;
    // The DVD aspect the title is made in: the one nearest the source's own.
    DvdAspect aspect = DvdAspect::Standard4x3;
    // Channels of the first sound stream; 0 for a source without sound.
    int audioChannels = 0;
    // The source's sound tracks and subtitles, read by ffprobe when the title is added or its
    // project opened; nothing when they were not read (the first sound track is taken).
    std::optional<SourceTracks> tracks;

    bool upright() const { return ratio > 0 && ratio < 1.0; }
};

// The facts of a complete probe.
TitleFacts FactsOf(const SourceProbe& probe);

struct DiscTitle {
    DiscTitle() = default;
    DiscTitle(QString source, QString name, TitleFacts facts = {}, TitleTrackChoice tracks = {})
        : source(std::move(source)), name(std::move(name)), facts(std::move(facts)), tracks(std::move(tracks))
    {
    }

    QString source; // absolute path
    QString name;   // what the menu and the window call it
    TitleFacts facts;
    // The sound tracks and subtitles the user chose; kept in the project file.
    TitleTrackChoice tracks;
};

// The name a title gets when it is added: the source's file name without its folder and last
// extension.
QString DefaultTitleName(const QString& source);

inline constexpr qint64 kMiniDvdBytes = 1'459'978'240;
inline constexpr int kMostTitles = 99;
// Below this video bitrate (kbit/s) the plan warns that the picture will suffer.
inline constexpr int kLowDiscBitrateKbps = 2000;
// The least video bitrate a disc is planned with. Below it MPEG-2 at the DVD's frame cannot
// keep to its rate: at its coarsest quantizer ffmpeg writes about 700 kbit/s of a test
// pattern and 1700 of grain whatever it is asked, so a lower plan would overflow the disc.
inline constexpr int kLeastDiscBitrateKbps = 1000;

struct DiscSettings {
    // The disc's name as the user typed it; the image's volume name is made from it (VolumeName).
    QString name;
    TvStandard tvStandard = TvStandard::Pal;
    qint64 capacityBytes = kSingleLayerDvdBytes;
    // Nothing: the plan fills the disc. Otherwise the video bitrate of every title, kbit/s.
    std::optional<int> fixedVideoKbps;
    // AC-3 for stereo and mono titles; titles with more channels get kSurroundAudioKbps.
    int audioKbps = 192;
    // Good: B-frames in two passes, the balanced choice; very high adds trellis quantization
    // for more time (conversion/FfmpegQualityOptions.h).
    Quality quality = Quality::Good;
    // Filling the disc always takes two passes; a fixed bitrate may take one.
    bool twoPass = true;
    int chapterMinutes = 5;
    DiscMenuSettings menu;

    bool fillsDisc() const { return !fixedVideoKbps.has_value(); }
    bool usesTwoPasses() const { return twoPass || fillsDisc(); }
};

// AC-3 5.1, what a source of more than two channels is made into.
inline constexpr int kSurroundAudioKbps = 448;

struct DiscProject {
    QList<DiscTitle> titles;
    DiscSettings settings;
};

// The AC-3 bitrate (kbit/s) a title is made with under the settings.
int TitleAudioKbps(const TitleFacts& facts, const DiscSettings& settings);

// The capacity names: "dvd5", "dvd9", "mini", or a whole number of bytes. Nothing for
// anything else.
std::optional<qint64> CapacityFromText(const QString& text);
// "dvd5", "dvd9", "mini" for the three discs, the number of bytes otherwise.
QString CapacityText(qint64 capacityBytes);
