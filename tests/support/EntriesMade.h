// The names made in a folder (created or moved in) from the moment the
// object is made, through inotify: what a step made and took away again
// before it ended still shows.
#pragma once

#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

class EntriesMade {
public:
    explicit EntriesMade(const std::string& folder)
        : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watching = m_watch >= 0 && ::inotify_add_watch(m_watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
    }
    ~EntriesMade()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    EntriesMade(const EntriesMade&) = delete;
    EntriesMade& operator=(const EntriesMade&) = delete;

    bool IsWatching() const { return m_watching; }

    // The names made since the last call (or since the object was made).
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[16 * 1024];
        for (ssize_t got; m_watching && (got = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len > 0)
                    names.emplace_back(event->name);
            }
        }
        return names;
    }

private:
    int m_watch;
    bool m_watching = false;
};
