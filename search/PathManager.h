// The path manager: where the program, the installation, the editor, the
// installed question databases and pictures, the data disc and the
// temporary folder are, and the library's file version. It reads the
// product's settings (local machine first, then the current user), finds
// the data disc by its marker file, and makes and later deletes the
// library's temporary files. Start-up failures are PathManagerException.
// Paths use "/"; folders named "with a trailing separator" end in "/".
#pragma once

#include "platform/AnsiString.h"
#include "platform/Registry.h"
#include "platform/TempFiles.h"
#include "search/DiscDrives.h"
#include "search/PathManagerException.h"
#include "search/ServiceSingleton.h"

#include <list>
#include <memory>

class CPathManagerBase {
public:
    CPathManagerBase() = default;
    virtual ~CPathManagerBase();
    CPathManagerBase(const CPathManagerBase&) = delete;
    CPathManagerBase& operator=(const CPathManagerBase&) = delete;

    virtual int Init();
    virtual void SetCdDrive(const CString& drive) { m_cdDrive = drive; }
    virtual CString GetProgramFolder() const { return m_programFolder; }
    virtual CString GetInstallFolder() const { return m_installFolder; }
    virtual CString GetFileVersion() const { return m_fileVersion; }
    virtual CString GetCopyright() const { return m_copyright; }
    virtual CString GetEditorFolder() const { return m_editorFolder; }
    virtual CString GetCdDrive() const { return m_cdDrive; }
    virtual CString GetTempFolder() const { return m_tempFolder; }
    virtual CString GetDataFolder() const { return m_dataFolder; }
    virtual CString GetKeyDbPath() const { return m_keyDb; }
    virtual CString GetDiscKeyDbPath() const { return m_discKeyDb; }
    virtual CString GetBookKeyDbPath() const { return m_bookKeyDb; }
    virtual CString GetDataDbPath() const { return m_dataDb; }
    virtual CString GetDiscDataDbPath() const { return m_discDataDb; }
    virtual CString GetBookDataDbPath() const { return m_bookDataDb; }
    virtual CString GetDataSubfolder() const { return m_dataSubfolder; }
    virtual CString GetProgramSubfolder() const { return m_programSubfolder; }
    virtual CString GetImageFolder() const { return m_imageFolder; }
    virtual CString GetDiscImageFolder() const { return m_discImageFolder; }
    virtual CString GetBookImageFolder() const { return m_bookImageFolder; }
    virtual int GetDiscNumber() const { return m_discNumber; }
    // A new empty file "qvp*.tmp" in the temporary folder, made exclusively;
    // registered for deletion when asked.
    virtual CString CreateTempFile(bool registerIt);
    virtual int KeyDbExists();
    // Looks for the marker of disc `number` (-1: any disc) on the disc
    // folder, asking the user to insert the disc until it is found or the
    // user gives up (0). A marker whose first line is not a plain relative
    // folder is refused with a message (0).
    virtual int FindDataDisc(int number, const CString& title);
    virtual void RegisterTempFile(const CString& path) { m_tempFiles.push_back(path); }
    virtual void DeleteTempFiles();
    virtual int ProductKeyExists(HKEY hive, const CString& subKey);
    virtual int FindInstalledBook(const CString& book);
    virtual void SetCdDriveText(const char* text) { m_cdDrive = text; }
    virtual CString ReadSetting(const CString& key, const CString& value);
    virtual CString ReadRegistry(HKEY hive, const CString& key, const CString& value);
    virtual CString ReadProductSetting(const CString& section, const CString& value);
    // A setting that names a file or folder: every character of it kept
    // (see Utf8ToAnsiPath).
    virtual CString ReadSettingPath(const CString& key, const CString& value);
    virtual CString ReadRegistryPath(HKEY hive, const CString& key, const CString& value);
    virtual CString ReadProductPath(const CString& section, const CString& value);

    // Whether a marker's first line may be used: a relative folder without
    // "..", a drive or a leading separator.
    static bool IsPlainRelativeFolder(const CString& line);

protected:
    virtual void InitProgramFolder();
    virtual void InitInstallFolder();
    virtual void InitVersionInfo();
    virtual void InitEditorFolder();
    virtual int DetectCdDrive();
    virtual void InitTempFolder();
    virtual void InitDataPaths();

    // Names the product supplies.
    virtual CString GetKeyDbFileName() const = 0;
    virtual CString GetDataDbFileName() const = 0;
    virtual CString GetDataSubfolderName() const = 0;
    virtual CString GetMarkerBaseName() const = 0;
    virtual CString GetProgramSubfolderName() const = 0;
    virtual CString GetProductKey() const = 0;
    virtual CString GetLibraryName() const { return GetProductKey(); }
    virtual CString GetRegistryProductKey() const { return GetProductKey(); }
    virtual CString GetEditorSettingsKey() const = 0;
    virtual CString GetImageFolderName() const = 0;
    virtual CString GetDiscImageFolderName() const { return GetImageFolderName(); }
    virtual CString GetBookImageFolderName() const { return GetImageFolderName(); }
    virtual CString GetMakerKey() const = 0;
    // Where the mounted file systems are listed.
    virtual CString GetMountTable() const { return "/proc/self/mounts"; }

public:
    virtual void ShowMessage(const char* text);
    virtual void ShowMessageText(const CString& text);
    virtual void ShowRegistryError(const CString& section, const CString& entry);
    // The library file whose version record is read: "lib<name>.so" in the
    // install folder.
    CString GetLibraryFile() const;
    // The folders a data disc can be in.
    std::vector<DiscDrive> ListDrives();

private:
    CString ProductKey(const CString& section) const;
    CString MarkerCandidate(const CString& suffix, bool anyDisc);
    int ReadMarker(const CString& marker);

    CString m_editorFolder;
    CString m_programFolder;
    CString m_installFolder;
    CString m_fileVersion;
    CString m_copyright;
    CString m_cdDrive;
    CString m_tempFolder;
    CString m_dataFolder;
    CString m_keyDb, m_discKeyDb, m_bookKeyDb;
    CString m_dataDb, m_discDataDb, m_bookDataDb;
    CString m_dataSubfolder;
    CString m_imageFolder, m_discImageFolder, m_bookImageFolder;
    CString m_programSubfolder;
    int m_discNumber = 0;
    std::list<CString> m_tempFiles;
    // The call's own temporary folder, which goes with the manager.
    std::unique_ptr<vako::CPrivateTempFolder> m_ownTempFolder;
};

class CPathManager : public CPathManagerBase, public CServiceSingleton<CPathManager> {
protected:
    CString GetKeyDbFileName() const override { return "RukoKEY.mdb"; }
    CString GetDataDbFileName() const override { return "RukoDAT.mdb"; }
    CString GetDataSubfolderName() const override { return CString(); }
    CString GetMarkerBaseName() const override { return "CDINFQ71."; }
    CString GetProgramSubfolderName() const override { return CString(); }
    CString GetProductKey() const override { return "Ruko"; }
    CString GetEditorSettingsKey() const override { return "Vako\\Settings"; }
    CString GetImageFolderName() const override { return "IMAGE/"; }
    CString GetMakerKey() const override { return "Korvane Belstraden"; }
};

// The library's version for the re-search information: the file version
// "a, b, c, d" written "%d.%02d%02d%02d"; parts that do not scan count 0.
class VersionManager {
public:
    VersionManager() { Load(); }
    virtual ~VersionManager() = default;
    virtual CString GetVersionText();
    virtual void Load();
    virtual CString GetString(const CString& name);

    static CString FormatVersion(const CString& fileVersion);

private:
    std::vector<char> m_block;
    CString m_translation;
};
