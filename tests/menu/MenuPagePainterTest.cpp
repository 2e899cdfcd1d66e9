// Menu pages drawn offscreen: the frame's size, the screen's shape on square pixels (a circle
// stays round on the TV), the user's picture filled and cropped, never stretched, and text a
// viewer reads on any background.

#include "menu/MenuPagePainter.h"
#include "menu/ShapedText.h"

#include "QtPrinting.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Wraps LayOutMenu with PAL and 4:3 as defaults, so most tests pass only the titles' names.
MenuLayout layOut(const QStringList& names, TvStandard standard = TvStandard::Pal,
                  DvdAspect aspect = DvdAspect::Standard4x3)
{
    return LayOutMenu({names, standard, aspect});
}

// A picture with a red disc in its middle, on square pixels.
QImage discPicture(const QSize& size, int diameter)
{
    // RGB32 has no alpha, so the fill leaves every pixel opaque white; the disc is centred with
    // fractional offsets, e.g. 400x300 with diameter 240 gives the rectangle (80, 30, 240, 240).
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(QRectF((size.width() - diameter) / 2.0, (size.height() - diameter) / 2.0, diameter, diameter));
    return image;
}

// The thresholds admit only near-solid red, so antialiased edge pixels blended toward white or
// grey are not counted.
bool red(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The bounding box of the red pixels.
QRect redArea(const QImage& image)
{
    // A default QRect is null and united() with a null rectangle returns the other one, so the
    // first red pixel starts the box; with no red pixel the result stays empty.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (red(image.pixel(x, y)))
                area = area.united(QRect(x, y, 1, 1));
        }
    }
    return area;
}

QRect shownArea(const MenuLayout& layout, const MenuRect& rect)
{
    // Maps a rectangle in frame pixels to the square-pixel canvas: only x is scaled, by shown
    // width over frame width, since both share the height; PAL 4:3 gives 768/720, so x0 = 90
    // becomes 96, and the int truncation can lose a pixel.
    const double across = double(DisplayCanvasSize(layout).width()) / layout.frame.width();
    return QRect(int(rect.x0 * across), rect.y0, int(rect.width() * across), rect.height());
}

double luminanceContrast(QRgb a, QRgb b)
{
    // Used below with 4.5 as the bar for a letter against its surroundings and 7.0 between a
    // theme's text and outline colours.
    return ContrastRatio(QColor(a), QColor(b));
}

} // namespace

TEST(MenuPagePainterTest, FrameAndScreenSizes)
{
    // shown is the square-pixel canvas a viewer sees, frame the stored DVD frame, which is 720
    // wide in every case.
    struct Case {
        TvStandard standard;
        DvdAspect aspect;
        QSize shown;
        QSize frame;
    };
    const Case cases[] = {
        {TvStandard::Pal, DvdAspect::Standard4x3, QSize(768, 576), QSize(720, 576)},
        {TvStandard::Pal, DvdAspect::Wide16x9, QSize(1024, 576), QSize(720, 576)},
        {TvStandard::Ntsc, DvdAspect::Standard4x3, QSize(640, 480), QSize(720, 480)},
        {TvStandard::Ntsc, DvdAspect::Wide16x9, QSize(853, 480), QSize(720, 480)},
    };
    for (const Case& c : cases) {
        const MenuLayout layout = layOut({"A", "B"}, c.standard, c.aspect);
        EXPECT_EQ(DisplayCanvasSize(layout), c.shown);
        EXPECT_EQ(DrawMenuPageAsShown(layout, 1, {}).size(), c.shown);
        EXPECT_EQ(DrawMenuPage(layout, 1, {}).size(), c.frame);
        // Pages are counted from 1 and the two names fit on one page, so page 2 and page 0 both
        // give a null image.
        EXPECT_TRUE(DrawMenuPage(layout, 2, {}).isNull());
        EXPECT_TRUE(DrawMenuPage(layout, 0, {}).isNull());
    }
}

TEST(MenuPagePainterTest, ATitlesPictureStaysRoundOnTheScreenAndIsSqueezedInTheFrame)
{
    // For both DVD shapes, the frame is always 720 pixels wide, but the screen is 768 (4:3) or
    // 1024 (16:9) wide, so the picture is checked in both.
    for (const DvdAspect aspect : {DvdAspect::Standard4x3, DvdAspect::Wide16x9}) {
        const MenuLayout layout = layOut({"Round"}, TvStandard::Pal, aspect);
        MenuPageContent content;
        content.pictures = {discPicture(QSize(400, 300), 240)};
        const QImage shown = DrawMenuPageAsShown(layout, 1, content);
        const QRect onScreen = redArea(shown);
        ASSERT_FALSE(onScreen.isEmpty());
        // On square pixels a circle must keep equal width and height, within 2 pixels of rounding,
        // in both aspects.
        EXPECT_NEAR(onScreen.width(), onScreen.height(), 2) << NameOf(aspect).toStdString();
        // The disc must lie within the button's picture rectangle mapped to the shown canvas, with
        // one pixel of slack for the truncation in shownArea.
        EXPECT_TRUE(shownArea(layout, layout.pages[0].buttons[0].picture).adjusted(-1, -1, 1, 1).contains(onScreen));
        const QRect inFrame = redArea(DrawMenuPage(layout, 1, content));
        // E.g. PAL 4:3 gives 720/768 = 0.9375 and 16:9 gives 720/1024 ≈ 0.70: the frame squeezes
        // the red width by that factor and leaves its height alone.
        const double squeeze = 720.0 / shown.width();
        EXPECT_NEAR(inFrame.width(), onScreen.width() * squeeze, 2);
        EXPECT_NEAR(inFrame.height(), onScreen.height(), 1);
    }
}

