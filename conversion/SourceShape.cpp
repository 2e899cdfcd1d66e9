/*
 * Turns MediaInfo's texts for the first video stream into the picture's shape as displayed.
 * ShapeOnScreen corrects the pixel-count ratio for non-square pixels, then uses QuarterTurnFor to
 * invert both values for a 90 or 270 degree rotation.
 */
#include "conversion/SourceShape.h"

#include "conversion/ProbeArithmetic.h"
#include "platform/StrictNumbers.h"

#include <cmath>

int QuarterTurnFor(const QString& rotationText)
{
    long double degrees = std::fmod(static_cast<long double>(ParseLeadingFloat(rotationText)), 360.0L);
    // fmod keeps the sign of the angle, so "-90" stays -90 here and becomes 270.
    if (degrees < 0)
        degrees += 360;
    // For example, "359.800" rounds to 4 quarters and gives 4 % 4 * 90 = 0, while "45" rounds to 1
    // quarter but lies 45 degrees away and gives 0.
    const long double quarters = std::round(degrees / 90);
    // MediaInfo writes the angle with three decimals; anything between quarter turns is left alone.
    if (std::fabs(degrees - quarters * 90) > 0.5L)
        return 0;
    return static_cast<int>(quarters) % 4 * 90;
}

SourceShape ShapeOnScreen(int width, int height, const QString& pixelAspectText, const QString& aspectText,
                          const QString& rotationText)
{
    long double ratio = ExtendedDivide(width, height);
    const long double pixelAspect = ParseLeadingFloat(pixelAspectText);
    // A pixel aspect of 1, or 0 when the text does not parse, keeps the plain ratio of the pixel
    // counts.
    if (pixelAspect > 0 && pixelAspect != 1) {
        const long double shown = DisplayAspectFromText(aspectText);
        ratio = shown > 0 ? shown : ratio * pixelAspect;
    }
    long double displayAspect = aspectText.isEmpty() ? ratio : DisplayAspectFromText(aspectText);

    SourceShape shape;
    shape.rotation = QuarterTurnFor(rotationText);
    if (shape.quarterTurn()) {
        // Seen upright, the picture is as wide as it is stored high.
        ratio = ratio != 0 ? 1 / ratio : 0;
        displayAspect = displayAspect != 0 ? 1 / displayAspect : 0;
    }
    shape.ratio = static_cast<double>(ratio);
    shape.displayAspect = static_cast<double>(displayAspect);
    return shape;
}
