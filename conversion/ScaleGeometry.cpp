#include "conversion/ScaleGeometry.h"

#include "platform/StrictNumbers.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

constexpr int kFrameWidth = 720;

int frameHeight(int tvStandard)
{
    return tvStandard == TvNtsc ? 480 : 576;
}

// The height that keeps the source's shape at the full width, before any rounding.
long double shapeHeight(double sourceRatio, int tvStandard, int aspect)
{
    const bool wide = aspect == Aspect16x9;
    if (tvStandard == TvNtsc)
        return ExtendedDivide(wide ? kNtsc16x9Width : kNtsc4x3Width, sourceRatio);
    return ExtendedDivide(kFrameWidth, sourceRatio) * (wide ? kPal16x9Factor : kPal4x3Factor);
}

// The formula's height: rounded (NTSC to an even number), an odd one raised; not yet bounded.
long long formulaHeight(long double exact, int tvStandard)
{
    long long height = tvStandard == TvNtsc ? 2 * RoundHalfEven(exact / 2) : RoundHalfEven(exact);
    // Raised, never lowered, so that a negative odd height goes up as well.
    if (height % 2 != 0)
        ++height;
    return height;
}

// Up to 5 % above the frame the picture is squeezed a little; beyond that it would look wrong.
bool overshootsTooFar(long long height, int tvStandard)
{
    return height * 20 > frameHeight(tvStandard) * 21LL;
}

} // namespace

int ScaleHeight(double sourceRatio, int tvStandard, int aspect)
{
    const long long height = formulaHeight(shapeHeight(sourceRatio, tvStandard, aspect), tvStandard);
    return static_cast<int>(std::min<long long>(height, frameHeight(tvStandard)));
}

int ScaleWidth(double sourceRatio, int tvStandard, int aspect)
{
    const long double exact = shapeHeight(sourceRatio, tvStandard, aspect);
    if (!overshootsTooFar(formulaHeight(exact, tvStandard), tvStandard))
        return kFrameWidth;
    return static_cast<int>(2 * RoundHalfEven(kFrameWidth * frameHeight(tvStandard) / exact / 2));
}

QString ScaleTextFor(double sourceRatio, int tvStandard, int aspect, const QString& currentText)
{
    if (aspect == AspectAuto)
        return currentText;
    return FormatText(QStringLiteral("%d:%d"), {static_cast<long long>(ScaleWidth(sourceRatio, tvStandard, aspect)),
                                                static_cast<long long>(ScaleHeight(sourceRatio, tvStandard, aspect))});
}
