#pragma once

#include <QString>

// The source's picture as it is shown, not as its pixels are stored: pixels need not be
// square, and a phone held upright stores its picture on its side with a rotation tag.
struct SourceShape {
    // Width / height on screen: what the scale geometry keeps.
    double ratio = 0.0;
    // The display aspect that picks 4:3 or 16:9.
    double displayAspect = 0.0;
    // Clockwise turn for display in degrees: 0, 90, 180 or 270.
    int rotation = 0;

    bool quarterTurn() const { return rotation == 90 || rotation == 270; }
};

// The shape from MediaInfo's answers for the first video stream: the stored width and height,
// "PixelAspectRatio" ("1.000" for square pixels), "AspectRatio/String" ("16:9", "2.40:1",
// "1.136") and "Rotation" ("90.000"). Square or unknown pixels keep the ratio of the pixel
// counts; other pixels take the display aspect, or the pixel counts times the pixel aspect
// where MediaInfo names none. A quarter turn swaps width and height of both values.
// A height of 0 fails as the division it is ("Floating point division by zero").
SourceShape ShapeOnScreen(int width, int height, const QString& pixelAspectText, const QString& aspectText,
                          const QString& rotationText);

// The clockwise quarter turn a rotation text stands for: 0, 90, 180 or 270; an angle that is
// no quarter turn, or no angle at all, gives 0.
int QuarterTurnFor(const QString& rotationText);
