#include "search/printgen/QvpConvertAssist.h"

#include "search/PathManager.h"

namespace {

// name in folder; empty unless the folder is absolute.
CString InFolder(CString folder, const CString& name)
{
    if (folder.IsEmpty() || folder[0] != '/')
        return CString();
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + name;
}

} // namespace

CString QvpConvertAssistForProduct::GetEditorExePath() const { return InFolder(GetEditorFolder(), GetEditorExeName()); }

CString QvpConvertAssistForProduct::GetConverterPath() const { return InFolder(GetInstallFolder(), "libQvpCnv.so"); }

CString QvpConvertAssistForProductRuko::GetEditorFolder() const
{
    return CPathManager::GetInstance()->GetEditorFolder();
}

CString QvpConvertAssistForProductRuko::GetInstallFolder() const
{
    return CPathManager::GetInstance()->GetInstallFolder();
}
