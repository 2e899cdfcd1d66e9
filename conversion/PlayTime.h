#pragma once

#include "mediainfo/MediaInfoSource.h"

#include <QString>
#include <optional>

// How long a media file plays, as MediaInfo tells it.

// Milliseconds of MediaInfo's "PlayTime" text ("20023", "6120.000"): the whole part; nothing
// when the text is empty or no whole number.
std::optional<qint64> PlayTimeMilliseconds(const QString& playTimeText);

// The play time of a file; nothing when MediaInfo cannot be loaded, cannot read the file or
// tells no play time.
std::optional<qint64> ReadPlayTime(MediaInfoSource& info, const QString& file);
std::optional<qint64> ReadPlayTime(const QString& file,
                                   MediaInfoDll::Library& library = MediaInfoDll::DefaultLibrary());

// Whole seconds of a play time as hh:mm:ss, the hours of two digits or more.
QString ClockText(qint64 milliseconds);

// The play time a probe read, kept with the source it read it of: it stands for that file only.
struct ProbedPlayTime {
    QString source;
    std::optional<qint64> milliseconds;

    // The play time of a file: the probe's when it read this very file, otherwise MediaInfo's now.
    std::optional<qint64> of(const QString& file) const { return file == source ? milliseconds : ReadPlayTime(file); }
};
