// What a shell command prints on its standard output, for the checks that
// read PDFs and pictures through poppler's tools; empty when it cannot run.
#pragma once

#include <cstdio>
#include <string>

inline std::string ShellOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}
