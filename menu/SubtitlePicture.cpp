/*
 * Draws a subtitle cue as a DVD subpicture. The lines are wrapped and cut to what fits the
 * title-safe area, shaped on square pixels of the screen's shape and given an outline. The result
 * is then squeezed to the frame, reduced to the four subtitle colours and cropped to its visible
 * pixels. DrawSubtitleStream does this for each cue, saves each picture as a numbered PNG and
 * gathers notes: lines cut off in a cue, and letters no font holds, named once for the whole
 * stream. fittingLines and DrawSubtitleCue use the same font, outline and line step, so the line
 * limit matches the drawn layout.
 */
#include "menu/SubtitlePicture.h"

#include "menu/ShapedText.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Applied to both width and height: on 576 lines the safe band runs from 57.6 to 518.4.
constexpr double kSafeShare = 0.8; // the title-safe area: the middle 80 % across and down

struct Canvas {
    int width;  // square pixels of the screen's shape
    int height; // the frame's lines
};

// The width is the line count times the aspect: 576 lines give 768 for 4:3 and 1024 for 16:9.
Canvas displayCanvas(TvStandard standard, DvdAspect aspect)
{
    const int height = SubtitleFrameSize(standard).height();
    const double ratio = aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    return {int(std::lround(height * ratio)), height};
}

// About 17 lines of the screen's height: the size TV subtitles have.
QFont subtitleFont(int frameHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    // 6 % of the height: 576 lines give 35 pixels (34.56 rounded), and 480 lines give 29.
    font.setPixelSize(int(std::lround(frameHeight * 0.06)));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double outlineWidth(const QFont& font)
{
    // One eleventh of the pixel size, never below 2: a 35-pixel font gives about 3.18.
    return std::max(2.0, font.pixelSize() / 11.0);
}

double lineStep(const QFontMetricsF& metrics, double outline)
{
    // DrawSubtitleCue places lines with this step and fittingLines counts them with it, so the two
    // agree.
    return metrics.height() + outline;
}

int fittingLines(TvStandard standard)
{
    const int height = SubtitleFrameSize(standard).height();
    const QFont font = subtitleFont(height);
    const QFontMetricsF metrics(font);
    const double outline = outlineWidth(font);
    // The safe height minus one outline above and one below, divided by the step and rounded down,
    // with a minimum of 1.
    return std::max(1, int((height * kSafeShare - 2 * outline) / lineStep(metrics, outline)));
}

// Each pixel to the nearest of the four colours: too faint a pixel is transparent, the rest
// goes by its brightness to outline, edge or text.
QImage quantized(const QImage& drawn)
{
    QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            // Pixels under half alpha become transparent. The others go by gray level: under 64
            // becomes outline, under 192 becomes edge, and anything brighter becomes text.
            if (qAlpha(pixel) < 128) {
                row[x] = kSubtitleTransparent;
                continue;
            }
            const int brightness = qGray(pixel);
            row[x] = brightness < 64 ? kSubtitleOutline : brightness < 192 ? kSubtitleEdge : kSubtitleText;
        }
    }
    return image;
}

