#pragma once

#include "conversion/DvdVideo.h"

#include <QString>
#include <optional>

// What is asked or refused before an encoder starts, in the words the main window uses; the
// command line asks the same questions.

struct ConversionQuestion {
    QString text;
    bool warning = false; // asked as a warning rather than as a plain question
};

// The doubt about a video bitrate too low for the quality: below 3500 at good quality, below
// 4000 at very high quality. Nothing when the bitrate suits the quality.
std::optional<ConversionQuestion> LowBitrateQuestion(int videoBitrate, Quality quality);

// Why the encoder may not write over its own source.
QString SameFileRefusal(const QString& outputFile);

// Asked before the encoder overwrites a file that is already there.
QString OverwriteQuestion(const QString& outputFile);
