#include "conversion/EncodeSettings.h"

#include "platform/StrictNumbers.h"

#include <cmath>

int EncodeSettings::maxVideoRate() const
{
    if (!vrcMax9848)
        return 9800;
    return 9848 - StrToInt(audioBitrate);
}

int EncodeSettings::concreteAspect() const
{
    if (aspect != AutoAspect)
        return aspect;
    // Halfway between 4:3 and 16:9; an unknown source stays 4:3.
    constexpr double midpoint = (4.0 / 3.0 + 16.0 / 9.0) / 2.0;
    return sourceDisplayAspect > midpoint ? Wide16x9 : Standard4x3;
}
