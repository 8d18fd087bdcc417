// Another user of the machine (nobody, uid and gid 65534) who owns a
// shared folder (mode 1777) and takes whatever the user makes in it: a
// process of that user's watches the folder (inotify) and, the moment a
// new name of somebody else's appears, renames the entry away (".taken-"
// and a number) and puts in its place, by turns, a link to a folder of the
// user's elsewhere and a folder of its own. The owner of a folder may
// rename any entry in it, sticky or not. Only root can become another
// user: Start is false elsewhere.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class NameSwapper {
public:
    static constexpr uid_t kOtherUser = 65534;

    NameSwapper() = default;
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;
    ~NameSwapper() { Stop(); }

    // Makes folder (1777, the other user's) and starts watching it; links
    // put in place lead to linkTarget. True once the watch stands.
    bool Start(const std::string& folder, const std::string& linkTarget)
    {
        if (::geteuid() != 0 || ::mkdir(folder.c_str(), 0700) != 0 || ::chmod(folder.c_str(), 01777) != 0 ||
            ::chown(folder.c_str(), kOtherUser, kOtherUser) != 0)
            return false;
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return false;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::_exit(Watch(folder.c_str(), linkTarget.c_str(), ready[1]));
        }
        ::close(ready[1]);
        // The child says it watches, or ends; bounded all the same.
        pollfd answer{ready[0], POLLIN, 0};
        char byte = 0;
        const bool watching = m_child > 0 && ::poll(&answer, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return watching;
    }

    void Stop()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
    }

private:
    // The child: system calls only (the test program may run threads).
    static int Watch(const char* folder, const char* linkTarget, int ready)
    {
        // Into the folder first: the user's folders above it stay closed
        // to the other user.
        const int watched = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (watched < 0 || ::fchdir(watched) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            return 77;
        const int events = ::inotify_init1(IN_CLOEXEC);
        if (events < 0 || ::inotify_add_watch(events, ".", IN_CREATE | IN_MOVED_TO) < 0 || ::write(ready, "w", 1) != 1)
            return 1;
        alignas(inotify_event) char buffer[4096];
        unsigned taken = 0;
        for (;;) {
            const ssize_t got = ::read(events, buffer, sizeof buffer);
            if (got <= 0 && errno != EINTR)
                return 1;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                struct stat entry {};
                // Its own entries (those it put in place, those it moved
                // away) stay.
                if (event->len == 0 || IsTakenName(event->name) || ::lstat(event->name, &entry) != 0 ||
                    entry.st_uid == kOtherUser)
                    continue;
                char away[64];
                std::snprintf(away, sizeof away, ".taken-%u", taken);
                if (::rename(event->name, away) != 0)
                    continue;
                if (taken++ % 2 == 0)
                    ::symlink(linkTarget, event->name);
                else
                    ::mkdir(event->name, 0777);
            }
        }
    }

    static bool IsTakenName(const char* name)
    {
        static constexpr char kTaken[] = ".taken-";
        for (size_t i = 0; i + 1 < sizeof kTaken; ++i) {
            if (name[i] != kTaken[i])
                return false;
        }
        return true;
    }

    pid_t m_child = -1;
};
