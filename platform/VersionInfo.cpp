#include "platform/VersionInfo.h"

#include "platform/CodePage.h"
#include "platform/VersionRecordFile.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>

namespace {

constexpr char kTranslation[] = "\\VarFileInfo\\Translation";
// The translation's value in a block: eight digits, of which the first four
// bytes are overwritten by the two words they stand for.
constexpr size_t kTranslationDigits = 8;

// The translation value as stored: its two words, then the rest of its
// digits padded with zeros to eight.
std::string TranslationValue(const std::string& digits)
{
    std::string value = (digits + std::string(kTranslationDigits, '0')).substr(0, kTranslationDigits);
    const unsigned long both = std::strtoul(value.c_str(), nullptr, 16);
    const WORD words[2] = {static_cast<WORD>(both >> 16), static_cast<WORD>(both & 0xFFFF)};
    std::memcpy(value.data(), words, sizeof words);
    return value;
}

// The block form of a record's text: "name\0value\0" per line, an empty
// name at the end. Lines without a name are left out.
std::string BuildBlock(const std::string& text)
{
    std::string block;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string name = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (strcasecmp(name.c_str(), kTranslation) == 0)
            value = TranslationValue(value);
        block.append(name).push_back('\0');
        block.append(value).push_back('\0');
    }
    block.push_back('\0');
    return block;
}

std::optional<std::string> ReadBlock(LPCSTR fileName)
{
    if (!fileName)
        return std::nullopt;
    std::optional<std::string> text = ReadVersionRecordText(AnsiToUtf8(fileName));
    if (!text)
        return std::nullopt;
    return BuildBlock(*text);
}

} // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    std::optional<std::string> block = ReadBlock(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, void* data)
{
    if (!data)
        return FALSE;
    std::optional<std::string> block = ReadBlock(fileName);
    if (!block || size < block->size())
        return FALSE;
    std::memcpy(data, block->data(), block->size());
    std::memset(static_cast<char*>(data) + block->size(), 0, size - block->size());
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
            valueLength = kTranslationDigits;  // two words, then the rest of the eight digits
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
