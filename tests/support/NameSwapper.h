// A shared folder of another user's (nobody, OtherUser.h; mode 1777) and
// that user's program swapping names in it while the teacher saves there
// (NameSwapper.cpp): each new name it is told of is renamed away and a
// link to a file or folder of the teacher's put in its place (or, taking
// every name, by turns such a link and a folder of that user's own). Only root
// can make the folder that user's and run the program as that user;
// elsewhere IsRunning stays false and the test skips.
#pragma once

#include "tests/support/OtherUser.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class NameSwapper {
public:
    // Swaps every name starting with "." for a link to dotLink, and each
    // name of named for a link to its target.
    NameSwapper(const std::filesystem::path& folder, const std::filesystem::path& dotLink,
                const std::vector<std::pair<std::string, std::filesystem::path>>& named = {})
    {
        std::vector<std::string> rules;
        if (!dotLink.empty())
            rules.insert(rules.end(), {"--dot", dotLink.string()});
        for (const auto& [name, target] : named)
            rules.insert(rules.end(), {"--name", name, target.string()});
        Start(folder, rules);
    }
    // Takes every entry of somebody else's that appears, putting by turns
    // a link to link and a folder of that user's own in its place.
    struct EveryName {
        std::filesystem::path link;
    };
    NameSwapper(const std::filesystem::path& folder, const EveryName& every)
    {
        Start(folder, {"--every", every.link.string()});
    }
    ~NameSwapper() { Stop(); }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

    bool IsRunning() const { return m_running; }

    // Ends the program; how many names it swapped (-1 when it did not
    // say).
    int Stop()
    {
        if (m_child <= 0)
            return -1;
        ::close(m_input);
        const std::string said = ReadLine(10000);
        int status = 0;
        if (said.empty())
            ::kill(m_child, SIGKILL);
        ::waitpid(m_child, &status, 0);
        ::close(m_output);
        m_child = -1;
        m_running = false;
        return said.empty() ? -1 : std::stoi(said);
    }

private:
    void Start(const std::filesystem::path& folder, const std::vector<std::string>& rules)
    {
        if (::geteuid() != 0 || ::chown(folder.c_str(), kOtherUser, kOtherUser) != 0 ||
            ::chmod(folder.c_str(), 01777) != 0)
            return;
        std::vector<std::string> args{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                      VAKO_NAME_SWAPPER, "."};
        args.insert(args.end(), rules.begin(), rules.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            // Into the folder as the teacher: the teacher's folders above
            // it may be closed to the other user.
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            ::dup2(input[0], 0);
            ::dup2(output[1], 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        m_output = output[0];
        m_running = m_child > 0 && ReadLine(10000) == "ready";
    }

    std::string ReadLine(int milliseconds)
    {
        std::string line;
        char c = 0;
        pollfd wait{m_output, POLLIN, 0};
        while (::poll(&wait, 1, milliseconds) > 0 && ::read(m_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t m_child = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_running = false;
};
