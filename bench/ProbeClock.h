// What the paint probes report: the monotonic clock in milliseconds (and,
// when asked, the process id), one line written to a file descriptor.
#pragma once

#include <cstdio>

#include <time.h>
#include <unistd.h>

// False when the line could not be written.
inline bool WriteProbeClock(int fd, bool withProcessId)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1.0e6;
    char line[64];
    const int length = withProcessId ? std::snprintf(line, sizeof line, "%.3f %d\n", ms, getpid())
                                     : std::snprintf(line, sizeof line, "%.3f\n", ms);
    return write(fd, line, static_cast<size_t>(length)) >= 0;
}
