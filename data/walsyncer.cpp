#include "walsyncer.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

WalSyncer::WalSyncer(const QString &path)
    : m_path(path), m_thread(&WalSyncer::run, this)
{
}

WalSyncer::~WalSyncer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WalSyncer::markWritten()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written = true;
}

void WalSyncer::run()
{
    const QByteArray path = QFile::encodeName(m_path);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; });
        if (!m_written)
            continue;
        m_written = false;
        lock.unlock();
        // Opened each time: SQLite may have truncated or recreated the file.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
        lock.lock();
    }
}
