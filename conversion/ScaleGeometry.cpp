#include "conversion/ScaleGeometry.h"

#include "platform/StrictNumbers.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

int frameHeight(TvStandard standard)
{
    return FrameOf(standard).height;
}

// The height that keeps the source's shape at the full width, before any rounding.
long double shapeHeight(double sourceRatio, TvStandard tvStandard, AspectChoice aspect)
{
    const bool wide = aspect == AspectChoice::Wide16x9;
    if (tvStandard == TvStandard::Ntsc)
        return ExtendedDivide(wide ? kNtsc16x9Width : kNtsc4x3Width, sourceRatio);
    return ExtendedDivide(FrameOf(tvStandard).width, sourceRatio) * (wide ? kPal16x9Factor : kPal4x3Factor);
}

// The formula's height: rounded (NTSC to an even number), an odd one raised; not yet bounded.
long long formulaHeight(long double exact, TvStandard tvStandard)
{
    long long height = tvStandard == TvStandard::Ntsc ? 2 * RoundHalfEven(exact / 2) : RoundHalfEven(exact);
    // Raised, never lowered, so that a negative odd height goes up as well.
    if (height % 2 != 0)
        ++height;
    return height;
}

// Up to 5 % above the frame the picture is squeezed a little; beyond that it would look wrong.
bool overshootsTooFar(long long height, TvStandard tvStandard)
{
    return height * 20 > frameHeight(tvStandard) * 21LL;
}

} // namespace

int ScaleHeight(double sourceRatio, TvStandard tvStandard, AspectChoice aspect)
{
    const long long height = formulaHeight(shapeHeight(sourceRatio, tvStandard, aspect), tvStandard);
    return static_cast<int>(std::min<long long>(height, frameHeight(tvStandard)));
}

int ScaleWidth(double sourceRatio, TvStandard tvStandard, AspectChoice aspect)
{
    const long double exact = shapeHeight(sourceRatio, tvStandard, aspect);
    if (!overshootsTooFar(formulaHeight(exact, tvStandard), tvStandard))
        return FrameOf(tvStandard).width;
    return static_cast<int>(2 * RoundHalfEven(FrameOf(tvStandard).width * frameHeight(tvStandard) / exact / 2));
}

QString ScaleTextFor(double sourceRatio, TvStandard tvStandard, AspectChoice aspect, const QString& currentText)
{
    if (aspect == AspectChoice::Auto)
        return currentText;
    return FormatText(QStringLiteral("%d:%d"), {static_cast<long long>(ScaleWidth(sourceRatio, tvStandard, aspect)),
                                                static_cast<long long>(ScaleHeight(sourceRatio, tvStandard, aspect))});
}
