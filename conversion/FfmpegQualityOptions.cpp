#include "conversion/FfmpegQualityOptions.h"

#include "platform/ToolCommand.h"

namespace {

constexpr int kBFrames = 1;
constexpr double kDefaultQcompress = 0.5; // ffmpeg's own

// ffmpeg's lmin is a Lagrange factor, a quantizer times 118 (FF_QP2LAMBDA). ffmpeg closes a
// group of pictures only with its scene-change detection off; a closed group keeps a chapter
// jump free of B-pictures that point into the group before it.
const QStringList kDiscOptions = {"-bf",   QString::number(kBFrames), "-flags", "+cgop", "-sc_threshold", "1000000000",
                                  "-qmin", "1", "-lmin", "118", "-qcomp", "0.8"};

const QStringList kTrellis = {"-trellis", "1"};

} // namespace

QStringList FfmpegQualityOptions(Quality quality, EncodePass pass)
{
    if (quality == Quality::Good && pass == EncodePass::Only)
        return {};
    if (quality == Quality::VeryHigh && pass != EncodePass::First)
        return kDiscOptions + kTrellis;
    return kDiscOptions;
}

int EncodedGopPictures(Quality quality, EncodePass pass, int longest)
{
    if (!FfmpegQualityOptions(quality, pass).contains(QStringLiteral("-bf")))
        return longest;
    const int run = kBFrames + 1;
    return 1 + (longest - 1) / run * run;
}

double FfmpegQcompress(Quality quality, EncodePass pass)
{
    const std::optional<QString> qcompress = OptionValue(FfmpegQualityOptions(quality, pass), QStringLiteral("-qcomp"));
    return qcompress ? qcompress->toDouble() : kDefaultQcompress;
}
