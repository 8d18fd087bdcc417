// What may stand where a program expects a regular file, each made at a
// path: a FIFO (an open for reading waits for a writer for ever), a link
// to a device (read without end) and a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

struct NonRegularFile {
    const char* name;
    void (*make)(const std::string& path);
};

inline std::vector<NonRegularFile> NonRegularFiles()
{
    return {
        {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
}
