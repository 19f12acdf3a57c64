#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Counts the opens of a file (or of the files in a folder) by anyone while
// it lives, as the kernel reports them through inotify. The closes are
// watched too: inotify reports an event that repeats the one before it as
// one, and an open always follows a close.
class FileOpens {
public:
    explicit FileOpens(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpens()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool Watching() const { return m_fd >= 0 && m_watch >= 0; }

    // The opens reported since the last call.
    int Count()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
    int m_watch = -1;
};

// A file's stamp is trusted once its last change lies a clock tick (20 ms)
// behind the read; a file a test has just written is given that long.
inline void LetTheFileSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}
