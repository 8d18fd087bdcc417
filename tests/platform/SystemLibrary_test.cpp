#include "platform/SharedLibrary.h"

#include "platform/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

using namespace vako;

namespace {

using ZlibVersion = const char*();

// The zlib the tests are linked with, as the loader finds it.
std::string LoadedZlibPath()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    std::string found;
    char line[1024];
    while (maps && found.empty() && std::fgets(line, sizeof line, maps)) {
        const char* path = std::strchr(line, '/');
        if (path && std::strstr(path, "/libz.so"))
            found.assign(path, std::strcspn(path, "\n"));
    }
    if (maps)
        std::fclose(maps);
    return found;
}

} // namespace

TEST(SystemLibrary, LoadsByFileNameAndBindsItsFunctions)
{
    CSharedLibrary library;
    library.LoadSystem("libz.so.1");
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    ZlibVersion* version = nullptr;
    ASSERT_TRUE(library.Bind(version, "zlibVersion"));
    EXPECT_NE(std::string(version()), "");
    ZlibVersion* missing = nullptr;
    EXPECT_FALSE(library.Bind(missing, "vako_no_such_function"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(library.Error().find("vako_no_such_function"), std::string::npos);
}

TEST(SystemLibrary, RefusesPathsAndMissingLibraries)
{
    const std::string zlib = LoadedZlibPath();
    ASSERT_FALSE(zlib.empty());
    for (const std::string& name : {std::string(), zlib, std::string("./libz.so.1"), std::string("lib/libz.so.1"),
                                   std::string("libvako-no-such-library.so.9")}) {
        CSharedLibrary library;
        EXPECT_FALSE(library.LoadSystem(name)) << name;
        EXPECT_FALSE(library.IsLoaded()) << name;
        EXPECT_FALSE(library.Error().empty()) << name;
        ZlibVersion* version = nullptr;
        EXPECT_FALSE(library.Bind(version, "zlibVersion")) << name;
    }
}

// A library planted in the current folder under a name the loader does not
// know is not what a bare name loads.
TEST(SystemLibrary, DoesNotLoadFromTheCurrentFolder)
{
    CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string zlib = LoadedZlibPath();
    ASSERT_FALSE(zlib.empty());
    std::filesystem::copy_file(zlib, folder.FileUtf8("libvakoplanted.so.1"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.PathUtf8());
    CSharedLibrary library;
    library.LoadSystem("libvakoplanted.so.1");
    std::filesystem::current_path(before);
    EXPECT_FALSE(library.IsLoaded());
}