// The smallest rectangle holding every visible pixel, widened to even edges: subpictures are
// shown on interlaced lines, and some players misplace a picture that begins on an odd one.
QRect shownArea(const QImage& image)
{
    // The bounds start inverted so that the first visible pixel sets all four; right stays -1 when
    // nothing is visible.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRect();
    // Left and top round down to even, so 13 becomes 12. The right edge grows by one when the
    // width is odd: left 12 and right 20 span 9 columns, so right becomes 21. The clamp to the
    // image can leave the width odd at the image's edge.
    left -= left % 2;
    top -= top % 2;
    right = std::min(image.width() - 1, right + (right - left + 1) % 2);
    bottom = std::min(image.height() - 1, bottom + (bottom - top + 1) % 2);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QSize SubtitleFrameSize(TvStandard standard)
{
    const DvdFrame frame = FrameOf(standard);
    return {frame.width, frame.height};
}

int MaxSubtitleLines(TvStandard standard)
{
    return fittingLines(standard);
}

SubtitlePicture DrawSubtitleCue(const QStringList& lines, TvStandard standard, DvdAspect aspect,
                                const QString& cueName)
{
    const Canvas canvas = displayCanvas(standard, aspect);
    const QFont font = subtitleFont(canvas.height);
    const QFontMetricsF metrics(font);
    const double outline = outlineWidth(font);
    // The wrap width is the safe share of the canvas minus an outline on each side.
    const double safeWidth = canvas.width * kSafeShare - 2 * outline;

    SubtitlePicture picture;
    // Each line keeps its own direction: a cue may hold a line of Hebrew and one of English.
    struct ShownLine {
        QString text;
        Qt::LayoutDirection direction;
    };
    QList<ShownLine> shown;
    // Undrawable letters are gathered once each across all lines before they are removed. Every
    // broken part takes the direction of its whole source line.
    for (const QString& line : lines) {
        for (const QString& missing : UndrawableCharacters(line, font)) {
            if (!picture.undrawable.contains(missing))
                picture.undrawable << missing;
        }
        const QString drawable = DrawableText(line, font);
        for (const QString& part : BrokenLines(drawable, font, safeWidth))
            shown << ShownLine{part, TextDirection(drawable)};
    }
    const int maxLines = fittingLines(standard);
    // Lines beyond the limit are dropped from the end: with 5 lines and 4 that fit, the first 4
    // stay and the note says the last 1 is left out.
    if (shown.size() > maxLines) {
        picture.note = QStringLiteral("%1: the cue needs %2 lines on the screen, %3 fit; the last %4 are left out")
                           .arg(cueName.isEmpty() ? QStringLiteral("A subtitle") : cueName)
                           .arg(shown.size())
                           .arg(maxLines)
                           .arg(shown.size() - maxLines);
        shown = shown.mid(0, maxLines);
    }
    picture.lineCount = int(shown.size());
    // No drawable line: the picture has a null image, and DrawSubtitleStream skips it.
    if (shown.isEmpty())
        return picture;

    QImage drawn(canvas.width, canvas.height, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The bottom of the safe band. The last line's descent and outline sit on it, and earlier
        // lines stack upward one step each.
        const double safeBottom = canvas.height * (1 + kSafeShare) / 2;
        const double step = lineStep(metrics, outline);
        double baseline = safeBottom - outline - metrics.descent() - step * double(shown.size() - 1);
        for (const ShownLine& line : shown) {
            const ShapedLine shaped = ShapeLine(line.text, font, line.direction);
            // Each line is centred across the canvas by its own advance.
            path.addPath(shaped.path.translated((canvas.width - shaped.width) / 2, baseline));
            baseline += step;
        }
        // The outline is the stroke's outer half; the text is filled over its inner half.
        painter.strokePath(path, QPen(QColor::fromRgba(kSubtitleOutline), 2 * outline, Qt::SolidLine, Qt::RoundCap,
                                      Qt::RoundJoin));
        painter.fillPath(path, QColor::fromRgba(kSubtitleText));
    }
    const QSize frame = SubtitleFrameSize(standard);
    // The canvas is squeezed to the frame's width (768 or 1024 down to 720 on PAL); the heights
    // already match.
    const QImage squeezed = drawn.width() == frame.width()
                                ? drawn
                                : drawn.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Quantizing comes after scaling, because smooth scaling brings in mixed colours.
    const QImage full = quantized(squeezed);
    const QRect area = shownArea(full);
    // Nothing was left visible, so the picture keeps its line count and notes but has no image.
    if (area.isNull())
        return picture;
    picture.image = full.copy(area);
    // The crop's top left corner places the cropped picture back in the frame.
    picture.offset = area.topLeft();
    return picture;
}

bool HasOnlySubtitleColours(const QImage& image)
{
    // Compares pixels exactly with the four colours after converting to non-premultiplied ARGB32.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = row[x];
            if (pixel != kSubtitleTransparent && pixel != kSubtitleText && pixel != kSubtitleOutline
                && pixel != kSubtitleEdge)
                return false;
        }
    }
    return true;
}

DrawnSubtitleStream DrawSubtitleStream(const QList<SubtitleCue>& cues, TvStandard standard, DvdAspect aspect,
                                       const QString& folder, const QString& fileName)
{
    DrawnSubtitleStream stream;
    const QDir dir(folder);
    // Counts saved pictures only, so the files run cue0001, cue0002, ... with no gaps for empty
    // cues.
    int number = 0;
    // Named once for the stream, with the first cues that hold them.
    QStringList undrawable;
    QStringList undrawableCues;
    for (const SubtitleCue& cue : cues) {
        const SubtitlePicture picture = DrawSubtitleCue(
            cue.lines, standard, aspect, QStringLiteral("%1, line %2").arg(fileName).arg(cue.sourceLine));
        if (!picture.note.isEmpty())
            stream.notes << picture.note;
        if (!picture.undrawable.isEmpty()) {
            for (const QString& missing : picture.undrawable) {
                if (!undrawable.contains(missing))
                    undrawable << missing;
            }
            // Each cue with any undrawable letter adds its source line once.
            undrawableCues << QString::number(cue.sourceLine);
        }
        if (picture.image.isNull())
            continue;
        const QString image = dir.filePath(QStringLiteral("cue%1.png").arg(++number, 4, 10, QLatin1Char('0')));
        // A picture that cannot be saved ends the whole stream: the cues and notes gathered so far
        // are dropped, and a stream holding only the message is returned.
        if (!picture.image.save(image, "PNG")) {
            return {{}, {}, QStringLiteral("The picture of %1, line %2 cannot be written to %3")
                                .arg(fileName).arg(cue.sourceLine).arg(image)};
        }
        stream.cues << SubpictureCue{cue.startMs, cue.endMs, image, picture.offset.x(), picture.offset.y()};
    }
    if (!undrawable.isEmpty()) {
        // At most ten cue lines are named: 13 cues give the first ten followed by "and 3 more".
        constexpr qsizetype kCuesNamed = 10;
        QString where = undrawableCues.mid(0, kCuesNamed).join(QStringLiteral(", "));
        if (undrawableCues.size() > kCuesNamed)
            where += QStringLiteral(" and %1 more").arg(undrawableCues.size() - kCuesNamed);
        stream.notes << UndrawableNote(
            QStringLiteral("%1, the cue%2 at line%2 %3").arg(fileName, undrawableCues.size() == 1 ? "" : "s", where),
            undrawable);
    }
    return stream;
}
