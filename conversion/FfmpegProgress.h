#pragma once

#include "conversion/EncoderBackend.h"

#include <QtGlobal>

// ffmpeg names the source's length once, in its "Duration: 00:01:30.00, ..." header line,
// and then reports how far it got in status lines ("frame= ... time=00:00:42.12 ...").
// The percentage is the position over the length, rounded down.
class FfmpegProgress : public ProgressReader {
public:
    std::optional<int> percentFor(const QString& line) override;

private:
    // The source's length in milliseconds, once the header has named one.
    std::optional<qint64> durationMs_;
};
