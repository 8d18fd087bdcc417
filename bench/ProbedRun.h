// A program run with the paint probe (PaintProbe.cpp) preloaded: the time
// from its start to the first paint of a window whose title holds a given
// text, dialogs on the way answered, and the memory it then holds; the
// program is ended after the paint.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A process's resident memory in KiB by what holds it (its mappings in
// /proc/PID/smaps).
struct ResidentKinds {
    long libraries = 0; // the program's and its shared libraries' pages
    long fonts = 0;     // font files and font caches
    long heap = 0;      // the heap and anonymous memory
    long window = 0;    // pixel buffers shared with the display server
    long other = 0;     // stacks, locale and translation files, the rest
};

// What a run to the first paint saw.
struct FirstPaint {
    double ms = -1;        // from the start to the paint; -1 when none was seen
    long residentKiB = -1; // the program's resident memory then, when asked for
    ResidentKinds kinds;   // the same, by what holds it
};

inline long& ResidentKindOf(ResidentKinds& kinds, const std::string& mapped)
{
    const auto has = [&mapped](const char* part) { return mapped.find(part) != std::string::npos; };
    if (mapped.empty() || mapped == "[heap]")
        return kinds.heap;
    if (has("/fonts/") || has("fontconfig") || has(".ttf") || has(".otf") || has(".ttc"))
        return kinds.fonts;
    if (has(".so") || (mapped[0] == '/' && access(mapped.c_str(), X_OK) == 0))
        return kinds.libraries;
    if (has("/memfd:") || has("/SYSV"))
        return kinds.window;
    return kinds.other;
}

inline ResidentKinds ResidentByKind(pid_t process)
{
    ResidentKinds kinds;
    std::FILE* smaps = std::fopen(("/proc/" + std::to_string(process) + "/smaps").c_str(), "r");
    if (!smaps)
        return kinds;
    long* kind = &kinds.other;
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        long kib = 0;
        unsigned long from = 0, to = 0;
        int nameAt = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &nameAt) == 2 && nameAt > 0) {
            std::string mapped(line + nameAt);
            while (!mapped.empty() && (mapped.back() == '\n' || mapped.back() == ' '))
                mapped.pop_back();
            kind = &ResidentKindOf(kinds, mapped);
        } else if (std::sscanf(line, "Rss: %ld kB", &kib) == 1) {
            *kind += kib;
        }
    }
    std::fclose(smaps);
    return kinds;
}

// The resident memory of a running process in KiB, or -1.
inline long ResidentKiB(pid_t process)
{
    std::FILE* status = std::fopen(("/proc/" + std::to_string(process) + "/status").c_str(), "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (kib < 0 && std::fgets(line, sizeof line, status))
        std::sscanf(line, "VmRSS: %ld kB", &kib);
    std::fclose(status);
    return kib;
}

// Whether the probe's second line (the program idle after its paint) has
// come, in what was read already or within timeoutMs more.
inline bool WaitForSecondLine(int fd, char (&lines)[128], ssize_t got, int timeoutMs)
{
    const auto complete = [&lines, &got] {
        const char* firstEnd = static_cast<const char*>(std::memchr(lines, '\n', static_cast<size_t>(got)));
        return firstEnd && std::memchr(firstEnd + 1, '\n', static_cast<size_t>(lines + got - firstEnd - 1));
    };
    pollfd waiting{fd, POLLIN, 0};
    while (!complete()) {
        if (got >= static_cast<ssize_t>(sizeof lines - 1) || poll(&waiting, 1, timeoutMs) != 1)
            return false;
        const ssize_t more = read(fd, lines + got, sizeof lines - 1 - static_cast<size_t>(got));
        if (more <= 0)
            return false;
        got += more;
    }
    return true;
}

// Starts argv (the program first) with the probe and the given variables
// set (an empty value unsets one) and waits up to timeoutMs for the paint;
// with residentToo the program is kept until its resident memory is read,
// once its event loop has done what it had posted by the paint and waits
// (work left for after the paint, such as giving memory back, has run).
// The program is ended either way.
inline FirstPaint RunToFirstPaint(const std::string& probe, const std::vector<std::string>& argv,
                                  const std::vector<std::pair<std::string, std::string>>& environment,
                                  const std::string& title, int timeoutMs, bool residentToo)
{
    FirstPaint seen;
    int fds[2];
    if (argv.empty() || pipe(fds) != 0)
        return seen;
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
        setenv("VAKO_PROBE_EXIT", residentToo ? "0" : "1", 1);
        setenv("VAKO_PROBE_ANSWER_DIALOGS", "1", 1);
        setenv("VAKO_PROBE_IDLE", residentToo ? "1" : "0", 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    pollfd waiting{fds[0], POLLIN, 0};
    if (child > 0 && poll(&waiting, 1, timeoutMs) == 1) {
        char lines[128] = {};
        ssize_t got = read(fds[0], lines, sizeof lines - 1);
        if (got > 0) {
            seen.ms = std::atof(lines) - start;
            if (residentToo && WaitForSecondLine(fds[0], lines, got, timeoutMs)) {
                seen.residentKiB = ResidentKiB(child);
                seen.kinds = ResidentByKind(child);
            }
        }
    }
    close(fds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return seen;
}

// The milliseconds from the start to the paint, or -1 when none was seen
// within timeoutMs.
inline double TimeToFirstPaint(const std::string& probe, const std::vector<std::string>& argv,
                               const std::vector<std::pair<std::string, std::string>>& environment,
                               const std::string& title, int timeoutMs)
{
    return RunToFirstPaint(probe, argv, environment, title, timeoutMs, false).ms;
}
