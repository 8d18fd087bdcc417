#include "platform/FolderSetting.h"

namespace vako {

std::string FolderSettingFault(std::string_view value)
{
    size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return "empty";
    if (value.front() != '/')
        return "relative";
    return {};
}

std::string FolderSettingRefusal(std::string_view name, std::string_view value)
{
    return "the setting " + std::string(name) + " (\"" + std::string(value) + "\") names no absolute folder: it is " +
           FolderSettingFault(value);
}

} // namespace vako
