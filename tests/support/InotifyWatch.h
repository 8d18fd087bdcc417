// What inotify saw of one file or folder from the moment the object is made.
// Events are read without waiting: what a step did and undid before it ended
// still shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

class InotifyWatch {
public:
    struct Event {
        std::uint32_t mask;
        std::string name; // empty for an event of the watched file itself
    };

    InotifyWatch(const std::string& path, std::uint32_t mask) : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watching = m_watch >= 0 && ::inotify_add_watch(m_watch, path.c_str(), mask) >= 0;
    }
    ~InotifyWatch()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    bool IsWatching() const { return m_watching; }

    // The events since the last call (or since the object was made).
    std::vector<Event> Take()
    {
        std::vector<Event> events;
        alignas(inotify_event) char buffer[16 * 1024];
        for (ssize_t got; m_watching && (got = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                events.push_back({event->mask, event->len > 0 ? std::string(event->name) : std::string()});
            }
        }
        return events;
    }

private:
    int m_watch;
    bool m_watching = false;
};
