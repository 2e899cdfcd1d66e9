#include "platform/BackgroundWork.h"

#include <QThread>

BackgroundWork::BackgroundWork(Work work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

BackgroundWork::~BackgroundWork()
{
    stop();
}

void BackgroundWork::start()
{
    if (thread_)
        return;
    thread_ = QThread::create([this] { work_(stop_); });
    // QThread tells of its end from the ended thread; the connection carries it to this object's.
    connect(thread_, &QThread::finished, this, [this] {
        if (!stop_)
            emit finished();
    });
    thread_->start();
}

void BackgroundWork::stop()
{
    stop_ = true;
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}
