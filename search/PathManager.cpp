#include "search/PathManager.h"

#include "platform/CodePage.h"
#include "platform/FileFind.h"
#include "platform/FolderSetting.h"
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"
#include "platform/VersionInfo.h"
#include "platform/ui/MessageBox.h"
#include "search/DiscDialogs.h"
#include "search/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Utf8(const CString& text)
{
    return AnsiToUtf8(text.str());
}

bool FileExists(const CString& path)
{
    struct stat info;
    return !path.IsEmpty() && stat(Utf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

CString WithoutTrailingSlash(CString folder)
{
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The folder a setting names, or empty when it names none that may be used:
// a relative folder is refused (and said on standard error) rather than
// looked up from the current folder.
CString AbsoluteFolder(const char* name, const CString& value)
{
    if (value.IsEmpty())
        return value;
    std::string text = Utf8(value);
    if (vako::FolderSettingFault(text).empty())
        return value;
    std::fprintf(stderr, "ruko: %s\n", vako::FolderSettingRefusal(name, text).c_str());
    return CString();
}

} // namespace

CPathManagerBase::~CPathManagerBase()
{
    DeleteTempFiles();
}

int CPathManagerBase::Init()
{
    InitProgramFolder();
    InitInstallFolder();
    InitVersionInfo();
    InitEditorFolder();
    DetectCdDrive();
    InitTempFolder();
    InitDataPaths();
    return 1;
}

void CPathManagerBase::InitProgramFolder()
{
    m_programFolder = RunningProgramFolder();
    if (m_programFolder.IsEmpty())
        throw PathManagerException(PathManagerException::kInitFailed);
    m_programSubfolder = m_programFolder + GetProgramSubfolderName();
}

void CPathManagerBase::InitInstallFolder()
{
    CString folder = AbsoluteFolder("InstPath", ReadProductPath("Path", "InstPath"));
    if (folder.IsEmpty())
        throw PathManagerException(PathManagerException::kRegistryValueMissing);
    m_installFolder = WithoutTrailingSlash(folder);
}

CString CPathManagerBase::GetLibraryFile() const
{
    CString file;
    file.Format("%s/lib%s.so", static_cast<const char*>(m_installFolder),
        static_cast<const char*>(GetLibraryName()));
    return file;
}

void CPathManagerBase::InitVersionInfo()
{
    CString file = GetLibraryFile();
    m_fileVersion.Empty();
    m_copyright.Empty();
    if (!FileExists(file))
        return;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file, &handle);
    if (size == 0)
        throw PathManagerException(PathManagerException::kRegistryValueMissing);
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(file, handle, size, block.data()))
        throw PathManagerException(PathManagerException::kRegistryValueMissing);
    CString language;
    language.Format("%04X04B0", GetUserDefaultLangID());
    auto query = [&](const char* name) {
        void* value = nullptr;
        UINT length = 0;
        CString path = "\\StringFileInfo\\" + language + "\\" + name;
        return VerQueryValueA(block.data(), path, &value, &length) && value ? CString(static_cast<char*>(value))
                                                                             : CString();
    };
    m_fileVersion = query("FileVersion");
    m_copyright = query("LegalCopyright");
}

void CPathManagerBase::InitEditorFolder()
{
    CString setting = ReadProductPath("Path", "EditPath");
    CString folder = AbsoluteFolder("EditPath", setting);
    if (setting.IsEmpty()) {
        CString key;
        key.Format("%s\\%s\\%s", "Software", static_cast<const char*>(GetMakerKey()),
            static_cast<const char*>(GetEditorSettingsKey()));
        folder = AbsoluteFolder("InstPath", ReadSettingPath(key, "InstPath"));
    }
    if (folder.IsEmpty())
        throw PathManagerException(PathManagerException::kEditorNotInstalled);
    m_editorFolder = WithoutTrailingSlash(folder);
}

std::vector<DiscDrive> CPathManagerBase::ListDrives()
{
    return ListDiscDrives(GetMountTable(), AbsoluteFolder("DiscPath", ReadProductPath("Path", "DiscPath")));
}

int CPathManagerBase::DetectCdDrive()
{
    std::vector<DiscDrive> drives = ListDrives();
    if (drives.empty()) {
        m_cdDrive.Empty();
        return 0;
    }
    m_cdDrive = drives.front().folder + "/";
    return 1;
}

