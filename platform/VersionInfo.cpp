#include "platform/VersionInfo.h"

#include "platform/CodePage.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>

namespace {

constexpr char kTranslation[] = "\\VarFileInfo\\Translation";

// The start mark built at run time, so that this reader's own text is never
// taken for a record.
std::string StartMark()
{
    std::string mark = VAKO_VERSION_RECORD_START;
    return mark;
}

// The record text of a file: the lines between the marks.
bool ReadRecordText(LPCSTR fileName, std::string& text)
{
    if (!fileName)
        return false;
    std::ifstream in(AnsiToUtf8(fileName), std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string start = StartMark();
    for (size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at + 1)) {
        size_t body = at + start.size();
        size_t end = bytes.find(VAKO_VERSION_RECORD_END, body);
        size_t zero = bytes.find('\0', body);
        if (end == std::string::npos || (zero != std::string::npos && zero < end))
            continue;
        std::string candidate = bytes.substr(body, end - body);
        if (candidate.find('=') == std::string::npos)
            continue;
        text = candidate;
        return true;
    }
    return false;
}

} // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    std::string text;
    return ReadRecordText(fileName, text) ? static_cast<DWORD>(text.size() + 16) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, void* data)
{
    std::string text;
    if (!data || !ReadRecordText(fileName, text) || size < text.size() + 16)
        return FALSE;
    // Block form: "name\0value\0" per line, an empty name at the end.
    char* out = static_cast<char*>(data);
    std::memset(out, 0, size);
    size_t pos = 0, written = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        bool translation = strcasecmp(name.c_str(), kTranslation) == 0;
        if (translation)
            value = (value + "00000000").substr(0, 8);
        std::memcpy(out + written, name.c_str(), name.size() + 1);
        char* valueArea = out + written + name.size() + 1;
        std::memcpy(valueArea, value.c_str(), value.size() + 1);
        if (translation) {
            unsigned long both = std::strtoul(value.substr(0, 8).c_str(), nullptr, 16);
            WORD words[2] = {static_cast<WORD>(both >> 16), static_cast<WORD>(both & 0xFFFF)};
            std::memcpy(valueArea, words, sizeof words);
        }
        written += name.size() + 1 + value.size() + 1;
    }
    return TRUE;
}

BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* length)
{
    if (!block || !subBlock || !buffer || !length)
        return FALSE;
    const char* at = static_cast<const char*>(block);
    while (*at) {
        const char* name = at;
        const char* value = name + std::strlen(name) + 1;
        size_t valueLength = std::strlen(value);
        if (strcasecmp(name, kTranslation) == 0)
            valueLength = 8;  // stored as text of eight digits, read as two words
        if (strcasecmp(name, subBlock) == 0) {
            *buffer = const_cast<char*>(value);
            *length = strcasecmp(name, kTranslation) == 0 ? 4 : static_cast<UINT>(valueLength + 1);
            return TRUE;
        }
        at = value + valueLength + 1;
    }
    return FALSE;
}

LANGID GetUserDefaultLangID()
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        struct { const char* prefix; LANGID id; } known[] = {
            {"ja", 0x0411}, {"en_GB", 0x0809}, {"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C},
            {"zh_TW", 0x0404}, {"zh", 0x0804}, {"ko", 0x0412},
        };
        for (const auto& k : known) {
            if (std::strncmp(value, k.prefix, std::strlen(k.prefix)) == 0)
                return k.id;
        }
        return 0x0411;
    }
    return 0x0411;
}
