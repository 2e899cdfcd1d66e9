#pragma once

#include <QObject>
#include <atomic>
#include <functional>

class QThread;

// Work that reads gigabytes (a finished title's MPEG, hashed) runs on a thread of its own, so
// that a window stays responsive; its end is told on the thread that owns this object. The work
// looks at its stop flag between chunks: stop() does not wait long.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(const std::atomic_bool& stop)>;

    explicit BackgroundWork(Work work, QObject* parent = nullptr);
    ~BackgroundWork() override;

    void start();
    // Asks the work to end and waits until it has; finished() is not told after it.
    void stop();

signals:
    void finished();

private:
    Work work_;
    std::atomic_bool stop_{false};
    QThread* thread_ = nullptr;
};
