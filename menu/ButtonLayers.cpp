/*
 * Draws the spumux button layers. Each button's area, squeezed to 3/4 height about the frame's
 * middle for the letterbox stream, gets three nested frames (edge, band, edge). The pixels are
 * stored straight into a transparent ARGB32 image.
 */
#include "menu/ButtonLayers.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest even number: 101 gives 50.5, rounded to 51, so 102; 98.4 gives 49.2, so
// 98.
int evenNear(double value)
{
    return int(std::lround(value / 2.0)) * 2;
}

// Plain stores into the pixels: nothing blends, so no colour but the given ones can appear.
void fill(QImage& image, int x0, int y0, int x1, int y1, QRgb colour)
{
    // Bounds are clipped to the image, and an empty or inverted rectangle draws nothing.
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            line[x] = colour;
    }
}

void drawFrame(QImage& image, const MenuRect& r, int inset, int thickness, QRgb colour)
{
    const int x0 = r.x0 + inset;
    const int y0 = r.y0 + inset;
    const int x1 = r.x1 - inset;
    const int y1 = r.y1 - inset;
    // Top, bottom, left and right strips; the corners are stored twice in the same colour.
    fill(image, x0, y0, x1, y0 + thickness, colour);
    fill(image, x0, y1 - thickness, x1, y1, colour);
    fill(image, x0, y0, x0 + thickness, y1, colour);
    fill(image, x1 - thickness, y0, x1, y1, colour);
}

} // namespace

ButtonLayerColours LayerColours(ButtonLayerKind kind)
{
    // Yellow for the button the remote is on; green for the moment it is pressed.
    if (kind == ButtonLayerKind::Select)
        return {QColor(0x30, 0xe8, 0x40), QColor(0x00, 0x00, 0x00)};
    return {QColor(0xff, 0xe0, 0x00), QColor(0x00, 0x00, 0x00)};
}

MenuRect LetterboxArea(const MenuRect& area, const QSize& frame)
{
    const double middle = frame.height() / 2.0;
    const auto squeezed = [&](int y) { return evenNear(middle + (y - middle) * 0.75); };
    return {area.x0, squeezed(area.y0), area.x1, squeezed(area.y1)};
}

QList<MenuRect> ButtonAreas(const MenuPage& page, const QSize& frame, SubpictureShape shape)
{
    QList<MenuRect> areas;
    for (const MenuButton& button : page.buttons)
        areas << (shape == SubpictureShape::Letterbox ? LetterboxArea(button.area, frame) : button.area);
    return areas;
}

QImage DrawButtonLayer(const MenuPage& page, const QSize& frame, ButtonLayerKind kind, SubpictureShape shape)
{
    QImage layer(frame, QImage::Format_ARGB32);
    layer.fill(0u);
    const ButtonLayerColours colours = LayerColours(kind);
    for (const MenuRect& area : ButtonAreas(page, frame, shape)) {
        drawFrame(layer, area, 0, kLayerEdge, colours.edge.rgba());
        drawFrame(layer, area, kLayerEdge, kLayerBand, colours.band.rgba());
        // Insets 0, 2 and 6 give a 2-pixel edge, a 4-pixel band and another 2-pixel edge, 8 pixels
        // in all inside the area.
        drawFrame(layer, area, kLayerEdge + kLayerBand, kLayerEdge, colours.edge.rgba());
    }
    return layer;
}
