/*
 * Fills the values the authoring dialog starts from.
 */
#include "authoring/HandoffValues.h"

#include "authoring/AuthoringPaths.h"

AuthoringValues ValuesAfterConversion(const QString& outputFile, TvStandard tvStandard, DvdAspect aspect)
{
    // The target is proposed beside the output: "/v/film.vob" gives "/v/DVD", and the picture size
    // follows the TV standard.
    return {outputFile, DefaultTarget(outputFile), FrameOf(tvStandard).pictureSize(), aspect, tvStandard};
}

AuthoringValues ValuesOnDemand()
{
    return {QString(), QString(), FrameOf(TvStandard::Pal).pictureSize(), DvdAspect::Standard4x3, TvStandard::Pal};
}
