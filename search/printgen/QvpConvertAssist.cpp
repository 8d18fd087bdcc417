#include "search/printgen/QvpConvertAssist.h"

#include "search/PathManager.h"

CString QvpConvertAssistForProduct::GetEditorExePath() const
{
    CString folder = GetEditorFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + GetEditorExeName();
}

CString QvpConvertAssistForProductRuko::GetEditorFolder() const
{
    return CPathManager::GetInstance()->GetEditorFolder();
}

CString QvpConvertAssistForProductRuko::GetInstallFolder() const
{
    return CPathManager::GetInstance()->GetInstallFolder();
}
