// The ways a teacher saves the open worksheet into a path (UTF-8): each
// as its command does it, TRUE when it was saved.
#pragma once

#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <string>

namespace editor_test {

// A Japanese name of characters characters (three bytes each: 82 make a
// name of 250 bytes with a 4-byte extension) and the extension.
inline std::string LongJapaneseName(int characters, const std::string& extension)
{
    std::string name;
    for (int i = 0; i < characters; ++i)
        name += "\xE5\x95\x8F"; // 問
    return name + extension;
}

// Ctrl+S on a print file.
inline BOOL CtrlS(CTovikDoc& document, const std::string& path)
{
    document.SetPackage(FALSE);
    return document.OnSaveDocument(Utf8ToAnsiPath(path).c_str());
}

inline BOOL AsPackage(CTovikDoc& document, const std::string& path)
{
    document.SetPackage(TRUE);
    return document.OnSaveDocument(Utf8ToAnsiPath(path).c_str());
}

inline BOOL AsHtml(CTovikDoc& document, const std::string& path)
{
    return document.SaveAsHtml(Utf8ToAnsiPath(std::filesystem::path(path).filename().string()).c_str(),
                               Utf8ToAnsiPath(path).c_str());
}

inline BOOL AsText(CTovikDoc& document, const std::string& path)
{
    return document.SaveAsText(Utf8ToAnsiPath(std::filesystem::path(path).filename().string()).c_str(),
                               Utf8ToAnsiPath(path).c_str());
}

inline BOOL AsWord(CTovikDoc& document, const std::string& path)
{
    return BOOL(document.ExportWord(Utf8ToAnsiPath(path).c_str()));
}

inline BOOL AsTaro(CTovikDoc& document, const std::string& path)
{
    return BOOL(document.ExportTaro(Utf8ToAnsiPath(path).c_str()));
}

} // namespace editor_test
