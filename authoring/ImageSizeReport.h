#pragma once

#include <QStringList>
#include <QtGlobal>

// The memo's lines on a finished image: "Image size: N MB (P% of a single-layer DVD)", and
// when it is larger than a single-layer DVD a line saying it needs a dual-layer one, or that
// it fits no DVD at all.
QStringList ImageSizeLines(qint64 imageBytes);