TEST(MenuPagePainterTest, TheUsersPictureFillsThePageCroppedNotStretched)
{
    // 2:1, red on its left quarter: filling 768x576 scales it to 1152x576 and crops 192 on each
    // side, so red shows from 0 to 96. Stretched, it would reach 192.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The temporary QPainter is destroyed at the end of the statement, which ends painting before
    // the image is used.
    QPainter(&picture).fillRect(0, 0, 50, 100, QColor(255, 0, 0));
    const MenuLayout layout = layOut({"A", "B"});
    MenuPageContent content;
    content.background = picture;
    const QImage shown = DrawMenuPageAsShown(layout, 1, content);
    // The bottom lines, below the safe area, hold nothing but the background.
    const int y = 572;
    // 2 and 90 lie inside the red span 0..96; 102 lies past it, and 180 would still be red only if
    // the picture were stretched.
    EXPECT_TRUE(red(shown.pixel(2, y)));
    EXPECT_TRUE(red(shown.pixel(90, y)));
    EXPECT_FALSE(red(shown.pixel(102, y)));
    EXPECT_FALSE(red(shown.pixel(180, y)));
    // A tall picture keeps its middle.
    QImage tall(100, 400, QImage::Format_RGB32);
    tall.fill(Qt::white);
    QPainter(&tall).fillRect(0, 0, 100, 200, QColor(255, 0, 0));
    content.background = tall;
    const QImage tallShown = DrawMenuPageAsShown(layout, 1, content);
    EXPECT_TRUE(red(tallShown.pixel(2, 280)));
    EXPECT_FALSE(red(tallShown.pixel(2, 296)));
}

