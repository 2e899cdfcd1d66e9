#pragma once

#include "conversion/SizeForecast.h"
#include "platform/ToolCommand.h"

#include <QList>
#include <QString>
#include <optional>

// A one-pass encode does not always land on its bitrate: footage easy enough reaches the finest
// quantizer the settings allow before the bitrate and stays there, far below it. A few short
// encodes spread over the source, with the conversion's own command held at that quantizer,
// weigh what the footage takes there; the encode reaches the lower of that and its bitrate.
// Held at one quantizer the samples have no rate control to settle, so a short one weighs its
// pictures as the whole encode would (bench/forecast-accuracy.md).

// One stretch of the source encoded as a sample, in seconds of the source's play time.
struct SampleSpan {
    double start = 0;
    double seconds = 0;

    bool operator==(const SampleSpan&) const = default;
};

// Five samples of three groups of pictures each (1.8 s of PAL): a few seconds of CPU for a
// DVD frame, and spread wide enough that one odd scene weighs a fifth. Whole groups, so that the
// samples hold I-pictures in the share the encode does.
inline constexpr int kSampleCount = 5;
inline constexpr int kSampleGops = 3;

// Where a source of the play time is sampled: count stretches of seconds, each in the middle of
// its own equal part of the source. A source too short to hold them apart (less than twice
// their length) is one stretch of the whole; nothing without a play time.
QList<SampleSpan> ChooseSampleSpans(double playSeconds, int count, double seconds);

// What an ffmpeg command line says of an option that takes a whole number ("-g 15"), or
// fallback when it says nothing or no whole number.
int WholeOption(const QStringList& arguments, const QString& option, int fallback);

// The finest quantizer the conversion allows: its -qmin, or ffmpeg's own 2 for MPEG-2.
int FinestQuantizer(const ToolCommand& conversion);

// The conversion's command turned into a sample: the same arguments, held at the finest
// quantizer, the source read from the span's start (input seeking, before "-i") for its length,
// its frames' sizes written to statsFile (ffmpeg's -vstats_file) and the picture to outputFile,
// a file of the step's own.
ToolCommand SampleCommand(const ToolCommand& conversion, const SampleSpan& span, const QString& outputFile,
                          const QString& statsFile);

// The sizes in bytes of the video frames a -vstats_file lists, in order.
QList<qint64> FrameSizesOf(const QString& statsText);

// What one sample weighs.
struct SampleWeight {
    qint64 bytes = 0;
    int frames = 0;

    bool operator==(const SampleWeight&) const = default;
};

SampleWeight WeighSample(const QList<qint64>& frameSizes);

// The video bitrate (kbit/s) of the samples together, each weighed by its frames, at the frame
// rate; nothing when no sample holds a frame.
std::optional<double> SampledVideoKbps(const QList<SampleWeight>& samples, double framesPerSecond);

// Whether the samples so far settle it: at least kSettlingSamples of them, each a fifth above
// the bitrate at the finest quantizer, say footage that rate control holds on its bitrate.
// Such footage is the costly kind to sample (busy pictures at the finest quantizer), so the
// rest are spared.
inline constexpr int kSettlingSamples = 2;
bool SamplesSettleOnTheBitrate(const QList<SampleWeight>& samples, double framesPerSecond, int videoKbps);
