/*
 * A null picture clears the pixmap, and sizing falls back to preferred_. A real picture is scaled
 * by fit() whenever it is set, resized or shown. Height for width follows shape(), which is the
 * picture's own size or preferred_, so the layout gets the right proportions before any pixmap
 * exists.
 */
#include "windows/FittedPictureLabel.h"

#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

FittedPictureLabel::FittedPictureLabel(QSize preferred, QWidget* parent) : QLabel(parent), preferred_(preferred)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittedPictureLabel::showPicture(const QImage& picture)
{
    // Only a change in picture size asks the layout again; a new picture of the same size is just
    // refitted.
    const bool reshaped = picture.size() != picture_.size();
    picture_ = picture;
    if (picture_.isNull()) {
        setPixmap(QPixmap());
    } else {
        // clear() drops any text from showText before the pixmap is set.
        clear();
        fit();
    }
    if (reshaped)
        updateGeometry();
}

void FittedPictureLabel::showText(const QString& text)
{
    showPicture(QImage());
    setText(text);
}

QSize FittedPictureLabel::shape() const
{
    return picture_.isNull() ? preferred_ : picture_.size();
}

int FittedPictureLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = std::max(0, width - margins.left() - margins.right());
    const QSize picture = shape();
    // Never taller than the picture itself: it is not enlarged.
    const int height = std::min(picture.height(), int(std::lround(double(inner) * picture.height() / picture.width())));
    return height + margins.top() + margins.bottom();
}

QSize FittedPictureLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = preferred_.width() + margins.left() + margins.right();
    return QSize(width, heightForWidth(width));
}

QSize FittedPictureLabel::minimumSizeHint() const
{
    // Small enough for a narrow window; the picture shrinks rather than pushing the layout out.
    const QMargins margins = contentsMargins();
    return QSize(preferred_.width() / 2 + margins.left() + margins.right(),
                 preferred_.height() / 2 + margins.top() + margins.bottom());
}

void FittedPictureLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FittedPictureLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    fit();
}

void FittedPictureLabel::fit()
{
    if (picture_.isNull())
        return;
    const QSize room = contentsRect().size();
    if (room.isEmpty())
        return;
    QSize size = picture_.size();
    // Only a picture larger than the room is scaled down, keeping its shape; a smaller one keeps
    // its size.
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    const qreal ratio = devicePixelRatioF();
    // The size is multiplied by the device ratio, so on a 2x screen a 300x200 fit becomes a
    // 600x400 pixmap drawn at 300x200.
    const QSize pixels(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
    QPixmap pixmap = QPixmap::fromImage(picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(pixmap);
}
