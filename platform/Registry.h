// The registry over settings files in the XDG configuration folders. A key
// "Software\<maker>\<product>[\<section>]" is the file "<maker>/<product>.conf"
// and its group "<section>" ("General" when the key has no section), in the
// form QSettings writes: "[group]" lines and "name=value" lines, UTF-8.
// The local-machine hive reads the folders of $XDG_CONFIG_DIRS (default
// /etc/xdg) in order, the current user's hive $XDG_CONFIG_HOME (default
// ~/.config); relative entries of these are ignored. Values are strings
// (REG_SZ) in the program's code page. Within a file the first group of a
// name and the first line of a value name count.
#pragma once

#include "platform/WinTypes.h"

#include <string>

typedef struct RegistryKey* HKEY;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<INT_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<INT_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<INT_PTR>(0x80000002u)))

typedef DWORD REGSAM;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_READ = 0x20019;
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_MORE_DATA = 234;

// Opens a key for reading: ERROR_SUCCESS when its file holds its group, else
// ERROR_FILE_NOT_FOUND (2). Only the two hives above are served.
LONG RegOpenKeyExA(HKEY hive, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
// Size (bytes with the terminating zero) and, when data is given, the text
// of a value; ERROR_MORE_DATA when the buffer is too small, 2 when the value
// is absent.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

namespace vako::registry {
// The settings file and group a key names (UTF-8, relative to a configuration
// folder); false for a key outside "Software\<maker>\<product>".
bool KeyToFile(const std::string& subKey, std::string& file, std::string& group);
// A value as the settings file holds it (UTF-8), for texts such as folder
// names that the program's code page may not carry; empty when the key or
// the value is absent.
std::string ReadValueUtf8(HKEY hive, const std::string& subKey, const std::string& valueName);
} // namespace vako::registry
