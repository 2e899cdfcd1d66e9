/*
 * Paints a laid-out menu page. PageCanvas draws on a canvas of square display pixels, the frame's
 * height by its 4:3 or 16:9 width; it scales the layout's x coordinates by across_ and keeps its
 * y. DrawMenuPage then squeezes the result back to the frame's size. The painting runs background
 * (a picture or the theme's gradients), heading, then each button's panel, picture box and
 * outlined text. Text goes through ShapedText to drop letters no font holds, find its direction,
 * fit its lines and shape them. MenuTextNotes reports those dropped letters, and
 * LoadMenuBackground reads a background picture.
 */
#include "menu/MenuPagePainter.h"

#include "menu/ShapedText.h"
#include "tracks/FileKind.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Scripts the first families lack come from the fonts that hold them (ShapedText).
QFont menuFont(int pixelSize, bool bold)
{
    // MenuTextNotes takes its fonts from here too, so the letters it names are the ones drawLines
    // leaves out.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

class PageCanvas {
public:
    // PAL 4:3 gives a 768x576 canvas with across_ = 768/720, about 1.067; PAL 16:9 gives 1024x576.
    PageCanvas(const MenuLayout& layout, const MenuPageContent& content)
        : layout_(layout), content_(content), size_(DisplayCanvasSize(layout)),
          across_(double(size_.width()) / layout.frame.width())
    {
    }

    QImage draw(const MenuPage& page)
    {
        // RGB32 has no alpha, and the background covers every pixel before anything is drawn over
        // it.
        QImage image(size_, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawBackground(painter);
        drawHeading(painter, page);
        for (const MenuButton& button : page.buttons) {
            if (button.kind == MenuButtonKind::Title)
                drawTitle(painter, button);
            else
                drawPageButton(painter, button);
        }
        painter.end();
        return image;
    }

private:
    QRectF shown(const MenuRect& rect) const
    {
        // Only x is scaled, since the canvas keeps the frame's own height.
        return QRectF(rect.x0 * across_, rect.y0, rect.width() * across_, rect.height());
    }

    static QFont font(int pixelSize, bool bold) { return menuFont(pixelSize, bold); }

    void drawBackground(QPainter& painter) const
    {
        const QRectF all(QPointF(0, 0), QSizeF(size_));
        if (!content_.background.isNull()) {
            // Filled and cropped about the middle: the picture keeps its shape.
            const QSize filled = content_.background.size().scaled(size_, Qt::KeepAspectRatioByExpanding);
            const QImage scaled =
                content_.background.scaled(filled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPointF((size_.width() - filled.width()) / 2.0, (size_.height() - filled.height()) / 2.0),
                              scaled);
            return;
        }
        QLinearGradient fall(all.topLeft(), all.bottomLeft());
        fall.setColorAt(0.0, content_.theme.top);
        fall.setColorAt(1.0, content_.theme.bottom);
        painter.fillRect(all, fall);
        // The glow is centred 30 % across and 12 % down, with a radius of 60 % of the width, and
        // fades to the same colour fully transparent.
        QRadialGradient glow(QPointF(size_.width() * 0.3, size_.height() * 0.12), size_.width() * 0.6);
        glow.setColorAt(0.0, content_.theme.glow);
        QColor fade = content_.theme.glow;
        fade.setAlpha(0);
        glow.setColorAt(1.0, fade);
        painter.fillRect(all, glow);
    }

    // Letters filled with the theme's text colour inside an outline of strong contrast.
    void drawText(QPainter& painter, const QPainterPath& path, double pixelSize) const
    {
        // The outline grows with the text: 26-pixel labels get 3.7, 40-pixel headings 5.7, never
        // under 2. Stroking before filling lets the fill cover the stroke's inner half.
        const double outline = std::max(2.0, pixelSize / 7.0);
        painter.strokePath(path, QPen(content_.theme.outline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, content_.theme.text);
    }

    void drawLines(QPainter& painter, const QString& text, const MenuRect& rect, int pixelSize, bool bold,
                   int maxLines, Qt::Alignment alignment) const
    {
        const QFont textFont = font(pixelSize, bold);
        const QFontMetricsF metrics(textFont);
        const QRectF area = shown(rect);
        // The letters no font holds are named by MenuTextNotes; here they are only left out.
        const QString drawable = DrawableText(text, textFont);
        const Qt::LayoutDirection direction = TextDirection(drawable);
        const QStringList shownLines = FittedLines(drawable, textFont, area.width(), maxLines);
        const double lineHeight = std::ceil(pixelSize * 1.2);
        // The block of lines is centred in the rectangle, and each line's font height within its
        // line; two 26-pixel lines of 32 each fill a 64-line label exactly.
        double baseline = area.top() + (area.height() - lineHeight * shownLines.size()) / 2.0
                          + (lineHeight - metrics.height()) / 2.0 + metrics.ascent();
        for (const QString& line : shownLines) {
            const ShapedLine shaped = ShapeLine(line, textFont, direction);
            // Lines of a language written right to left start at the right.
            const double x = alignment & Qt::AlignHCenter ? area.left() + (area.width() - shaped.width) / 2.0
                             : direction == Qt::RightToLeft ? area.right() - shaped.width
                                                            : area.left();
            drawText(painter, shaped.path.translated(x, baseline), pixelSize);
            baseline += lineHeight;
        }
    }

    void drawHeading(QPainter& painter, const MenuPage& page) const
    {
        if (content_.discTitle.trimmed().isEmpty())
            return;
        drawLines(painter, content_.discTitle.simplified(), page.heading, layout_.text.heading, true, 1,
                  Qt::AlignHCenter);
    }

    void drawPanel(QPainter& painter, const MenuRect& rect) const
    {
        const QRectF area = shown(rect);
        painter.setPen(Qt::NoPen);
        painter.setBrush(content_.theme.panel);
        painter.drawRoundedRect(area, 10, 10);
        painter.setBrush(Qt::NoBrush);
    }

    void drawTitle(QPainter& painter, const MenuButton& button) const
    {
        drawPanel(painter, button.area);
        const QRectF box = shown(button.picture);
        painter.fillRect(box, QColor(0x10, 0x10, 0x10));
        // An entry past the pictures list, or a null picture, gets the title's number from 1 drawn
        // at heading size instead.
        const QImage picture = button.entry < content_.pictures.size() ? content_.pictures[button.entry] : QImage();
        if (picture.isNull()) {
            drawLines(painter, QString::number(button.entry + 1), button.picture, layout_.text.heading, true, 1,
                      Qt::AlignHCenter);
        } else {
            // The title's picture keeps its shape inside the box.
            const QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF place(box.left() + (box.width() - fitted.width()) / 2.0,
                               box.top() + (box.height() - fitted.height()) / 2.0, fitted.width(), fitted.height());
            painter.drawImage(place, picture);
        }
        painter.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2));
        // Inset by one so the 2-pixel frame lies within the box.
        painter.drawRect(box.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::NoPen);
        // Names under the picture are centred. Names beside it start at the left, or at the right
        // for right-to-left text.
        const Qt::Alignment alignment =
            layout_.aspect == DvdAspect::Wide16x9 ? Qt::AlignHCenter : Qt::Alignment(Qt::AlignLeft);
        drawLines(painter, button.text, button.label, layout_.text.label, false, layout_.text.labelLines, alignment);
    }

    void drawPageButton(QPainter& painter, const MenuButton& button) const
    {
        drawPanel(painter, button.area);
        drawLines(painter, button.text, button.label, layout_.text.label, true, 1, Qt::AlignHCenter);
    }

    const MenuLayout& layout_;
    const MenuPageContent& content_;
    QSize size_;
    double across_;
};

} // namespace

