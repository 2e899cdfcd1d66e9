#pragma once

#include <QString>

// A run owns its target and work folder: a second run onto them, from the command line or a
// window, is refused naming the first. The lock is the system's (flock on a file in the work
// folder), so it goes with the process that held it: a run that was killed leaves nothing that
// blocks the next.
class DiscRunLock {
public:
    DiscRunLock() = default;
    DiscRunLock(const DiscRunLock&) = delete;
    DiscRunLock& operator=(const DiscRunLock&) = delete;
    ~DiscRunLock();

    // Takes the lock of the work folder (which must exist). Empty when taken; otherwise why not,
    // naming the run that holds it.
    QString take(const QString& target, const QString& workFolder);
    // Gives it up; the lock file goes with it when remove is set (the work folder is going).
    void release(bool remove = false);
    bool held() const { return fd_ >= 0; }

    // Why a run cannot start now because another one holds the lock; empty when none does.
    static QString heldElsewhere(const QString& target, const QString& workFolder);

private:
    int fd_ = -1;
    QString file_;
};
