// A program run with the first-paint probe (FirstPaintProbe.cpp) preloaded:
// the time from its start to the first paint of a window whose title holds
// a given text, after which the program is ended.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

inline double ProbeClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1.0e6;
}

// Starts argv (the program first) with the probe and the given variables
// set (an empty value unsets one); the milliseconds from the start to the
// paint, or -1 when none was seen within timeoutMs.
inline double TimeToFirstPaint(const std::string& probe, const std::vector<std::string>& argv,
                               const std::vector<std::pair<std::string, std::string>>& environment,
                               const std::string& title, int timeoutMs)
{
    int fds[2];
    if (argv.empty() || pipe(fds) != 0)
        return -1;
    const double start = ProbeClockMs();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        setenv("LD_PRELOAD", probe.c_str(), 1);
        setenv("VAKO_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
        setenv("VAKO_PROBE_TITLE", title.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    double painted = -1;
    pollfd waiting{fds[0], POLLIN, 0};
    if (child > 0 && poll(&waiting, 1, timeoutMs) == 1) {
        char line[64] = {};
        if (read(fds[0], line, sizeof line - 1) > 0)
            painted = std::atof(line);
    }
    close(fds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return painted < 0 ? -1 : painted - start;
}
