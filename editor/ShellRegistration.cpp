#include "editor/ShellRegistration.h"

#include "platform/RegularFile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string EnvironmentFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + underHome;
}

// A desktop entry's Exec argument: quoted, with the characters the format
// reserves inside quotes escaped.
std::string QuoteExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// A desktop entry's value on one line.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
}

// The largest desktop entry or list of default programs read.
constexpr std::size_t kLargestListFile = std::size_t(16) << 20;

// The file's text; nothing when it is missing, no regular file or larger
// than any such list.
std::optional<std::string> ReadFile(const fs::path& path)
{
    return vako::ReadRegularFile(path.string(), kLargestListFile);
}

// Writes the file when its text differs; false when it cannot be written.
bool WriteIfChanged(const fs::path& path, const std::string& text, bool* changed = nullptr)
{
    std::error_code error;
    if (fs::exists(path, error) && ReadFile(path) == text) {
        if (changed)
            *changed = false;
        return true;
    }
    fs::create_directories(path.parent_path(), error);
    fs::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    if (changed)
        *changed = true;
    return true;
}

// Runs a system tool by its full path and waits for it; a missing tool is
// skipped.
void RunTool(const char* tool, const std::string& argument)
{
    if (access(tool, X_OK) != 0)
        return;
    std::vector<char*> argv = {const_cast<char*>(tool), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool, nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

// Makes the editor the package's default program in mimeapps.list unless
// another program is.
bool SetDefaultUnlessTaken(const fs::path& list)
{
    std::vector<std::string> lines;
    {
        // A list that is there but cannot be read is left as it is.
        std::error_code error;
        const std::optional<std::string> text = ReadFile(list);
        if (!text && fs::exists(list, error))
            return false;
        std::istringstream in(text.value_or(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    const std::string key = std::string(kPrintPackageMimeType) + "=";
    const std::string entry = key + kDesktopEntryName + ";";
    bool inDefaults = false;
    size_t sectionEnd = lines.size();
    bool sectionFound = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line.front() == '[') {
            if (inDefaults) {
                sectionEnd = i;
                break;
            }
            inDefaults = line == "[Default Applications]";
            if (inDefaults) {
                sectionFound = true;
                sectionEnd = lines.size();
            }
            continue;
        }
        if (inDefaults && line.rfind(key, 0) == 0) {
            std::string value = line.substr(key.size());
            if (!value.empty() && value.rfind(kDesktopEntryName, 0) != 0)
                return true;  // another program's: left alone
            lines[i] = entry;
            sectionEnd = lines.size() + 1;  // done
            break;
        }
    }
    if (sectionEnd <= lines.size()) {
        if (!sectionFound) {
            if (!lines.empty() && !lines.back().empty())
                lines.push_back("");
            lines.push_back("[Default Applications]");
            sectionEnd = lines.size();
        }
        // Insert after the section's last non-empty line.
        size_t at = sectionEnd;
        while (at > 0 && lines[at - 1].empty())
            --at;
        lines.insert(lines.begin() + long(at), entry);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return WriteIfChanged(list, text);
}

// The absolute folders of a colon-separated list.
std::vector<std::string> AbsoluteFolders(const std::string& list)
{
    std::vector<std::string> folders;
    std::istringstream in(list);
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(folder);
    return folders;
}

// The system's data folders: XDG_DATA_DIRS, or its default when it names
// none.
std::vector<std::string> SystemDataFolders()
{
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::vector<std::string> folders = AbsoluteFolders(value ? value : "");
    return folders.empty() ? AbsoluteFolders("/usr/local/share:/usr/share") : folders;
}

// The line of a desktop entry that starts the program at programPath on a
// file.
std::string ExecLine(const std::string& programPath)
{
    return "Exec=" + QuoteExecArgument(programPath) + " %f";
}

// Whether an installed desktop entry of the editor's name starts this very
// program.
bool InstalledEntryStarts(const std::vector<std::string>& dataDirs, const std::string& programPath)
{
    for (const std::string& folder : dataDirs) {
        std::istringstream entry(ReadFile(fs::path(folder) / "applications" / kDesktopEntryName).value_or(""));
        for (std::string line; std::getline(entry, line);)
            if (line == ExecLine(programPath))
                return true;
    }
    return false;
}

} // namespace

ShellRegistrationPaths DefaultShellRegistrationPaths()
{
    return {EnvironmentFolder("XDG_DATA_HOME", "/.local/share"), EnvironmentFolder("XDG_CONFIG_HOME", "/.config"),
            SystemDataFolders()};
}

bool RegisterPrintPackageType(const ShellRegistrationPaths& paths, const std::string& programPath,
                              const std::string& title)
{
    if (paths.dataHome.empty() || paths.configHome.empty())
        return false;
    if (InstalledEntryStarts(paths.dataDirs, programPath))
        return SetDefaultUnlessTaken(fs::path(paths.configHome) / "mimeapps.list");
    fs::path data(paths.dataHome);
    std::string desktop = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=" + OneLine(title) + "\n"
                          + ExecLine(programPath) + "\n"
                          "MimeType=" + std::string(kPrintPackageMimeType) + ";\n"
                          "Terminal=false\n";
    bool ok = WriteIfChanged(data / "applications" / kDesktopEntryName, desktop);

    std::string mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"" + std::string(kPrintPackageMimeType) + "\">\n"
                       "    <comment>" + EscapeXml(title) + "</comment>\n"
                       "    <sub-class-of type=\"application/vnd.ms-cab-compressed\"/>\n"
                       "    <glob pattern=\"*.qvb\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n";
    bool mimeChanged = false;
    ok = WriteIfChanged(data / "mime" / "packages" / "vako-print-package.xml", mime, &mimeChanged) && ok;
    if (mimeChanged)
        RunTool("/usr/bin/update-mime-database", (data / "mime").string());
    ok = SetDefaultUnlessTaken(fs::path(paths.configHome) / "mimeapps.list") && ok;
    return ok;
}
