#pragma once

// A first pass's log made up for tests: its pictures and what they weigh.

#include "conversion/FfmpegQualityOptions.h"
#include "disc/FirstPassDemand.h"

#include <QString>
#include <gtest/gtest.h>

// Pictures in closed groups of 15 as a PAL disc encodes them (I, then P B runs in coded order),
// each of the given texture bits at quantizer 5.
inline FirstPassDemand MadeUpDemand(int pictures, int textureBits)
{
    FirstPassDemand demand;
    for (int i = 0; i < pictures; ++i) {
        const int inGroup = i % 15;
        const int type = inGroup == 0 ? 1 : inGroup % 2 == 1 ? 2 : 3;
        const QByteArray line = QStringLiteral("in:%1 out:%1 type:%2 q:590 itex:%3 ptex:%4 mv:400 misc:300 fcode:1 "
                                               "bcode:1 mc-var:0 var:0 icount:0 skipcount:0 hbits:100;\n")
                                    .arg(i)
                                    .arg(type)
                                    .arg(type == 1 ? textureBits * 3 : 0)
                                    .arg(type == 1 ? 0 : textureBits)
                                    .toLatin1();
        EXPECT_TRUE(demand.addLine(line)) << line.constData();
    }
    return demand;
}

// The pictures are PAL's, encoded at the disc's default quality.
constexpr double kMadeUpFramesPerSecond = 25;

inline double MadeUpQcompress()
{
    return FfmpegQcompress(Quality::VeryHigh, EncodePass::Second);
}
