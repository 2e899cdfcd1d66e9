#pragma once

#include "conversion/DvdVideo.h"
#include "conversion/FfmpegQualityOptions.h"
#include "disc/DiscProject.h"
#include "disc/TitleSetTracks.h"
#include "platform/ToolCommand.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How one title of a disc is encoded: the values the ffmpeg lines are made of, which are also
// what a title's record keeps, so that a finished title is used again only when it was made
// exactly so.
struct TitleEncoding {
    QString source;            // absolute path
    qint64 playTimeMs = 0;     // the source's, as the probe read it
    TvStandard tvStandard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
    QString scale;             // "width:height" of the picture inside the DVD frame
    int videoKbps = 0;         // the average the encoder aims at
    int audioKbps = 0;         // AC-3
    int audioChannels = 2;     // of the AC-3 track, as its title set has it (TitleSetPlan)
    bool silent = false;       // the source has no sound: the track is made of silence
    // Every sound track in stream order, as the title's set numbers them (the fields above
    // describe the first one). One track is made as above.
    QList<EncodedAudio> audioTracks;
    // The text subtitle streams muxed in after the encode (SubtitleRecordKeys): kept so that a
    // title of other subtitles is made anew.
    QStringList subtitles;
    // The source's DVD bitmap subtitle streams (ffmpeg's indexes) copied into the MPEG by the
    // last pass, in the set's order: its first subpicture streams (CarriedBitmapSubtitles).
    QList<int> copiedSubtitles;
    // ffmpeg's filter that burns subtitles into the picture (BurnedSubtitlesFilter); empty: none.
    QString burnFilter;
    Quality quality = Quality::VeryHigh;
    bool twoPass = true;

    bool operator==(const TitleEncoding&) const = default;
};

// The title as the disc's settings make it, at the given video bitrate, with the sound tracks
// of its title set (set: the plan's; nothing: a set of the title alone).
TitleEncoding EncodingOf(const DiscTitle& title, const DiscSettings& settings, int videoKbps,
                         const TitleSetTracks* set = nullptr);

// Pass 1 of two encodes the picture alone and writes nothing worth keeping, but through the
// DVD muxer (to /dev/null): it keeps the frame rate constant, as pass 2 does, where the null
// muxer would drop the repeated frames and pass 2 fail with "Input is longer than 2-pass log
// file".

// The arguments of a pass. passLog is ffmpeg's -passlogfile prefix (unused by a single pass);
// output the MPEG it writes (unused by pass 1). Every path is absolute.
QStringList TitlePassArguments(const TitleEncoding& encoding, EncodePass pass, int threads,
                               const QString& passLog, const QString& output);
ToolCommand TitlePassCommand(const QString& ffmpeg, const TitleEncoding& encoding, EncodePass pass, int threads,
                             const QString& passLog, const QString& output);

// The passes of a title in the order they run.
QList<EncodePass> PassesOf(const TitleEncoding& encoding);
