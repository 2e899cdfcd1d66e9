#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Closes every modal window that opens while it lives (the authoring dialog after a good
// conversion, for tests that look at the conversion only) and counts them.
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++closed_;
                modal->close();
            }
        });
        timer_.start(50);
    }
    int closed() const { return closed_; }

private:
    QTimer timer_;
    int closed_ = 0;
};
