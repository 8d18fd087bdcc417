// A fake installation in a temporary folder for the updater's tests: the
// local machine's and the current user's settings folders, an editor
// folder and an installation folder with old copies whose version records
// the test writes, and carried copies registered as the program's
// resources.
#pragma once

#include "patch/PatchTable.h"
#include "platform/ModuleResources.h"
#include "platform/VersionInfo.h"
#include "tests/support/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A file's bytes with a version record giving fileVersion (none when
// nullopt) through the translation 041104B0.
inline std::string WithVersionRecord(const std::string& body, const std::optional<std::string>& fileVersion)
{
    if (!fileVersion)
        return body;
    return body + '\0' + VAKO_VERSION_RECORD_START "\\StringFileInfo\\041104B0\\FileVersion=" + *fileVersion +
           "\n\\VarFileInfo\\Translation=041104B0\n" VAKO_VERSION_RECORD_END + '\0';
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}

inline std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A folder on a file system in memory (/dev/shm, or the temporary folder
// when it is one), else the temporary folder. The fault tests make
// thousands of installations there: flushes and changes of folders then
// cost no waits on the disk, while every file call is made as on a disk.
inline std::string MemoryFolder()
{
    for (const char* folder : {"/dev/shm", "/tmp"}) {
        struct statfs info {};
        if (::statfs(folder, &info) == 0 && info.f_type == TMPFS_MAGIC && ::access(folder, W_OK | X_OK) == 0)
            return folder;
    }
    return "/tmp";
}

// Everything under a folder: each file with its bytes, each link with
// where it leads.
inline std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string& seen = files[entry.path().string()];
        if (entry.is_symlink())
            seen = "(link to " + fs::read_symlink(entry.path()).string() + ")";
        else
            seen = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "(not a file)";
    }
    return files;
}

class FakeInstallation {
public:
    // In a new folder under base.
    explicit FakeInstallation(const std::string& base = "/tmp")
    {
        std::string pattern = base + "/vako-patch-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        setenv("XDG_CONFIG_DIRS", (m_root + "/machine").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/user").c_str(), 1);
    }
    ~FakeInstallation()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    FakeInstallation(const FakeInstallation&) = delete;
    FakeInstallation& operator=(const FakeInstallation&) = delete;

    const std::string& Root() const { return m_root; }
    std::string EditorFolder() const { return m_root + "/editor"; }
    std::string InstallFolder() const { return m_root + "/install"; }
    std::string Editor() const { return EditorFolder() + "/vako"; }
    std::string Launcher() const { return InstallFolder() + "/ruko"; }
    std::string Library() const { return InstallFolder() + "/libRuko.so"; }

    // The search library's settings, [Path] group, of a hive ("machine" or
    // "user").
    void WriteSettings(const std::string& hive, const std::map<std::string, std::string>& values)
    {
        std::string text = "[Path]\n";
        for (const auto& [name, value] : values)
            text += name + "=" + value + "\n";
        WriteBytes(m_root + "/" + hive + "/Korvane Belstraden/Ruko.conf", text);
    }
    // Settings of an installation in the two folders above.
    void WriteStandardSettings()
    {
        WriteSettings("machine", {{"InstPath", InstallFolder()}, {"EditPath", EditorFolder()}});
    }
    // The old copies: the editor and launcher executable, the library not.
    void InstallOld(const std::optional<std::string>& editor, const std::optional<std::string>& launcher,
                    const std::optional<std::string>& library)
    {
        WriteBytes(Editor(), OldBytes("vako", editor), 0755);
        WriteBytes(Launcher(), OldBytes("ruko", launcher), 0755);
        WriteBytes(Library(), OldBytes("libRuko.so", library), 0644);
    }
    static std::string OldBytes(const std::string& name, const std::optional<std::string>& version)
    {
        return WithVersionRecord("old " + name, version);
    }

private:
    SavedEnvironment m_savedEnvironment{"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME"};
    std::string m_root;
};

// The carried copies as resources of the running test: each "new <name>"
// with the version 2, 10, 0, 0 unless set otherwise.
class CarriedCopies {
public:
    CarriedCopies()
    {
        Set(kEditorResource, NewBytes("vako"));
        Set(kLibraryResource, NewBytes("libRuko.so"));
        Set(kLauncherResource, NewBytes("ruko"));
    }
    ~CarriedCopies()
    {
        for (int number : {kEditorResource, kLibraryResource, kLauncherResource})
            vako::resources::UnregisterDataResource(kPatchResourceType, PatchResourceName(number));
    }
    CarriedCopies(const CarriedCopies&) = delete;
    CarriedCopies& operator=(const CarriedCopies&) = delete;

    static std::string NewBytes(const std::string& name, const std::optional<std::string>& version = "2, 10, 0, 0")
    {
        return WithVersionRecord("new " + name, version);
    }
    void Set(int number, std::string bytes)
    {
        m_bytes[number] = std::move(bytes);
        vako::resources::RegisterDataResource(kPatchResourceType, PatchResourceName(number), m_bytes[number].data(),
            m_bytes[number].size());
    }
    void Remove(int number) { vako::resources::UnregisterDataResource(kPatchResourceType, PatchResourceName(number)); }
    // Registered, but its bytes cannot be loaded.
    void MakeUnloadable(int number)
    {
        vako::resources::RegisterDataResource(kPatchResourceType, PatchResourceName(number), nullptr, 64);
    }

private:
    std::map<int, std::string> m_bytes;
};