void CPathManagerBase::InitTempFolder()
{
    // A folder of the call's own under the editor's rule for $TMPDIR, by a
    // name nobody can take ahead of it: one of a fixed name would let any
    // user of the machine keep the search from starting. Those of searches
    // killed meanwhile go first.
    vako::RemoveAbandonedPrivateFolders(vako::kSearchFolderMark);
    m_ownTempFolder = std::make_unique<vako::CPrivateTempFolder>(vako::kSearchFolderMark);
    if (!m_ownTempFolder->IsValid())
        throw PathManagerException(PathManagerException::kTempFolderNotFound);
    m_tempFolder = CString(m_ownTempFolder->AnsiFolder());
}

void CPathManagerBase::InitDataPaths()
{
    m_dataFolder = AbsoluteFolder("MdbPath", ReadProductPath("Path", "MdbPath"));
    if (m_dataFolder.IsEmpty())
        throw PathManagerException(PathManagerException::kRegistryValueMissing);
    auto in = [&](const CString& name) { return m_dataFolder + "/" + name; };
    m_keyDb = in(GetKeyDbFileName());
    m_dataDb = in(GetDataDbFileName());
    m_dataSubfolder = in(GetDataSubfolderName());
    m_imageFolder = in(GetImageFolderName());
    if (!KeyDbExists())
        throw PathManagerException(PathManagerException::kDataFileNotFound);
}

CString CPathManagerBase::CreateTempFile(bool registerIt)
{
    std::string pattern = Utf8(m_tempFolder) + "qvpXXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = m_tempFolder.IsEmpty() ? -1 : mkstemps(name.data(), 4);
    if (fd < 0)
        throw PathManagerException(PathManagerException::kTempFileNotCreated);
    close(fd);
    CString path(Utf8ToAnsiPath(name.data()));
    if (registerIt)
        RegisterTempFile(path);
    return path;
}

int CPathManagerBase::KeyDbExists()
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(m_keyDb, &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    return 1;
}

