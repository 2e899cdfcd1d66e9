// The button layers spumux reads: nothing but two opaque colours and transparency, no blended
// pixel anywhere, each button framed inside its own rectangle, a band a viewer sees on every
// theme, and the letterbox stream squeezed as a 4:3 screen shows a 16:9 menu.

#include "menu/ButtonLayers.h"
#include "menu/MenuTheme.h"

#include "QtPrinting.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Names the titles "Clip 1" to "Clip n" and lays out a menu for them on the given standard and
// aspect.
MenuLayout layOut(int titles, TvStandard standard, DvdAspect aspect)
{
    QStringList names;
    for (int i = 1; i <= titles; ++i)
        names << QStringLiteral("Clip %1").arg(i);
    return LayOutMenu({names, standard, aspect});
}

bool inside(const QList<MenuRect>& areas, int x, int y)
{
    for (const MenuRect& r : areas) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return true;
    }
    return false;
}

} // namespace

TEST(ButtonLayersTest, OnlyTheTwoColoursAndTransparencyInsideTheButtons)
{
    // Both standards, both aspects, both shapes and both kinds give sixteen layers, all drawn from
    // the first page of a ten-title layout.
    for (const TvStandard standard : {TvStandard::Pal, TvStandard::Ntsc}) {
        for (const DvdAspect aspect : {DvdAspect::Standard4x3, DvdAspect::Wide16x9}) {
            const MenuLayout layout = layOut(10, standard, aspect);
            ASSERT_FALSE(layout.refused());
            for (const SubpictureShape shape : {SubpictureShape::Full, SubpictureShape::Letterbox}) {
                for (const ButtonLayerKind kind : {ButtonLayerKind::Highlight, ButtonLayerKind::Select}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 shape %3 kind %4")
                                     .arg(NameOf(standard), NameOf(aspect))
                                     .arg(int(shape))
                                     .arg(int(kind))
                                     .toStdString());
                    const MenuPage& page = layout.pages[0];
                    const QImage layer = DrawButtonLayer(page, layout.frame, kind, shape);
                    ASSERT_EQ(layer.size(), layout.frame);
                    const ButtonLayerColours colours = LayerColours(kind);
                    // The value 0 is fully transparent. Because found is compared to this set for
                    // equality, each of the three values must also appear at least once, not
                    // merely be the only ones used.
                    const QSet<QRgb> allowed = {0u, colours.band.rgba(), colours.edge.rgba()};
                    const QList<MenuRect> areas = ButtonAreas(page, layout.frame, shape);
                    QSet<QRgb> found;
                    int strays = 0;
                    for (int y = 0; y < layer.height(); ++y) {
                        for (int x = 0; x < layer.width(); ++x) {
                            const QRgb pixel = layer.pixel(x, y);
                            found.insert(pixel);
                            // Any pixel that is not transparent and lies outside every button
                            // rectangle counts as a stray.
                            if (pixel != 0u && !inside(areas, x, y))
                                ++strays;
                        }
                    }
                    EXPECT_EQ(found, allowed);
                    EXPECT_EQ(strays, 0);
                    // Each button: edge, band, edge from its border inwards; its middle clear.
                    for (const MenuRect& r : areas) {
                        // Integer middle row and column. The side probes use midY so that they
                        // cross the vertical border strokes away from the corners.
                        const int midY = (r.y0 + r.y1) / 2;
                        const int midX = (r.x0 + r.x1) / 2;
                        EXPECT_EQ(layer.pixel(r.x0, midY), colours.edge.rgba());
                        // From the left border inwards: edge from x0, band from x0 + kLayerEdge,
                        // then edge again from x0 + kLayerEdge + kLayerBand.
                        EXPECT_EQ(layer.pixel(r.x0 + kLayerEdge, midY), colours.band.rgba());
                        EXPECT_EQ(layer.pixel(r.x0 + kLayerEdge + kLayerBand, midY), colours.edge.rgba());
                        // r.x1 - 1 is the last column still inside the rectangle, so the right
                        // border also starts with edge.
                        EXPECT_EQ(layer.pixel(r.x1 - 1, midY), colours.edge.rgba());
                        EXPECT_EQ(layer.pixel(midX, r.y0 + kLayerEdge), colours.band.rgba());
                        // Mirrors the top probe: the bottom row inside is r.y1 - 1, and the band
                        // starts kLayerEdge rows above it.
                        EXPECT_EQ(layer.pixel(midX, r.y1 - 1 - kLayerEdge), colours.band.rgba());
                        EXPECT_EQ(layer.pixel(midX, midY), 0u);
                    }
                }
            }
        }
    }
}

TEST(ButtonLayersTest, TheBandIsSeenOnEveryThemeAndTheTwoLayersDiffer)
{
    for (const ButtonLayerKind kind : {ButtonLayerKind::Highlight, ButtonLayerKind::Select}) {
        const ButtonLayerColours colours = LayerColours(kind);
        // Both colours are fully opaque, which matches the first test's rule of no blended pixel.
        EXPECT_EQ(colours.band.alpha(), 255);
        EXPECT_EQ(colours.edge.alpha(), 255);
        EXPECT_GE(ContrastRatio(colours.band, colours.edge), 7.0);
        for (const MenuTheme& theme : BuiltInMenuThemes()) {
            for (const QColor& background : {theme.top, theme.bottom}) {
                // Only one of the two colours needs to stand out against each theme's top and
                // bottom colour.
                EXPECT_GE(std::max(ContrastRatio(colours.band, background), ContrastRatio(colours.edge, background)), 4.5)
                    << theme.name.toStdString();
            }
        }
    }
    EXPECT_NE(LayerColours(ButtonLayerKind::Highlight).band, LayerColours(ButtonLayerKind::Select).band);
}

TEST(ButtonLayersTest, TheLetterboxStreamIsSqueezedAboutTheMiddle)
{
    // 576 lines shown as 432 in the middle: line 72 to 504.
    EXPECT_EQ(LetterboxArea({36, 30, 352, 114}, QSize(720, 576)), (MenuRect{36, 94, 352, 158}));
    EXPECT_EQ(LetterboxArea({100, 0, 200, 576}, QSize(720, 576)), (MenuRect{100, 72, 200, 504}));
    // NTSC: 480 lines shown as 360, shifted down by 60.
    EXPECT_EQ(LetterboxArea({100, 0, 200, 480}, QSize(720, 480)), (MenuRect{100, 60, 200, 420}));
    const MenuLayout layout = layOut(10, TvStandard::Pal, DvdAspect::Wide16x9);
    for (const MenuPage& page : layout.pages) {
        const QList<MenuRect> squeezed = ButtonAreas(page, layout.frame, SubpictureShape::Letterbox);
        for (qsizetype i = 0; i < squeezed.size(); ++i) {
            const MenuRect& r = squeezed[i];
            // Squeezed button rows start and end on even lines.
            EXPECT_EQ(r.y0 % 2, 0);
            EXPECT_EQ(r.y1 % 2, 0);
            EXPECT_GE(r.y0, 72);
            EXPECT_LE(r.y1, 504);
            // Each pair is checked once, so no two squeezed buttons on a page touch.
            for (qsizetype j = i + 1; j < squeezed.size(); ++j)
                EXPECT_FALSE(r.touches(squeezed[j]));
        }
    }
}
