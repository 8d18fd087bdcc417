// Whether a file was opened or read, by any process, from the moment the
// object is made, through inotify on the file itself: an open through a
// link to it counts as one of the file's own, whatever name the link has.
// A look at the file's details (stat) is no open and does not count.
#pragma once

#include <string>

#include <sys/inotify.h>
#include <unistd.h>

class FileOpens {
public:
    explicit FileOpens(const std::string& file) : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watching = m_watch >= 0 && ::inotify_add_watch(m_watch, file.c_str(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~FileOpens()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool IsWatching() const { return m_watching; }

    // The opens and reads since the last call (or since the object was made).
    int Count()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; m_watching && (got = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                count += (event->mask & (IN_OPEN | IN_ACCESS)) ? 1 : 0;
            }
        }
        return count;
    }

private:
    int m_watch;
    bool m_watching = false;
};
