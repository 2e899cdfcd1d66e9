/*
 * Draws a rounded bar that shows the predicted disc image against the capacity, with a line of
 * text on it. Each of the three show methods sets the fill fraction, the overfull flag and the
 * text together, copies the text to the tooltip and schedules a repaint. paintEvent reads only
 * those three fields, so the bar always shows whatever the last show call set.
 */
#include "windows/DiscFillBar.h"

#include "disc/DiscWords.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

namespace {

const QColor kFitsColor(0x3d, 0xae, 0xe9);
const QColor kOverflowColor(0xda, 0x44, 0x53);

} // namespace

DiscFillBar::DiscFillBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Disc fill"));
}

void DiscFillBar::showEmpty(qint64 capacityBytes)
{
    filled_ = 0.0;
    overfull_ = false;
    text_ = QStringLiteral("Empty: %1 free").arg(SizeText(capacityBytes));
    setToolTip(text_);
    update();
}

void DiscFillBar::showPrediction(qint64 predictedBytes, qint64 capacityBytes)
{
    // With no capacity the share counts as full. Otherwise 6 GB predicted on a 4.7 GB disc gives
    // about 1.28: that is clamped to 1.0 for the bar's width, but the text shows it unclamped as
    // "128 %".
    const double share = capacityBytes > 0 ? double(predictedBytes) / double(capacityBytes) : 1.0;
    filled_ = std::clamp(share, 0.0, 1.0);
    // Overfull compares the byte counts rather than the clamped share, so a prediction of exactly
    // the capacity still counts as fitting.
    overfull_ = predictedBytes > capacityBytes;
    text_ = QStringLiteral("%1 of %2 (%3 %)%4")
                .arg(SizeText(predictedBytes), SizeText(capacityBytes))
                .arg(share * 100.0, 0, 'f', 0)
                .arg(overfull_ ? QStringLiteral(": does not fit") : QString());
    setToolTip(text_);
    update();
}

void DiscFillBar::showOverflow(qint64 capacityBytes)
{
    filled_ = 1.0;
    overfull_ = true;
    text_ = QStringLiteral("Does not fit on %1").arg(SizeText(capacityBytes));
    setToolTip(text_);
    update();
}

QColor DiscFillBar::fillColor() const
{
    return overfull_ ? kOverflowColor : kFitsColor;
}

QSize DiscFillBar::sizeHint() const
{
    return {320, fontMetrics().height() + 14};
}

QSize DiscFillBar::minimumSizeHint() const
{
    return {120, fontMetrics().height() + 14};
}

void DiscFillBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by half a pixel so that the one-pixel outline falls on whole pixels and
    // is not cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 4.0;

    QPainterPath outline;
    outline.addRoundedRect(frame, radius, radius);
    painter.fillPath(outline, palette().color(QPalette::Base));

    if (filled_ > 0.0) {
        painter.save();
        // The fill is clipped to the rounded outline so that its square left end keeps the rounded
        // corners, and so does its right end when it is full.
        painter.setClipPath(outline);
        QRectF fill = frame;
        fill.setWidth(frame.width() * filled_);
        painter.fillRect(fill, fillColor());
        painter.restore();
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(outline);

    // The text stands out on the fill and on the empty part alike.
    painter.setPen(filled_ > 0.5 ? QColor(Qt::white) : palette().color(QPalette::Text));
    // The text is centred on the whole widget, so it can cross the boundary between the filled and
    // the empty part.
    painter.drawText(rect(), Qt::AlignCenter, text_);
}
