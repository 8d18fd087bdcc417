#include "patch/PatchUpdater.h"

#include "patch/FolderLocks.h"
#include "patch/ProductVersion.h"
#include "platform/CodePage.h"
#include "platform/ModuleResources.h"
#include "platform/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <cstdio>
#include <exception>
#include <strings.h>

namespace {

constexpr UINT kConfirmText = 101;
constexpr UINT kConfirmCaption = 102;

struct ResultBox {
    UINT text;
    UINT caption;
    UINT icon;
};
// By RunPatch's result: applied, nothing to do, failed.
constexpr ResultBox kResultBoxes[] = {
    {111, 112, MB_ICONINFORMATION},
    {115, 116, MB_ICONINFORMATION},
    {113, 114, MB_ICONEXCLAMATION},
};

std::string VersionText(double version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", version);
    return text;
}

} // namespace

bool IsSilentSwitch(int argc, const char* const* argv)
{
    return argc > 1 && argv[1] && strcasecmp(argv[1], "/s") == 0;
}

void RegisterPatchStrings()
{
    using vako::ui::RegisterStringResource;
    RegisterStringResource(101, "『%s』\n\n修正プログラムを実行しますか？\n\n（この操作は元に戻せません。）");
    RegisterStringResource(102, "確認");
    RegisterStringResource(111, "修正プログラムが適用されました。");
    RegisterStringResource(112, "完了");
    RegisterStringResource(113, "修正プログラムは中断されました。");
    RegisterStringResource(114, "エラー");
    RegisterStringResource(115, "既に最新のバージョンがインストールされています。\n修正プログラムを適用する必要はありません。");
    RegisterStringResource(116, "完了");
}

CPatchUpdater::CPatchUpdater(bool silent, CReplacementSet::RenameCall rename) : m_silent(silent), m_rename(rename)
{
    RegisterPatchStrings();
}

int CPatchUpdater::Run()
{
    if (!ConfirmPatch())
        return kExitCancelled;
    int result = RunPatch();
    ShowPatchResult(result);
    if (result == kPatchApplied)
        return kExitApplied;
    if (result == kPatchNothingToDo)
        return kExitNothingToDo;
    return kExitErrorBase + m_failure->code;
}

BOOL CPatchUpdater::ConfirmPatch()
{
    if (m_silent)
        return TRUE;
    CString text;
    text.Format(vako::ui::LoadResourceString(kConfirmText), kPatchProductName);
    CString caption = vako::ui::LoadResourceString(kConfirmCaption);
    return vako::ui::ShowMessageBox(text, caption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

int CPatchUpdater::RunPatch()
{
    m_failure.reset();
    try {
        return ApplyPatch();
    } catch (const PatchFailure& failure) {
        m_failure = failure;
    } catch (const std::exception& exception) {
        m_failure = PatchFailure{kPatchOtherFailure, exception.what()};
    } catch (...) {
        m_failure = PatchFailure{kPatchOtherFailure, "unexpected failure"};
    }
    Report(*m_failure);
    ShowPatchError(m_failure->code);
    return kPatchFailed;
}

void CPatchUpdater::Report(const PatchFailure& failure)
{
    if (m_silent)
        std::fprintf(stderr, "ostrel: %s\n", AnsiToUtf8(PatchErrorMessage(failure.code).str()).c_str());
    if (!failure.reason.empty())
        std::fprintf(stderr, "ostrel: %s\n", failure.reason.c_str());
}

void CPatchUpdater::ShowPatchResult(int result)
{
    if (m_silent || result < kPatchApplied || result > kPatchFailed)
        return;
    const ResultBox& box = kResultBoxes[result];
    vako::ui::ShowMessageBox(vako::ui::LoadResourceString(box.text), vako::ui::LoadResourceString(box.caption), MB_OK | box.icon);
}

void CPatchUpdater::ShowPatchError(PatchError code)
{
    if (m_silent)
        return;
    vako::ui::ShowMessageBox(PatchErrorMessage(code), "エラー", MB_OK | MB_ICONEXCLAMATION);
}

int CPatchUpdater::ApplyPatch()
{
    CFolderLocks locks;
    std::vector<Pending> pending;
    for (const PatchEntry& entry : PatchTable())
        CheckPatchEntry(entry, pending, locks);
    if (pending.empty())
        return kPatchNothingToDo;
    CReplacementSet replacements(m_rename);
    for (const Pending& item : pending)
        ReplaceFile(item, replacements);
    replacements.CommitAll();
    return kPatchApplied;
}

void CPatchUpdater::CheckPatchEntry(const PatchEntry& entry, std::vector<Pending>& pending, CFolderLocks& locks)
{
    CString folder = ReadProductFolder(entry.valueName);
    CString path = folder;
    if (folder[folder.GetLength() - 1] != '/')
        path += "/";
    path += entry.target.fileName;
    locks.Lock(AnsiToUtf8(folder.str()));
    double version = ReadProductVersion(path);
    if (version < entry.lowerBound)
        throw PatchFailure{kPatchVersionTooOld, AnsiToUtf8(path.str()) + " is version " + VersionText(version)};
    if (version < entry.upperBound)
        pending.push_back(Pending{&entry, path, version});
}

CString CPatchUpdater::ReadProductFolder(const char* valueName)
{
    CString key;
    key.Format("%s\\%s\\%s\\%s", "Software", "Korvane Belstraden", "Ruko", "Path");
    const std::string missing = std::string("no ") + valueName + " in the local machine's settings of " + key.str();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        throw PatchFailure{kPatchNotInstalled, missing};
    DWORD size = 0;
    CString folder;
    if (RegQueryValueExA(opened, valueName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> buffer(size + 1, 0);
        if (RegQueryValueExA(opened, valueName, nullptr, nullptr, buffer.data(), &size) == ERROR_SUCCESS)
            folder = reinterpret_cast<const char*>(buffer.data());
    }
    RegCloseKey(opened);
    if (folder.IsEmpty())
        throw PatchFailure{kPatchNotInstalled, missing};
    return folder;
}

void CPatchUpdater::ReplaceFile(const Pending& pending, CReplacementSet& replacements)
{
    const PatchTarget& target = pending.entry->target;
    const std::string name = PatchResourceName(target.resourceNumber).str();
    const std::string path = AnsiToUtf8(pending.path.str());
    HRSRC resource = FindResourceA(nullptr, name.c_str(), kPatchResourceType);
    if (!resource)
        throw PatchFailure{kPatchResourceMissing, "no carried copy " + name + " for " + path};
    DWORD size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " cannot be read"};
    std::string staged =
        replacements.Stage(path, data, size, LocalMidnight(target.year, target.month, target.day));
    // The carried copy must be a version the patch leads to, newer than the
    // file it replaces.
    double carried = 0;
    try {
        carried = ReadProductVersion(Utf8ToAnsi(staged));
    } catch (const PatchFailure&) {
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " has no version"};
    }
    if (carried < pending.entry->upperBound || carried <= pending.version)
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " is version " + VersionText(carried) +
                                                         ", not newer than " + VersionText(pending.version) +
                                                         " of " + path};
}
