#include "platform/Registry.h"

#include "platform/CodePage.h"
#include "platform/SettingsFile.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

struct RegistryKey {
    std::map<std::string, std::string> values;  // names lower-cased, values UTF-8
};

namespace {

constexpr LONG kNotFound = 2;
constexpr LONG kInvalidHandle = 6;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A value as QSettings writes it: quoted when it holds special characters,
// with backslash escapes inside the quotes.
std::string Unquote(const std::string& value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string out;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

std::vector<std::string> SplitPath(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// Only absolute folders count: a relative one would be looked up from
// whatever folder the program was started in.
std::vector<std::string> AbsoluteFolders(const std::vector<std::string>& folders)
{
    std::vector<std::string> absolute;
    for (const std::string& folder : folders) {
        if (folder.front() == '/')
            absolute.push_back(folder);
    }
    return absolute;
}

std::vector<std::string> ConfigFolders(HKEY hive)
{
    if (hive == HKEY_LOCAL_MACHINE) {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        std::vector<std::string> folders = AbsoluteFolders(SplitPath(dirs ? dirs : "", ':'));
        return folders.empty() ? std::vector<std::string>{"/etc/xdg"} : folders;
    }
    if (hive == HKEY_CURRENT_USER) {
        const char* home = std::getenv("XDG_CONFIG_HOME");
        if (home && home[0] == '/')
            return {home};
        const char* user = std::getenv("HOME");
        return user && user[0] == '/' ? std::vector<std::string>{std::string(user) + "/.config"}
                                      : std::vector<std::string>{};
    }
    return {};
}

// Reads the values of the group's first occurrence in the file, and of each
// name its first occurrence: a later group or line of the same name is
// ignored, as profile files are read on the system the settings come from.
bool ReadGroup(const std::string& path, const std::string& group, RegistryKey& key)
{
    std::optional<std::string> text = vako::ReadSettingsFile(path);
    if (!text)
        return false;
    if (text->starts_with(kByteOrderMark))
        text->erase(0, std::strlen(kByteOrderMark));
    bool found = false, inGroup = false;
    std::string line;
    const std::string wanted = Lower(group);
    std::istringstream in(*text);
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            if (inGroup)
                break;
            inGroup = Lower(line.substr(1, line.size() - 2)) == wanted;
            found = inGroup;
            continue;
        }
        size_t equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        key.values.emplace(Lower(Trim(line.substr(0, equals))), Unquote(Trim(line.substr(equals + 1))));
    }
    return found;
}

} // namespace

namespace vako::registry {

bool KeyToFile(const std::string& subKey, std::string& file, std::string& group)
{
    std::vector<std::string> parts = SplitPath(AnsiToUtf8(subKey), '\\');
    if (parts.size() < 3 || Lower(parts[0]) != "software")
        return false;
    for (const std::string& part : parts) {
        if (part == "." || part == ".." || part.find('/') != std::string::npos)
            return false;
    }
    file = parts[1] + "/" + parts[2] + ".conf";
    group.clear();
    for (size_t i = 3; i < parts.size(); ++i)
        group += (i > 3 ? "\\" : "") + parts[i];
    if (group.empty())
        group = "General";
    return true;
}

std::string ReadValueUtf8(HKEY hive, const std::string& subKey, const std::string& valueName)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, subKey.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return {};
    auto it = opened->values.find(Lower(AnsiToUtf8(valueName)));
    std::string value = it == opened->values.end() ? std::string() : it->second;
    RegCloseKey(opened);
    return value;
}

} // namespace vako::registry

LONG RegOpenKeyExA(HKEY hive, LPCSTR subKey, DWORD, REGSAM, HKEY* result)
{
    if (!result)
        return kInvalidHandle;
    *result = nullptr;
    std::string file, group;
    if (!subKey || !vako::registry::KeyToFile(subKey, file, group))
        return kNotFound;
    for (const std::string& folder : ConfigFolders(hive)) {
        auto key = std::make_unique<RegistryKey>();
        if (ReadGroup(folder + "/" + file, group, *key)) {
            *result = key.release();
            return ERROR_SUCCESS;
        }
    }
    return kNotFound;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (!key || key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT)
        return kInvalidHandle;
    auto it = key->values.find(Lower(AnsiToUtf8(valueName ? valueName : "")));
    if (it == key->values.end())
        return kNotFound;
    std::string text = Utf8ToAnsi(it->second);
    DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (type)
        *type = REG_SZ;
    if (!size)
        return data ? kInvalidHandle : ERROR_SUCCESS;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, text.c_str(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!key || key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT)
        return kInvalidHandle;
    delete key;
    return ERROR_SUCCESS;
}
