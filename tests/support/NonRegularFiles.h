// What may stand where a program expects a regular file, each made at a
// path: a FIFO (an open for reading waits for a writer for ever), a socket
// (no open reads it), a link to a device (read without end) and a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

struct NonRegularFile {
    const char* name;
    void (*make)(const std::string& path);
};

// A socket bound at path and closed again: the name stays, nobody listens.
// Throws where none can be made (a path too long for a socket's address),
// so that no case passes on nothing.
inline void MakeSocketAt(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("too long for a socket: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        throw std::runtime_error("no socket made at " + path);
}

inline std::vector<NonRegularFile> NonRegularFiles()
{
    return {
        {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"socket", MakeSocketAt},
        {"link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
}