CString CPathManagerBase::MarkerCandidate(const CString& suffix, bool anyDisc)
{
    CString candidate = m_cdDrive + GetMarkerBaseName() + suffix;
    if (!anyDisc)
        return candidate;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(candidate, &data);
    if (search == INVALID_HANDLE_VALUE)
        return candidate;
    CString last;
    do {
        last = data.cFileName;
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return m_cdDrive + last;
}

bool CPathManagerBase::IsPlainRelativeFolder(const CString& line)
{
    std::string text = line.str();
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (!text.empty() && text[0] == '/')
        return false;
    if (text.size() >= 2 && text[1] == ':')
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

int CPathManagerBase::ReadMarker(const CString& marker)
{
    std::FILE* file = vako::OpenRegularFileStream(Utf8(marker));
    char line[260] = {};
    if (file) {
        if (!std::fgets(line, sizeof line, file))
            line[0] = '\0';
        std::fclose(file);
    }
    CString prefix(line);
    while (!prefix.IsEmpty() && (prefix[prefix.GetLength() - 1] == '\n' || prefix[prefix.GetLength() - 1] == '\r'))
        prefix = prefix.Left(prefix.GetLength() - 1);
    if (!IsPlainRelativeFolder(prefix)) {
        ShowMessageText("データディスクの情報ファイルが正しくありません。\n\n" + marker +
                        "\n\nディスクの中のフォルダを指していません。");
        return 0;
    }
    prefix.Replace("\\", "/");
    m_discKeyDb = m_cdDrive + prefix + GetKeyDbFileName();
    m_discDataDb = m_cdDrive + prefix + GetDataDbFileName();
    m_discImageFolder = m_cdDrive + prefix + GetDiscImageFolderName();
    m_discNumber = std::atoi(marker.Right(3));
    return 1;
}

int CPathManagerBase::FindDataDisc(int number, const CString& title)
{
    bool anyDisc = number == -1;
    CString suffix;
    if (anyDisc)
        suffix = "*";
    else
        suffix.Format("%03d", number);
    CString candidate = MarkerCandidate(suffix, anyDisc);
    while (!FileExists(candidate)) {
        CMDlgInsertCD dialog(ListDrives());
        dialog.SetDrive(WithoutTrailingSlash(m_cdDrive));
        dialog.SetTitle(title);
        if (dialog.DoModal() != IDOK)
            return 0;
        CString drive = dialog.GetDrive();
        if (drive.IsEmpty())
            return 0;
        SetCdDrive(WithoutTrailingSlash(drive) + "/");
        candidate = MarkerCandidate(suffix, anyDisc);
    }
    return ReadMarker(candidate);
}

void CPathManagerBase::DeleteTempFiles()
{
    while (!m_tempFiles.empty()) {
        unlink(Utf8(m_tempFiles.front()).c_str());
        m_tempFiles.pop_front();
    }
}

int CPathManagerBase::ProductKeyExists(HKEY hive, const CString& subKey)
{
    HKEY key = nullptr;
    CString path = "Software\\" + GetMakerKey() + "\\" + subKey;
    if (RegOpenKeyExA(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    return 1;
}

int CPathManagerBase::FindInstalledBook(const CString& book)
{
    m_bookKeyDb.Empty();
    m_bookDataDb.Empty();
    m_bookImageFolder.Empty();
    CString folder = ReadRegistryPath(HKEY_LOCAL_MACHINE, "Software\\" + GetMakerKey() + "\\InstBk", book);
    if (folder.IsEmpty())
        return 0;
    m_bookKeyDb = folder + "/" + GetKeyDbFileName();
    m_bookDataDb = folder + "/" + GetDataDbFileName();
    m_bookImageFolder = folder + "/" + GetBookImageFolderName();
    return 1;
}

CString CPathManagerBase::ReadSetting(const CString& key, const CString& value)
{
    CString text = ReadRegistry(HKEY_LOCAL_MACHINE, key, value);
    if (text.IsEmpty())
        text = ReadRegistry(HKEY_CURRENT_USER, key, value);
    return text;
}

CString CPathManagerBase::ReadRegistry(HKEY hive, const CString& key, const CString& value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return CString();
    DWORD type = 0, size = 0;
    CString text;
    if (RegQueryValueExA(opened, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> buffer(size + 1, 0);
        if (RegQueryValueExA(opened, value, nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS)
            text = reinterpret_cast<const char*>(buffer.data());
    }
    RegCloseKey(opened);
    return text;
}

CString CPathManagerBase::ReadRegistryPath(HKEY hive, const CString& key, const CString& value)
{
    // Read as the settings file has it (UTF-8): a folder's name keeps every
    // character, which the code page's text would lose.
    return CString(Utf8ToAnsiPath(vako::registry::ReadValueUtf8(hive, key.str(), value.str())));
}

CString CPathManagerBase::ReadSettingPath(const CString& key, const CString& value)
{
    CString text = ReadRegistryPath(HKEY_LOCAL_MACHINE, key, value);
    if (text.IsEmpty())
        text = ReadRegistryPath(HKEY_CURRENT_USER, key, value);
    return text;
}

CString CPathManagerBase::ProductKey(const CString& section) const
{
    CString key;
    key.Format("%s\\%s\\%s\\%s", "Software", static_cast<const char*>(GetMakerKey()),
        static_cast<const char*>(GetRegistryProductKey()), static_cast<const char*>(section));
    return key;
}

CString CPathManagerBase::ReadProductSetting(const CString& section, const CString& value)
{
    return ReadSetting(ProductKey(section), value);
}

CString CPathManagerBase::ReadProductPath(const CString& section, const CString& value)
{
    return ReadSettingPath(ProductKey(section), value);
}

void CPathManagerBase::ShowMessage(const char* text)
{
    ShowMessageText(text);
}

void CPathManagerBase::ShowMessageText(const CString& text)
{
    AfxMessageBox(text, MB_OK);
}

void CPathManagerBase::ShowRegistryError(const CString& section, const CString& entry)
{
    CString text;
    text.Format("Registry Error.\n\nSection \"%s\" Entry \"%s\" is not exist.", static_cast<const char*>(section),
        static_cast<const char*>(entry));
    ShowMessageText(text);
}

// ---- version

void VersionManager::Load()
{
    CString file = CPathManager::GetInstance()->GetLibraryFile();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file, &handle);
    if (size == 0)
        return;
    m_block.assign(size + 1, 0);
    if (!GetFileVersionInfoA(file, handle, size, m_block.data())) {
        m_block.clear();
        return;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(m_block.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        WORD words[2];
        std::memcpy(words, value, sizeof words);
        m_translation.Format("%04x%04x", words[0], words[1]);
    }
}

CString VersionManager::GetString(const CString& name)
{
    if (m_block.empty())
        return CString();
    CString path;
    path.Format("\\StringFileInfo\\%s\\%s", static_cast<const char*>(m_translation),
        static_cast<const char*>(name));
    void* value = nullptr;
    UINT length = 0;
    return VerQueryValueA(m_block.data(), path, &value, &length) && value ? CString(static_cast<char*>(value))
                                                                         : CString();
}

CString VersionManager::FormatVersion(const CString& fileVersion)
{
    int parts[4] = {0, 0, 0, 0};
    std::sscanf(fileVersion, "%d, %d, %d, %d", &parts[0], &parts[1], &parts[2], &parts[3]);
    CString text;
    text.Format("%d.%02d%02d%02d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

CString VersionManager::GetVersionText()
{
    return FormatVersion(CPathManager::GetInstance()->GetFileVersion());
}
