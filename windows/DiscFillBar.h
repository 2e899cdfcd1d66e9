#pragma once

#include <QColor>
#include <QWidget>

// How full the disc will be: the predicted image against the capacity, drawn as a bar that
// turns red when the image does not fit (or no bitrate could make it fit).
class DiscFillBar : public QWidget {
    Q_OBJECT
public:
    explicit DiscFillBar(QWidget* parent = nullptr);

    // Nothing to show yet: no titles.
    void showEmpty(qint64 capacityBytes);
    // The plan's prediction.
    void showPrediction(qint64 predictedBytes, qint64 capacityBytes);
    // A disc that cannot be made at any bitrate: the bar full and red.
    void showOverflow(qint64 capacityBytes);

    bool overfull() const { return overfull_; }
    QColor fillColor() const;
    // What the bar says on it, for example "1.2 GB of 4.7 GB (26 %)".
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double filled_ = 0.0; // 0 to 1
    bool overfull_ = false;
    QString text_;
};
