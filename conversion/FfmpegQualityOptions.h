#pragma once

#include "conversion/DvdVideo.h"

#include <QStringList>

// One run of ffmpeg for a title: the only pass of a one-pass encode, or pass 1 or 2 of two.
enum class EncodePass { Only, First, Second };

// What ffmpeg's MPEG-2 encoder is told beyond the DVD's frame, rates and buffer, per quality
// and pass. Shared by the single title's encode, its preview and the disc's titles, so that
// each quality costs and gives the same on every road; bench/encode-quality.md holds the
// measurements that chose them.
//
// One pass at good quality is the line a person types. Everything else uses the room a disc
// has (quantizers down to 1) and B-frames in closed groups of pictures, with a rate control
// that keeps the I-pictures near the others' quantizer (a still would otherwise build its
// detail up over each group). Pass 2 takes every picture's type from pass 1, so both passes
// ask for the same B-frames and groups; trellis quantization, the very high quality's own,
// only pays where the pictures are kept.
QStringList FfmpegQualityOptions(Quality quality, EncodePass pass);

// The pictures of a group the encode makes when asked for groups of at most `longest`: a
// closed group with B-frames ends on a P-picture, so it holds whole B..P runs after its I.
int EncodedGopPictures(Quality quality, EncodePass pass, int longest);

// ffmpeg's qcompress for the pass: how far its rate control lets a picture's quantizer follow
// its complexity (0: constant bitrate, 1: constant quantizer).
double FfmpegQcompress(Quality quality, EncodePass pass);
