#include "authoring/ImageSizeReport.h"

#include "conversion/DiscSizeModel.h"

QStringList ImageSizeLines(qint64 imageBytes)
{
    QStringList lines{ImageSizeLine(imageBytes)};
    // The larger limit is tested first, so an image over both gets only the "fits no DVD" line; an
    // image exactly at a limit counts as fitting it.
    if (imageBytes > kDualLayerDvdBytes)
        lines << QStringLiteral("It fits no DVD: it is larger than a dual-layer DVD");
    else if (imageBytes > kSingleLayerDvdBytes)
        lines << QStringLiteral("It needs a dual-layer DVD: it is larger than a single-layer DVD");
    return lines;
}
