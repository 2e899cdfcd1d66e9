#pragma once

#include "conversion/DvdVideo.h"

#include <QStringList>

// One run of ffmpeg for a title: the only pass of a one-pass encode, or pass 1 or 2 of two.
enum class EncodePass { Only, First, Second };

// What ffmpeg's MPEG-2 encoder is told beyond the DVD's frame, rates and buffer, per quality
// and pass. Shared by the single title's encode, its preview and the disc's titles, so that
// each quality costs and gives the same on every road (bench/encode-quality chose them).
//
// The good quality is the line a person types. The very high one uses the room a disc has
// (quantizers down to 1) and B-frames in closed GOPs. In two passes, ffmpeg takes every
// picture's type from pass 1: both passes ask for the same B-frames and GOPs, and pass 1
// leaves out what only changes how a picture is coded.
QStringList FfmpegQualityOptions(Quality quality, EncodePass pass);

// The pictures of a group the encode makes when asked for groups of `longest`: a closed group
// with B-frames ends on a P-picture, so it holds a whole number of B-B-P runs after its I.
int EncodedGopPictures(Quality quality, int longest);
