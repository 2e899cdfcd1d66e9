#include "conversion/FfmpegQualityOptions.h"

namespace {

// ffmpeg's lmin is a Lagrange factor, a quantizer times 118 (FF_QP2LAMBDA).
const QStringList kDiscRoom = {"-qmin", "1", "-lmin", "118"};

// ffmpeg closes a group of pictures only with its scene-change detection off; a closed group
// keeps a chapter jump free of B-pictures that point into the group before it.
const QStringList kBFrames = {"-bf", "2", "-flags", "+cgop", "-sc_threshold", "1000000000"};

const QStringList kTrellis = {"-trellis", "1"};

constexpr int kBFramesPerRun = 2;

} // namespace

QStringList FfmpegQualityOptions(Quality quality, EncodePass pass)
{
    if (quality == Quality::Good)
        return {};
    QStringList options = kBFrames + kDiscRoom;
    if (pass != EncodePass::First)
        options << kTrellis;
    return options;
}

int EncodedGopPictures(Quality quality, int longest)
{
    if (quality == Quality::Good)
        return longest;
    const int run = kBFramesPerRun + 1;
    return 1 + (longest - 1) / run * run;
}