TEST(MenuPagePainterTest, TextIsReadOnAnyBackground)
{
    // Capitals give full-height glyphs, which the height check below relies on.
    const MenuLayout layout = layOut({"HHHH HHHH", "Second"});
    const MenuButton& first = layout.pages[0].buttons[0];
    const QRect label = shownArea(layout, first.label);
    // Every built-in theme is tried on white, black and mid-grey backgrounds, so no theme passes
    // only on the background it suits.
    for (const MenuTheme& theme : BuiltInMenuThemes()) {
        for (const QColor& plain : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(plain);
            MenuPageContent content;
            content.theme = theme;
            content.background = picture;
            const QImage shown = DrawMenuPageAsShown(layout, 1, content);
            // Under the panel the background darkens or lightens; what counts is letters that
            // stand out from what is around them.
            const QRgb around = shown.pixel(label.right() - 2, label.bottom() - 2);
            int strong = 0;
            // top starts at the bottom and bottom at the top, so the first strong pixel sets both;
            // with none, the height check fails.
            int top = label.bottom();
            int bottom = label.top();
            for (int y = label.top(); y <= label.bottom(); ++y) {
                for (int x = label.left(); x <= label.right(); ++x) {
                    if (luminanceContrast(shown.pixel(x, y), around) >= 4.5) {
                        ++strong;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            EXPECT_GT(strong, 200) << theme.name.toStdString() << " on " << plain.name().toStdString();
            // Capital letters with their outline: at least the smallest text height.
            EXPECT_GE(bottom - top + 1, SmallestTextLines(layout.frame) * 3 / 4)
                << theme.name.toStdString() << " on " << plain.name().toStdString();
        }
        // The outline must stand out from the text colour by at least 7:1, independent of the
        // background.
        EXPECT_GE(ContrastRatio(theme.text, theme.outline), 7.0) << theme.name.toStdString();
    }
}

TEST(MenuPagePainterTest, TheHeadingShowsTheDiscsTitleAndOnlyThen)
{
    const MenuLayout layout = layOut({"A", "B", "C"});
    const QRect heading = shownArea(layout, layout.pages[0].heading);
    MenuPageContent content;
    // The night theme, which the last check shows to be the default.
    content.theme = *MenuThemeNamed("night");
    const QImage without = DrawMenuPageAsShown(layout, 1, content);
    content.discTitle = "Summer in the mountains";
    const QImage with = DrawMenuPageAsShown(layout, 1, content);
    int changed = 0;
    // Counts the pixels in the heading that differ once the disc's title is set; over 1000 means
    // text was actually drawn.
    for (int y = heading.top(); y <= heading.bottom(); ++y) {
        for (int x = heading.left(); x <= heading.right(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 1000);
    // Nothing changes outside the heading.
    EXPECT_EQ(with.copy(0, heading.bottom() + 2, with.width(), with.height() - heading.bottom() - 2),
              without.copy(0, heading.bottom() + 2, with.width(), with.height() - heading.bottom() - 2));
    EXPECT_FALSE(MenuThemeNamed("no such theme").has_value());
    EXPECT_EQ(DefaultMenuTheme().name, "night");
}

TEST(MenuPagePainterTest, ABackgroundThatCannotBeReadIsSaidSo)
{
    QString error;
    // A missing file gives a null image, and the message names the file by its name alone, without
    // the folder.
    EXPECT_TRUE(LoadMenuBackground("/nonexistent/folder/beach.jpg", &error).isNull());
    EXPECT_TRUE(error.startsWith("The background picture \"beach.jpg\" cannot be read")) << error.toStdString();
}

TEST(MenuPagePainterTest, CaptionsOfNamesThatDifferOnlyAtTheirEndsStayApart)
{
    // A long shared start forces the captions to be shortened; only the last characters differ.
    const QString common = QStringLiteral("Our holiday on the coast of Brittany in the long summer of twenty nineteen");
    const QStringList names = {common + QStringLiteral(" part 1"), common + QStringLiteral(" part 2")};
    const MenuLayout layout = layOut(names);
    ASSERT_FALSE(layout.refused());
    const MenuButton& first = layout.pages[0].buttons[0];
    const MenuButton& second = layout.pages[0].buttons[1];
    // Same row and same width, so any difference between the drawn captions comes from their text.
    ASSERT_EQ(first.label.y0, second.label.y0);
    ASSERT_EQ(first.label.width(), second.label.width());

    // The caption is shortened in its middle: the end that tells the titles apart stays.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(layout.text.label);
    const double width = shownArea(layout, first.label).width();
    // Fitted to the label's width on the shown canvas and to the layout's number of label lines,
    // which must all be used.
    const QStringList lines = FittedLines(names[0], font, width, layout.text.labelLines);
    ASSERT_EQ(lines.size(), layout.text.labelLines);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("part 1"))) << lines.join('|').toStdString();
    // U+2026 is the horizontal ellipsis, marking the cut in the middle.
    EXPECT_TRUE(lines.last().contains(QChar(0x2026))) << lines.join('|').toStdString();

    // On a plain background the two captions are drawn differently.
    MenuPageContent content;
    content.background = QImage(64, 48, QImage::Format_RGB32);
    content.background.fill(QColor(0x20, 0x30, 0x40));
    const QImage page = DrawMenuPageAsShown(layout, 1, content);
    const QRect a = shownArea(layout, first.label);
    const QRect b = shownArea(layout, second.label);
    // The second region is copied at the first's size, so the two images differ only in content,
    // never in size.
    EXPECT_NE(page.copy(a), page.copy(QRect(b.topLeft(), a.size())));
}

TEST(MenuPagePainterTest, NamesInEveryScriptAreDrawnAndLettersNoFontHoldsNamed)
{
    // Hangul, Arabic, Cyrillic and Japanese names, and one with U+E000 from the Private Use Area,
    // which no installed font is expected to hold.
    const QStringList names = {QStringLiteral("여름 휴가"), QStringLiteral("رحلة الصيف"), QStringLiteral("Летний отдых"),
                               QStringLiteral("夏休み"), QStringLiteral("Sea \uE000view")};
    const MenuLayout layout = layOut(names);
    MenuPageContent content;
    content.discTitle = QStringLiteral("Καλοκαίρι שלום");
    // Only title 5 is reported, numbered from 1; the Greek and Hebrew disc title adds no note, and
    // the missing letter is left out rather than drawn as a box.
    EXPECT_EQ(MenuTextNotes(layout, content),
              QStringList{"The menu's caption of title 5 \"Sea \uE000view\": no installed font holds U+E000; left out"});
    // Another private-use letter in the disc's title adds a second note.
    content.discTitle += QChar(0xE123);
    EXPECT_EQ(MenuTextNotes(layout, content).size(), 2);
    // Letters that cannot be drawn do not stop the page from being drawn.
    EXPECT_FALSE(DrawMenuPageAsShown(layout, 1, content).isNull());
}

TEST(MenuPagePainterTest, ABackgroundThatIsAFifoIsRefusedWithoutWaitingForIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("sky.jpg");
    // Mode 0600 makes the pipe readable by the owner; encodeName gives the path in the file
    // system's encoding.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    // Opened, it would wait for a writer until the test's time is up.
    EXPECT_TRUE(LoadMenuBackground(fifo, &error).isNull());
    // The error must come from the file's type, found without opening it.
    EXPECT_EQ(error, QStringLiteral("The background picture \"sky.jpg\" cannot be read: it is a named pipe (FIFO), not a picture"));
}
