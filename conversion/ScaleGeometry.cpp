#include "conversion/ScaleGeometry.h"

#include "platform/StrictNumbers.h"
#include "platform/TextFormat.h"

int ScaleHeight(double sourceRatio, int tvStandard, int aspect)
{
    const bool wide = aspect == Aspect16x9;
    long long height = 0;
    if (tvStandard == TvNtsc)
        height = 2 * RoundHalfEven(ExtendedDivide(wide ? kNtsc16x9Width : kNtsc4x3Width, sourceRatio) / 2);
    else
        height = RoundHalfEven(ExtendedDivide(720, sourceRatio) * (wide ? kPal16x9Factor : kPal4x3Factor));
    // Raised, never lowered, so that a negative odd height goes up as well.
    if (height % 2 != 0)
        ++height;
    const long long most = tvStandard == TvNtsc ? 480 : 576;
    if (height > most)
        height = most;
    return static_cast<int>(height);
}

QString ScaleTextFor(double sourceRatio, int tvStandard, int aspect, const QString& currentText)
{
    if (aspect == AspectAuto)
        return currentText;
    return FormatText(QStringLiteral("720:%d"), {static_cast<long long>(ScaleHeight(sourceRatio, tvStandard, aspect))});
}