QSize DisplayCanvasSize(const MenuLayout& layout)
{
    const double shape = layout.aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    return QSize(int(std::lround(layout.frame.height() * shape)), layout.frame.height());
}

QImage DrawMenuPageAsShown(const MenuLayout& layout, int pageNumber, const MenuPageContent& content)
{
    // Pages are found by position; an out-of-range number gives a null image, which DrawMenuPage
    // passes on.
    if (pageNumber < 1 || pageNumber > layout.pages.size())
        return QImage();
    return PageCanvas(layout, content).draw(layout.pages[pageNumber - 1]);
}

QImage DrawMenuPage(const MenuLayout& layout, int pageNumber, const MenuPageContent& content)
{
    const QImage shown = DrawMenuPageAsShown(layout, pageNumber, content);
    if (shown.isNull())
        return shown;
    // This goes back to the frame's pixels: 768 columns become 720 on PAL 4:3, and 1024 do on
    // 16:9.
    return shown.scaled(layout.frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QStringList MenuTextNotes(const MenuLayout& layout, const MenuPageContent& content)
{
    QStringList notes;
    if (!content.discTitle.trimmed().isEmpty()) {
        notes << UndrawableNote(QStringLiteral("The menu's title \"%1\"").arg(content.discTitle.simplified()),
                                UndrawableCharacters(content.discTitle, menuFont(layout.text.heading, true)));
    }
    // An entry is noted once, even if its button stood on several pages.
    QList<int> named;
    for (const MenuPage& page : layout.pages) {
        for (const MenuButton& button : page.buttons) {
            if (button.kind != MenuButtonKind::Title || named.contains(button.entry))
                continue;
            named << button.entry;
            notes << UndrawableNote(QStringLiteral("The menu's caption of title %1 \"%2\"").arg(button.entry + 1).arg(button.text),
                                    UndrawableCharacters(button.text, menuFont(layout.text.label, false)));
        }
    }
    // Empty notes are dropped, so an empty list means there is nothing to report.
    notes.removeAll(QString());
    return notes;
}

QImage LoadMenuBackground(const QString& path, QString* error)
{
    // Looked at before it is opened: a FIFO would hold the menu until someone writes into it.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        // The error is set only when a pointer is given; either way a null image is returned.
        if (error)
            *error = QStringLiteral("The background picture \"%1\" cannot be read: it is %2, not a picture")
                         .arg(info.fileName(), SpecialFileKind(path));
        return QImage();
    }
    QImageReader reader(path);
    // A phone's picture is shown the way the phone held it.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A failed read reports the reader's own reason, with the file's name but not its folder.
    if (image.isNull() && error) {
        *error = QStringLiteral("The background picture \"%1\" cannot be read: %2")
                     .arg(QFileInfo(path).fileName(), reader.errorString());
    }
    return image;
}
