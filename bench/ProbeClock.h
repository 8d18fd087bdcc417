// What the paint probe reports: the monotonic clock in milliseconds and the
// process id, one line written to a file descriptor.
#pragma once

#include <cstdio>

#include <time.h>
#include <unistd.h>

// The monotonic clock in milliseconds.
inline double ProbeClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1.0e6;
}

// False when the line could not be written.
inline bool WriteProbeClock(int fd)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%.3f %d\n", ProbeClockMs(), getpid());
    return write(fd, line, static_cast<size_t>(length)) >= 0;
}
