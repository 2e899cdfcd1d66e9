#pragma once

#include "conversion/DvdVideo.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// What the DVD image of one title weighs, known before anything is encoded: the encoders'
// bitrates, the program stream that carries them (pack and PES headers, a navigation pack
// per VOBU), dvdauthor's IFO and BUP files and mkisofs' file system. The constants were
// measured on real ffmpeg, mencoder, dvdauthor and mkisofs runs (bench/calibrate-size). The
// prediction holds while the encoder keeps to its bitrate, as it does on all but the most
// extreme pictures: content that an easy encode undershoots is safe, but grain too heavy for
// MPEG-2's coarsest quantizer comes out near the maximum rate whatever was asked.

inline constexpr qint64 kSingleLayerDvdBytes = 4'700'372'992;
inline constexpr qint64 kDualLayerDvdBytes = 8'543'666'176;

// The DVD's 9.8 Mbit/s, kbit/s: the video bitrate's cap, less the audio's.
inline constexpr int kDvdMaxBitrateKbps = 9800;

// A DVD title is a program stream of 2048-byte packs. A pack of video carries 2025 bytes of it
// (the pack header takes 14, the PES header 9); one of AC-3 sound 2016 (also a time stamp of 5
// and the sub-stream header of 4). The time stamps of video frames, the navigation pack that
// begins each VOBU and the padding that ends it are counted per VOBU.
inline constexpr long double kVideoBytesPerPack = 2025;
inline constexpr long double kAudioBytesPerPack = 2016;

// The title as the encoder is asked to write it. A kbit is 1000 bits, as both encoders
// read their bitrates.
struct TitleRates {
    double seconds = 0;   // play time; zero or less counts as an empty title
    int videoKbps = 0;    // the average the encoder aims at
    int audioKbps = 0;    // AC-3; 0 for a title without sound
    TvStandard tvStandard = TvStandard::Pal;
    // Pictures per group (one VOBU each); 0: the TV standard's longest, 15 or 18.
    int gopPictures = 0;
};

// The image's parts, in bytes.
struct ImageSize {
    qint64 titleBytes = 0;        // the VOB files at the asked bitrates
    qint64 encoderStartBytes = 0; // what the encoders write beyond their bitrates as they start
    qint64 navigationBytes = 0;   // the IFO files and their BUP copies
    qint64 fileSystemBytes = 0;   // ISO 9660 and UDF structures, the gaps and the padding mkisofs adds

    qint64 total() const { return titleBytes + encoderStartBytes + navigationBytes + fileSystemBytes; }
};

ImageSize PredictedImageSize(const TitleRates& title);

// The largest bitrate in [least, most] that fits, for a test that holds for every bitrate below
// one it holds for (a prediction grows with the bitrate); least must fit.
int LargestFittingBitrate(int least, int most, const std::function<bool(int)>& fits);

// The largest whole video bitrate (kbit/s) whose predicted image, with 1 % on top, still fits
// the capacity; at most 9800 less the audio bitrate, which is also the answer for a title
// without play time. Nothing when not even 1 kbit/s fits or the audio leaves no room. The 1 %
// is the most an image may come out above its prediction. reachedKbps: the most the encode
// reaches whatever it is asked (footage that stops at the finest quantizer); every bitrate
// above it weighs as much as it does.
std::optional<int> LargestFittingVideoBitrate(double seconds, int audioKbps, TvStandard tvStandard,
                                              qint64 capacityBytes = kSingleLayerDvdBytes,
                                              std::optional<int> reachedKbps = std::nullopt);

// The memo's lines. N is the size in MB (1,000,000 bytes) and P its share of a single-layer
// DVD in percent, both rounded to whole numbers, an exact half going to the even neighbour.
QString PredictedSizeLine(qint64 imageBytes); // "Predicted size: N MB (P% of a single-layer DVD)"
QString ImageSizeLine(qint64 imageBytes);     // "Image size: N MB (P% of a single-layer DVD)"
QString FitLine(int videoKbps);               // "Fits a single-layer DVD up to video bitrate K"
