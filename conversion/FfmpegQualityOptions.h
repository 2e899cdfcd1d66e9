#pragma once

#include <QStringList>

// mencoder's very-high-quality set in ffmpeg's names: trell, mbd=2, cmp/subcmp/precmp=2
// (SATD), dia/predia=-10, cbp and mv0, vqmin=1, lmin=1 and dc=10. ffmpeg's lmin is a
// Lagrange factor, a quantizer times 118 (FF_QP2LAMBDA), where mencoder's is the quantizer.
// Shared by the single title's encode and the disc's titles.
inline const QStringList kFfmpegVeryHighQuality = {
    "-trellis", "1", "-mbd", "rd", "-cmp", "satd", "-subcmp", "satd", "-precmp", "satd",
    "-dia_size", "-10", "-pre_dia_size", "-10", "-mpv_flags", "+cbp_rd+mv0",
    "-qmin", "1", "-lmin", "118", "-dc", "10"};
