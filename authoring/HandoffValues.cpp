#include "authoring/HandoffValues.h"

#include "authoring/AuthoringPaths.h"

QString PictureSizeFor(int tvStandardIndex)
{
    return tvStandardIndex == 1 ? QStringLiteral("720x480") : QStringLiteral("720x576");
}

AuthoringValues ValuesAfterConversion(const QString& outputFile, int tvStandardIndex, int aspectIndex)
{
    return {outputFile, DefaultTarget(outputFile), PictureSizeFor(tvStandardIndex), aspectIndex, tvStandardIndex};
}

AuthoringValues ValuesOnDemand()
{
    return {QString(), QString(), PictureSizeFor(0), 0, 0};
}
