/*
 * Turns the stored settings into the maximum video rate and the concrete DVD aspect that the
 * encoder commands need.
 */
#include "conversion/EncodeSettings.h"

#include "platform/StrictNumbers.h"

#include <cmath>

int EncodeSettings::maxVideoRate() const
{
    if (!vrcMax9848)
        return 9800;
    return 9848 - StrToInt(audioBitrate);
}

DvdAspect EncodeSettings::concreteAspect() const
{
    if (aspect == AspectChoice::Standard4x3)
        return DvdAspect::Standard4x3;
    if (aspect == AspectChoice::Wide16x9)
        return DvdAspect::Wide16x9;
    // Halfway between 4:3 and 16:9; an unknown source stays 4:3.
    constexpr double midpoint = (4.0 / 3.0 + 16.0 / 9.0) / 2.0;
    // The midpoint is about 1.556, so a 1.6 source becomes 16:9 and an unprobed 0 stays 4:3.
    return sourceDisplayAspect > midpoint ? DvdAspect::Wide16x9 : DvdAspect::Standard4x3;
}
