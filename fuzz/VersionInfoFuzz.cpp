// Fuzz target of the version record reader: the input is the whole file a
// settings value may name. It is read the way every caller reads it (size,
// a block of exactly that size, then the look-ups of the translation and
// of the file version under it), so a write or read past the block shows.
#include "platform/VersionInfo.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One file per process, rewritten for each input.
const std::string& InputFile()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder == '/' ? folder : "/tmp") + "/VersionInfoFuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(InputFile().c_str()); });
        return pattern;
    }();
    return path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteInput(data, size))
        return 0;
    DWORD handle = 0;
    const DWORD blockSize = GetFileVersionInfoSizeA(InputFile().c_str(), &handle);
    if (blockSize == 0)
        return 0;
    std::vector<char> block(blockSize);
    if (!GetFileVersionInfoA(InputFile().c_str(), handle, blockSize, block.data()))
        return 0;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return 0;
    WORD words[2];
    std::memcpy(words, value, sizeof words);
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\FileVersion", words[0], words[1]);
    if (VerQueryValueA(block.data(), path, &value, &length))
        (void)std::string(static_cast<const char*>(value));
    return 0;
}
