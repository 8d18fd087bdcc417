#include "platform/PathParts.h"

#include "platform/CodePage.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

bool PathPartsIsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Index of the last separator that is a character of its own, or npos.
size_t LastSeparator(const std::string& path)
{
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (PathPartsIsLeadByte(c))
            ++i;
        else if (c == '\\' || c == '/')
            last = i;
    }
    return last;
}

} // namespace

PathParts SplitPathParts(const std::string& ansiPath)
{
    PathParts parts;
    std::string rest = ansiPath;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const size_t separator = LastSeparator(rest);
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    parts.directory = rest.substr(0, nameStart);
    const std::string file = rest.substr(nameStart);
    const size_t dot = file.rfind('.');
    parts.name = file.substr(0, dot);
    if (dot != std::string::npos)
        parts.extension = file.substr(dot);
    return parts;
}

std::string WithTrailingSeparator(const std::string& ansiFolder)
{
    if (ansiFolder.empty())
        return ansiFolder;
    const size_t separator = LastSeparator(ansiFolder);
    if (separator != std::string::npos && separator + 1 == ansiFolder.size())
        return ansiFolder;
    return ansiFolder + "/";
}

std::vector<std::string> PathNamesOf(const std::string& path)
{
    std::vector<std::string> names;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".")
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

std::string FullPathOf(const std::string& ansiPath)
{
    if (ansiPath.empty())
        return ansiPath;
    std::string joined = ansiPath;
    if (ansiPath.front() != '/') {
        std::error_code error;
        const std::filesystem::path here = std::filesystem::current_path(error);
        if (error)
            return ansiPath;
        joined = WithTrailingSeparator(Utf8ToAnsiPath(here.string())) + ansiPath;
    }
    std::string full;
    for (const std::string& name : PathNamesOf(joined))
        full += "/" + name;
    return full.empty() ? std::string("/") : full;
}

bool IsBareFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\')
            return false;
    }
    return true;
}
