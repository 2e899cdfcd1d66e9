#pragma once

#include "mediainfo/MediaInfoSource.h"

#include <QList>
#include <QString>
#include <optional>

// What MediaInfo tells of a VOB that DVD-Video cares about, as the library's texts. Empty
// texts are values the library did not give.

struct VobAudioFacts {
    QString format;        // "AC-3", "MPEG Audio", "PCM", "AAC", ...
    QString formatProfile; // "Layer 2" for MPEG audio
    QString samplingRate;  // Hz: "48000"
};

struct VobFacts {
    // Why the file could not be read (the library missing, a file it cannot open); empty
    // when the texts below are MediaInfo's answers.
    QString unread;

    QString videoFormat;        // "MPEG Video"; empty: no video stream
    QString videoFormatVersion; // "Version 2" (MPEG-2), "Version 1" (MPEG-1)
    QString width;              // pixels: "720"
    QString height;             // pixels: "576"
    QString frameRate;          // frames per second: "25.000", "29.970"
    QString displayAspect;      // "4:3", "16:9"
    QString maximumBitrate;     // bit/s from the sequence header: "9800000"
    QList<VobAudioFacts> audio;
    QString playTime;           // milliseconds: "361064"

    std::optional<qint64> playTimeMilliseconds() const;
};

// MediaInfo's answers on the file.
VobFacts ReadVobFacts(MediaInfoSource& info, const QString& file);
VobFacts ReadVobFacts(const QString& file, MediaInfoDll::Library& library = MediaInfoDll::DefaultLibrary());
