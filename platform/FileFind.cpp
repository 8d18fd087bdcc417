#include "platform/FileFind.h"

#include "platform/CodePage.h"

#include <glob.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The entries of one search, collected when it starts.
struct FindSearch {
    std::vector<std::string> paths;
    size_t next = 0;
};

// Turns a pattern with the wildcards "*" and "?" into a glob pattern: the
// characters glob would read as brackets or escapes are escaped, and a part
// "*.*" matches every name, with or without a dot.
std::string ToGlobPattern(std::string_view pattern)
{
    std::string result;
    size_t start = 0;
    while (start <= pattern.size()) {
        size_t end = pattern.find('/', start);
        if (end == std::string_view::npos)
            end = pattern.size();
        std::string_view part = pattern.substr(start, end - start);
        if (part == "*.*")
            part = "*";
        for (char c : part) {
            if (c == '[' || c == ']' || c == '\\')
                result += '\\';
            result += c;
        }
        if (end < pattern.size())
            result += '/';
        start = end + 1;
    }
    return result;
}

std::string_view LastPart(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsDotEntry(std::string_view path)
{
    const std::string_view name = LastPart(path);
    return name == "." || name == "..";
}

bool IsShiftJisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Copies a code-page name into a fixed field, cut before a character that
// does not fit whole.
void CopyName(const std::string& name, CHAR (&field)[MAX_PATH])
{
    size_t length = 0;
    while (length < name.size()) {
        const size_t width = IsShiftJisLeadByte(static_cast<unsigned char>(name[length])) ? 2 : 1;
        if (length + width > MAX_PATH - 1 || length + width > name.size())
            break;
        length += width;
    }
    std::memcpy(field, name.data(), length);
    std::memset(field + length, 0, MAX_PATH - length);
}

void FillFindData(const std::string& path, WIN32_FIND_DATAA* data)
{
    std::memset(data, 0, sizeof *data);
    struct stat info {};
    // A link counts as what it points to; a dangling link as a file.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0)
        info = {};
    if (S_ISDIR(info.st_mode)) {
        data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        data->dwFileAttributes = (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
        const auto size = static_cast<unsigned long long>(info.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
    CopyName(Utf8ToAnsiPath(LastPart(path)), data->cFileName);
}

std::vector<std::string> MatchingPaths(const char* pattern)
{
    const std::string utf8 = AnsiToUtf8(pattern);
    glob_t found {};
    std::vector<std::string> paths;
    if (glob(ToGlobPattern(utf8).c_str(), GLOB_PERIOD, nullptr, &found) == 0) {
        // "." and ".." are left out unless the pattern names them.
        const bool namesDotEntry = IsDotEntry(utf8);
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            if (namesDotEntry || !IsDotEntry(found.gl_pathv[i]))
                paths.emplace_back(found.gl_pathv[i]);
        }
    }
    globfree(&found);
    return paths;
}

} // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    if (!pattern || !*pattern || !data)
        return INVALID_HANDLE_VALUE;
    auto search = std::make_unique<FindSearch>();
    search->paths = MatchingPaths(pattern);
    if (search->paths.empty())
        return INVALID_HANDLE_VALUE;
    FillFindData(search->paths[0], data);
    search->next = 1;
    return search.release();
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data)
{
    if (!search || search == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    auto* state = static_cast<FindSearch*>(search);
    if (state->next >= state->paths.size())
        return FALSE;
    FillFindData(state->paths[state->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    if (!search || search == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<FindSearch*>(search);
    return TRUE;
}
