#include "platform/ui/HelpGuide.h"

#include "platform/ui/Shell.h"

#include <filesystem>
#include <system_error>

namespace vako::ui {

namespace {

constexpr const char* kGuideFolder = "share/vako/help";
// bin/ sits one level under the prefix; the build tree's programs and test
// programs up to three levels under the build folder.
constexpr int kLevelsUp = 4;

// A path as the path of a file address: bytes other than letters, digits,
// "-._~/" percent-encoded (blanks and Japanese folder names included).
std::string EncodePath(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string FindHelpFolder(const std::string& programFolder)
{
    std::error_code ignored;
    std::filesystem::path folder(programFolder);
    for (int level = 0; level <= kLevelsUp && !folder.empty(); ++level) {
        const std::filesystem::path guide = folder / kGuideFolder;
        if (std::filesystem::is_regular_file(guide / "index.html", ignored))
            return guide.string();
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return {};
}

std::string HelpFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : FindHelpFolder(program.parent_path().string());
}

std::string HelpPageAddress(const std::string& page)
{
    const std::string folder = HelpFolder();
    const size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    std::error_code ignored;
    if (folder.empty() || file.empty() || !std::filesystem::is_regular_file(folder + "/" + file, ignored))
        return {};
    return "file://" + EncodePath(folder + "/" + file) + (hash == std::string::npos ? "" : page.substr(hash));
}

bool OpenHelpPage(const std::string& page)
{
    const std::string address = HelpPageAddress(page);
    return !address.empty() && ShellOpenAddress(address);
}

} // namespace vako::ui
