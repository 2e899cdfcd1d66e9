#pragma once

#include "conversion/EncoderBackend.h"

// ffmpeg with the same settings as the mencoder lines: MPEG-2 video scaled and padded to the
// DVD frame, AC-3 audio at 48000 Hz, written by the "dvd" muxer.
class FfmpegBackend : public EncoderBackend {
public:
    // program: the ffmpeg to run, a path or a bare name.
    explicit FfmpegBackend(QString program = QStringLiteral("ffmpeg")) : program_(std::move(program)) {}

    QString name() const override { return QStringLiteral("ffmpeg"); }
    ToolCommand conversion(const EncodeSettings& settings) const override;
    ToolCommand preview(const EncodeSettings& settings, const QString& outputFile) const override;
    std::unique_ptr<ProgressReader> progressReader() const override;

private:
    QString program_;
};

// The video filter graph: the picture scaled to the "width:height" text, then padded in the
// middle of the 720-wide frame of the given height. The text can only ever set the scale's
// width and height: characters that mean something to ffmpeg's filter syntax are escaped, so
// a text that is not a size makes ffmpeg fail instead of adding filters. A whole-number
// width or height larger than the frame is brought down to the frame.
QString FfmpegVideoFilter(const QString& scale, const DvdFrame& frame);
