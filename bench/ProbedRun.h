// A program run with the paint probe (PaintProbe.cpp) preloaded: the time
// from its start to the first paint of a window whose title holds a given
// text, dialogs on the way answered, and the memory it then holds; the
// program is ended after the paint.
#pragma once

#include "bench/ProbeClock.h"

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

// The machine's load average over one and five minutes, as uptime shows it:
// what the figures of a shared machine stand beside.
inline std::string LoadAverage()
{
    char text[64] = {};
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, file))
            text[0] = 0;
        std::fclose(file);
    }
    std::string load(text);
    const size_t second = load.find(' ', load.find(' ') + 1);
    return load.substr(0, second);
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

// A program started with the probe preloaded, its report read from fd.
struct ProbedProgram {
    pid_t pid = -1;
    int fd = -1;
    double start = 0; // the clock when it was started
};

// Starts argv (the program first) with the probe, the given variables set
// (an empty value unsets one) and the probe's switches.
inline ProbedProgram StartProbed(const std::string& probe, const std::vector<std::string>& argv,
                                 const std::vector<std::pair<std::string, std::string>>& environment,
                                 const std::string& title,
                                 const std::vector<std::pair<std::string, std::string>>& switches)
{
    ProbedProgram started;
    int fds[2];
    if (argv.empty() || pipe(fds) != 0)
        return started;
    started.start = ProbeClockMs();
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
        setenv("VAKO_PROBE_ANSWER_DIALOGS", "1", 1);
        for (const auto& [name, value] : switches)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    started.pid = child;
    started.fd = fds[0];
    return started;
}

// Ends the program and closes its report.
inline void EndProbed(ProbedProgram& program)
{
    if (program.fd >= 0)
        close(program.fd);
    if (program.pid > 0) {
        kill(program.pid, SIGKILL);
        waitpid(program.pid, nullptr, 0);
    }
    program = ProbedProgram{};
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
    ProbedProgram program = StartProbed(probe, argv, environment, title,
                                        {{"VAKO_PROBE_EXIT", residentToo ? "0" : "1"},
                                         {"VAKO_PROBE_IDLE", residentToo ? "1" : "0"}});
    pollfd waiting{program.fd, POLLIN, 0};
    if (program.pid > 0 && poll(&waiting, 1, timeoutMs) == 1) {
        char lines[128] = {};
        ssize_t got = read(program.fd, lines, sizeof lines - 1);
        if (got > 0) {
            seen.ms = std::atof(lines) - program.start;
            if (residentToo && WaitForSecondLine(program.fd, lines, got, timeoutMs)) {
                seen.residentKiB = ResidentKiB(program.pid);
                seen.kinds = ResidentByKind(program.pid);
            }
        }
    }
    EndProbed(program);
    return seen;
}

// What a run to the first key answered saw (see VAKO_PROBE_KEYS): the
// times from the start, -1 when not seen within the time given.
struct FirstAnswer {
    double paintMs = -1;    // the first paint
    double answeredMs = -1; // keys answered within 100 ms from then on
    double longestWaitMs = 0;
    int slowKeys = 0;             // keys that waited longer than 100 ms
    int slowKeysWithoutBusy = 0;  // of them, answered with no wait cursor
};

// Starts argv with the probe pressing keys from its first paint on, and
// waits up to timeoutMs in all for the keys to be answered at once.
inline FirstAnswer RunToFirstAnswer(const std::string& probe, const std::vector<std::string>& argv,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    const std::string& title, int timeoutMs)
{
    FirstAnswer seen;
    ProbedProgram program = StartProbed(probe, argv, environment, title,
                                        {{"VAKO_PROBE_EXIT", "0"}, {"VAKO_PROBE_IDLE", "0"}, {"VAKO_PROBE_KEYS", "1"}});
    std::string text;
    const double deadline = program.start + timeoutMs;
    while (program.pid > 0 && text.find("\nA ") == std::string::npos) {
        const int left = static_cast<int>(deadline - ProbeClockMs());
        pollfd waiting{program.fd, POLLIN, 0};
        char chunk[256];
        if (left <= 0 || poll(&waiting, 1, left) != 1)
            break;
        const ssize_t got = read(program.fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
        if (seen.paintMs < 0 && text.find('\n') != std::string::npos)
            seen.paintMs = std::atof(text.c_str()) - program.start;
    }
    const size_t answer = text.find("\nA ");
    const size_t answerEnd = answer == std::string::npos ? answer : text.find('\n', answer + 1);
    double at = 0;
    if (answerEnd != std::string::npos &&
        std::sscanf(text.c_str() + answer + 3, "%lf %lf %d %d", &at, &seen.longestWaitMs, &seen.slowKeys,
                    &seen.slowKeysWithoutBusy) == 4)
        seen.answeredMs = at - program.start;
    EndProbed(program);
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
