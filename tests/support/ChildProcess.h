// Runs a program of the build as a child process for the tests: with extra
// environment settings, its standard error caught, its exit status returned.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

struct ChildOutcome {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string standardError;
    double seconds = 0;  // from the start to the end, on the monotonic clock
};

inline double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs program with args; each pair of env is set (an empty value unsets
// it) in the child only.
inline ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env)
{
    char errorFile[] = "/tmp/vako-child-XXXXXX";
    int errorFd = mkstemp(errorFile);
    ChildOutcome outcome;
    const double start = MonotonicSeconds();
    pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        dup2(errorFd, 2);
        int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    outcome.seconds = MonotonicSeconds() - start;
    close(errorFd);
    std::ifstream in(errorFile, std::ios::binary);
    outcome.standardError.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(errorFile);
    return outcome;
}
