// The names made in a folder (created or moved in) from the moment the
// object is made, through inotify: what a step made and took away again
// before it ended still shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "InotifyWatch.h"

class EntriesMade {
public:
    explicit EntriesMade(const std::string& folder) : m_watch(folder, IN_CREATE | IN_MOVED_TO) {}

    bool IsWatching() const { return m_watch.IsWatching(); }

    // The names made since the last call (or since the object was made).
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (auto& event : m_watch.Take())
            if (!event.name.empty())
                names.push_back(std::move(event.name));
        return names;
    }

private:
    InotifyWatch m_watch;
};
