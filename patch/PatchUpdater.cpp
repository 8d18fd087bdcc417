#include "patch/PatchUpdater.h"

#include "patch/CarriedCopy.h"
#include "patch/FolderLocks.h"
#include "patch/ProductVersion.h"
#include "patch/RunJournal.h"
#include "platform/CodePage.h"
#include "platform/FolderSetting.h"
#include "platform/ModuleResources.h"
#include "platform/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <strings.h>
#include <utility>

#include <sys/stat.h>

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

CPatchUpdater::CPatchUpdater(bool silent, FileCalls calls) : m_silent(silent), m_calls(calls)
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
    std::vector<Located> located;
    for (const PatchEntry& entry : PatchTable()) {
        std::string folder = ReadProductFolder(entry.valueName);
        locks.Lock(folder);
        located.push_back(Locate(entry, folder, locks));
    }
    CheckDistinctFiles(located);
    // Beside the first file: an earlier run's replacement is finished or
    // undone before any version is read.
    const std::string journal = located.front().folder + "/" + kJournalName;
    std::vector<std::string> targets;
    for (const Located& file : located)
        targets.push_back(file.path);
    CReplacementSet::RecoverEarlierRun(journal, targets, m_calls);
    std::vector<Pending> pending;
    for (const Located& file : located)
        CheckPatchEntry(file, pending);
    if (pending.empty())
        return kPatchNothingToDo;
    CReplacementSet replacements(journal, m_calls);
    try {
        for (const Pending& item : pending)
            ReplaceFile(item, replacements);
        replacements.CommitAll();
    } catch (PatchFailure& failure) {
        replacements.Abandon(failure.reason);
        throw;
    }
    return kPatchApplied;
}

CPatchUpdater::Located CPatchUpdater::Locate(const PatchEntry& entry, const std::string& folder, CFolderLocks& locks)
{
    std::string path = folder + (folder.back() == '/' ? "" : "/") + entry.target.fileName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // A link stays a link: the file it leads to is the one replaced,
        // beside itself, keeping its own owner and permissions.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved)
            throw PatchFailure{kPatchNoVersion, SystemReason("cannot follow the link " + path, errno)};
        path = resolved;
        std::free(resolved);
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            throw PatchFailure{kPatchNoVersion, "the link in place of " + std::string(entry.target.fileName) +
                                                    " leads to " + path + ", not a regular file"};
        locks.Lock(FolderOf(path));
    }
    return Located{&entry, folder, path};
}

void CPatchUpdater::CheckDistinctFiles(const std::vector<Located>& located)
{
    std::vector<std::pair<const Located*, struct stat>> files;
    for (const Located& file : located) {
        struct stat info {};
        if (::stat(file.path.c_str(), &info) != 0)
            continue;  // reading its version says what is wrong
        for (const auto& [other, otherInfo] : files) {
            if (otherInfo.st_dev == info.st_dev && otherInfo.st_ino == info.st_ino)
                throw PatchFailure{kPatchNoVersion, std::string(other->entry->target.fileName) + " (" + other->path +
                                                        ") and " + file.entry->target.fileName + " (" + file.path +
                                                        ") are one file: nothing was changed"};
        }
        files.emplace_back(&file, info);
    }
}

void CPatchUpdater::CheckPatchEntry(const Located& file, std::vector<Pending>& pending)
{
    double version = ReadProductVersion(file.path);
    if (version < file.entry->lowerBound)
        throw PatchFailure{kPatchVersionTooOld, file.path + " is version " + VersionText(version)};
    if (version >= file.entry->upperBound)
        return;
    // Its other names would keep the old file, and the second name the
    // replacement gives the old file could not be told from a link to a
    // file elsewhere.
    struct stat info {};
    if (::stat(file.path.c_str(), &info) == 0 && info.st_nlink > 1)
        throw PatchFailure{kPatchNoVersion, file.path + " has " + std::to_string(info.st_nlink) +
                                                " names (hard links): nothing was changed"};
    pending.push_back(Pending{file.entry, file.path, version});
}

std::string CPatchUpdater::ReadProductFolder(const char* valueName)
{
    CString key;
    key.Format("%s\\%s\\%s\\%s", "Software", "Korvane Belstraden", "Ruko", "Path");
    std::string folder = vako::registry::ReadValueUtf8(HKEY_LOCAL_MACHINE, key.str(), valueName);
    if (folder.empty())
        throw PatchFailure{kPatchNotInstalled,
                           std::string("no ") + valueName + " in the local machine's settings of " + key.str()};
    if (!vako::FolderSettingFault(folder).empty())
        throw PatchFailure{kPatchNotInstalled, vako::FolderSettingRefusal(valueName, folder)};
    return folder;
}

void CPatchUpdater::ReplaceFile(const Pending& pending, CReplacementSet& replacements)
{
    const PatchTarget& target = pending.entry->target;
    const std::string name = PatchResourceName(target.resourceNumber).str();
    const std::string& path = pending.path;
    HRSRC resource = FindResourceA(nullptr, name.c_str(), kPatchResourceType);
    if (!resource)
        throw PatchFailure{kPatchResourceMissing, "no carried copy " + name + " for " + path};
    DWORD size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " cannot be read"};
    const std::string bytes = UnpackCarriedCopy(name, data, size);
    std::string staged =
        replacements.Stage(path, bytes.data(), bytes.size(), LocalMidnight(target.year, target.month, target.day));
    // The carried copy must be a version the patch leads to, newer than the
    // file it replaces.
    double carried = 0;
    try {
        carried = ReadProductVersion(staged);
    } catch (const PatchFailure&) {
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " has no version"};
    }
    if (carried < pending.entry->upperBound || carried <= pending.version)
        throw PatchFailure{kPatchResourceUnreadable, "the carried copy " + name + " is version " + VersionText(carried) +
                                                         ", not newer than " + VersionText(pending.version) +
                                                         " of " + path};
}
