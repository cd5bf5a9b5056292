#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Flushes a file to the disk at most a second after it was written, in a
// thread of its own. The journal's commits are not synced one by one (that
// would cost milliseconds per reading); this bounds what a power cut loses to
// about the last second without the window ever waiting for the disk.
class WalSyncer
{
public:
    explicit WalSyncer(const QString &path);
    ~WalSyncer();
    WalSyncer(const WalSyncer &) = delete;
    WalSyncer &operator=(const WalSyncer &) = delete;

    void markWritten();

private:
    void run();

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_written = false;
    bool m_stopping = false;
    std::thread m_thread;
};
