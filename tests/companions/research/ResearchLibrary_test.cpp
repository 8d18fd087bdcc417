// The re-search library the editor loads: each entry point reaches the
// search library's of the same version, which is loaded only by its full
// path from an absolute installation folder the settings name.
#include "search/SearchProcBlocks.h"
#include "tests/support/NonRegularFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

typedef int (*Entry)(const void*, void*);

class ResearchLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-research-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        for (const char* folder : {"/machine/Korvane Belstraden", "/user/Korvane Belstraden", "/inst", "/work/inst"})
            fs::create_directories(root + folder);
        fs::copy_file(VAKO_FAKE_SEARCH_LIBRARY, root + "/inst/libRuko.so");
        fs::copy_file(VAKO_FAKE_SEARCH_LIBRARY, root + "/work/inst/libRuko.so");
        setenv("XDG_CONFIG_DIRS", (root + "/machine").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/user").c_str(), 1);
        setenv("RESEARCH_TEST_LOG", (root + "/log").c_str(), 1);
    }
    void TearDown() override
    {
        if (library)
            dlclose(library);
        fs::current_path("/");
        fs::remove_all(root);
    }
    void SetInstPath(const std::string& hive, const std::string& folder)
    {
        std::ofstream(root + "/" + hive + "/Korvane Belstraden/Ruko.conf") << "[Path]\nInstPath=" << folder << "\n";
    }
    // A fresh load of the re-search library, as the editor's start-up does.
    Entry Load(const char* name)
    {
        library = dlopen(VAKO_RESEARCH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        return library ? reinterpret_cast<Entry>(dlsym(library, name)) : nullptr;
    }
    std::string Log() { return ReadAll(root + "/log"); }

    std::string root;
    void* library = nullptr;
};

} // namespace

TEST_F(ResearchLibrary, EachEntryPointPassesItsBlocksToTheSameVersion)
{
    SetInstPath("machine", root + "/inst/");
    struct Case {
        const char* entry;
        const char* logged;
    };
    for (Case c : {Case{"SearchProc20", "A20 id\n"}, Case{"SearchProc2", "A2 id\n"}, Case{"SearchProc", "A id\n"}}) {
        SCOPED_TRACE(c.entry);
        Entry entry = Load(c.entry);
        ASSERT_NE(entry, nullptr);
        fs::remove(root + "/log");
        SEARCH_PROC_INPUT20 input{"id", "info", "copy", nullptr};
        SEARCH_PROC_OUTPUT output{nullptr, nullptr};
        EXPECT_EQ(entry(&input, &output), 1);
        EXPECT_EQ(Log(), c.logged);
        ASSERT_NE(output.resultPath, nullptr);
        EXPECT_STREQ(output.resultPath, "/tmp/result.qvp");
        free(output.resultPath);
        dlclose(library);
        library = nullptr;
    }
}

TEST_F(ResearchLibrary, OnlyAnAbsoluteInstallationFolderIsUsed)
{
    fs::current_path(root + "/work");
    struct Case {
        const char* machine;
        std::string user;
        int result;
    };
    const Case cases[] = {
        {"inst", "", 0},              // relative: never looked for from the working folder
        {"", "", 0},                  // nothing named
        {"", root + "/inst", 1},      // the current user's when the machine has none
        {"/", "", 0},                 // no library at the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " | " + c.user);
        SetInstPath("machine", c.machine);
        SetInstPath("user", c.user);
        fs::remove(root + "/log");
        Entry entry = Load("SearchProc20");
        ASSERT_NE(entry, nullptr);
        SEARCH_PROC_OUTPUT output{nullptr, nullptr};
        EXPECT_EQ(entry(nullptr, &output), c.result);
        EXPECT_EQ(Log(), c.result ? "A20 null\n" : "");
        free(output.resultPath);
        dlclose(library);
        library = nullptr;
    }
}

// Only a regular file is loaded as the search library: a FIFO in its place
// held the editor in the loader's open for ever. The alarm ends a hang.
TEST_F(ResearchLibrary, ASearchLibraryThatIsNoRegularFileIsNotLoaded)
{
    SetInstPath("machine", root + "/inst");
    for (const NonRegularFile& c : NonRegularFiles()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/inst/libRuko.so");
        c.make(root + "/inst/libRuko.so");
        fs::remove(root + "/log");
        Entry entry = Load("SearchProc20");
        ASSERT_NE(entry, nullptr);
        SEARCH_PROC_OUTPUT output{nullptr, nullptr};
        alarm(30);
        EXPECT_EQ(entry(nullptr, &output), 0);
        alarm(0);
        EXPECT_EQ(Log(), "");
        dlclose(library);
        library = nullptr;
    }
}
