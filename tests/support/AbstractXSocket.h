// A socket listening where libxcb looks first for display :N, the abstract
// name "/tmp/.X11-unix/XN", for the first N of [first, last) that no other
// socket holds; the stand-in displays of the tests serve on it. No file is
// made, so nothing is left behind when a test ends early.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The listening socket, or -1 when every number was taken; name gets ":N".
inline int ListenAsXDisplay(int first, int last, std::string& name)
{
    for (int number = first; number < last; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 128) == 0) {
            name = ":" + std::to_string(number);
            return fd;
        }
        close(fd);
    }
    return -1;
}
