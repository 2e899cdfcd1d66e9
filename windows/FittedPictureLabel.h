#pragma once

#include <QImage>
#include <QLabel>

// A label that shows a picture whole: scaled down to the room the layout gives it, its shape kept,
// never cropped and never enlarged, and scaled again whenever that room changes. It asks a layout
// for the height that suits its width, so a scroll area gives the picture its shape's room. Its
// size hints never follow the scaled pixmap, so showing one cannot start another resize.
class FittedPictureLabel : public QLabel {
    Q_OBJECT
public:
    // preferred: the room asked for when the layout has more, and the shape kept without a picture.
    explicit FittedPictureLabel(QSize preferred, QWidget* parent = nullptr);

    void showPicture(const QImage& picture);
    // Text instead of a picture.
    void showText(const QString& text);
    const QImage& picture() const { return picture_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The picture scaled into the label's contents as they are now.
    void fit();
    QSize shape() const;

    QSize preferred_;
    QImage picture_;
};
