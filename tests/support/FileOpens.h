// Whether a file was opened or read, by any process, from the moment the
// object is made, through inotify on the file itself: an open through a
// link to it counts as one of the file's own, whatever name the link has.
// A look at the file's details (stat) is no open and does not count.
#pragma once

#include <string>

#include "InotifyWatch.h"

class FileOpens {
public:
    explicit FileOpens(const std::string& file) : m_watch(file, IN_OPEN | IN_ACCESS) {}

    bool IsWatching() const { return m_watch.IsWatching(); }

    // The opens and reads since the last call (or since the object was made).
    int Count()
    {
        int count = 0;
        for (const auto& event : m_watch.Take())
            count += (event.mask & (IN_OPEN | IN_ACCESS)) ? 1 : 0;
        return count;
    }

private:
    InotifyWatch m_watch;
};
