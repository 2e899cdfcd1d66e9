#pragma once

#include "menu/MenuLayout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

// The button layers spumux turns into a menu's subpicture: one image of the frame's size for a
// highlighted button, one for a pressed one. A subpicture has four colours with transparency
// among them, so a layer is drawn pixel by pixel without anti-aliasing in two opaque colours: a
// bright band framed by black edges, which a viewer sees on dark and light pages alike.

enum class ButtonLayerKind { Highlight, Select };

// Where a subpicture stream is shown: over the whole frame (a 4:3 menu, or a 16:9 menu on a
// 16:9 screen), or over a 16:9 menu letterboxed on a 4:3 screen, where the player squeezes the
// picture to 3/4 of its height about the middle but shows the subpicture as it is.
enum class SubpictureShape { Full, Letterbox };

struct ButtonLayerColours {
    QColor band;
    QColor edge;
};

ButtonLayerColours LayerColours(ButtonLayerKind kind);

// The frame drawn inside a button's area: edge, band, edge, in frame pixels.
inline constexpr int kLayerEdge = 2;
inline constexpr int kLayerBand = 4;

// A button's area in the letterboxed stream: its lines squeezed to 3/4 about the frame's
// middle, on even lines.
MenuRect LetterboxArea(const MenuRect& area, const QSize& frame);

// The areas of the page's buttons in the stream, in button order.
QList<MenuRect> ButtonAreas(const MenuPage& page, const QSize& frame, SubpictureShape shape);

// The layer of the frame's size (ARGB32): fully transparent but for each button's framing band.
QImage DrawButtonLayer(const MenuPage& page, const QSize& frame, ButtonLayerKind kind, SubpictureShape shape);
