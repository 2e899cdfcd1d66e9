#pragma once

#include "conversion/DvdVideo.h"

#include <QString>

// The picture size the encoder scales the source to: width 720 and a height from the
// source's width-to-height ratio, the TV standard and the display aspect. A picture too
// narrow for the frame keeps its shape by giving up width instead of height.

// The height in lines for PAL/NTSC and 4:3/16:9: even, at most 576 (PAL) or 480 (NTSC).
// A ratio of 0 fails with "Floating point division by zero".
int ScaleHeight(double sourceRatio, TvStandard tvStandard, AspectChoice aspect);

// The width: 720, unless the height formula overshoots the frame by more than 5 %; then the
// width that keeps the picture's shape at the frame's full height, even and centred by the
// encoders' padding. Overshoots of up to 5 % are taken from the height: a slight squeeze.
int ScaleWidth(double sourceRatio, TvStandard tvStandard, AspectChoice aspect);

// The text for `Edit4`: "W:H", or under "Autoaspect" the current text unchanged.
QString ScaleTextFor(double sourceRatio, TvStandard tvStandard, AspectChoice aspect, const QString& currentText);

// Factors in extended precision. The NTSC ones are 720 × 4320 / 4739 and that × 1.333.
inline constexpr long double kPal4x3Factor = 1.094L;
inline constexpr long double kPal16x9Factor = 1.458L;
inline constexpr long double kNtsc4x3Width = 656.34100021101498207L;
inline constexpr long double kNtsc16x9Width = 874.9025532812829711L;
