#include "printfile/CabinetPackage.h"

#include "platform/Cabinet.h"
#include "platform/CodePage.h"
#include "platform/PathParts.h"
#include "platform/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The set id every package carries.
constexpr WORD kPackageSetId = 12345;

// The first file of the last unpack: the caller opens it as the print file.
std::string g_firstFile;
std::string g_firstFileUtf8;

bool ReadEntry(const std::string& ansiPath, vako::CabinetFileEntry& entry)
{
    entry.sourceUtf8 = AnsiToUtf8(ansiPath);
    struct stat info {};
    if (::stat(entry.sourceUtf8.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const PathParts parts = SplitPathParts(ansiPath);
    const std::string bareName = parts.name + parts.extension;
    if (bareName.empty())
        return false;
    entry.name = vako::EncodeCabinetName(AnsiToUtf16(bareName));
    // Hidden, system and archive have no form here; read-only is the
    // owner's missing write permission.
    entry.attributes = (info.st_mode & S_IWUSR) ? 0 : vako::kCabAttribReadOnly;
    vako::UnixTimeToLocalDosDateTime(info.st_mtime, entry.dosDate, entry.dosTime);
    return true;
}

// Gives an extracted file its stored time and read-only state.
bool ApplyStoredState(const std::string& pathUtf8, const vako::CabinetMember& member)
{
    const std::time_t moment = vako::LocalDosDateTimeToUnixTime(member.dosDate, member.dosTime);
    if (moment != -1) {
        const timespec times[2] = {{moment, 0}, {moment, 0}};
        if (::utimensat(AT_FDCWD, pathUtf8.c_str(), times, 0) != 0)
            return false;
    }
    if (member.attributes & vako::kCabAttribReadOnly) {
        struct stat info {};
        if (::stat(pathUtf8.c_str(), &info) != 0 || ::chmod(pathUtf8.c_str(), info.st_mode & 07555) != 0)
            return false;
    }
    return true;
}

} // namespace

int PackCabinet(int count, const char* const* entries, const char* cabinetFolder, const char* cabinetName)
{
    if (count <= 0 || !entries || !cabinetFolder || !cabinetName || !*cabinetName)
        return 0;
    std::vector<vako::CabinetFileEntry> files;
    for (int i = 0; i < count; ++i) {
        if (!entries[i])
            return 0;
        const std::string entry = entries[i];
        // One folder holds every file: a request for a new folder changes
        // nothing stored.
        if (entry == "+")
            continue;
        vako::CabinetFileEntry file;
        if (!ReadEntry(entry, file))
            return 0;
        files.push_back(std::move(file));
    }
    const std::string target = AnsiToUtf8(WithTrailingSeparator(cabinetFolder) + cabinetName);
    vako::CStagedFile staged(target);
    std::string error;
    if (!staged.IsValid() || !vako::WriteCabinet(staged.WritePathUtf8(), files, kPackageSetId, error))
        return 0;
    return staged.Commit() ? 1 : 0;
}

int UnpackCabinet(const char* cabinetPath, const char* destinationFolder)
{
    g_firstFile.clear();
    g_firstFileUtf8.clear();
    if (!cabinetPath || !destinationFolder)
        return 0;
    const std::string folder = WithTrailingSeparator(destinationFolder);
    vako::CCabinetReader reader;
    std::string error;
    if (!reader.Open(AnsiToUtf8(cabinetPath), error) || reader.Members().empty())
        return 0;

    std::vector<std::u16string> names;
    std::vector<std::string> stagingNames;
    for (const vako::CabinetMember& member : reader.Members()) {
        std::u16string name;
        if (!vako::DecodeCabinetName(member.storedName, member.attributes & vako::kCabAttribNameIsUtf8, name) ||
            !IsBareFileName(name))
            return 0;
        names.push_back(std::move(name));
        stagingNames.push_back("m" + std::to_string(stagingNames.size()));
    }
    vako::CPrivateTempFolder staging;
    if (!staging.IsValid() || !reader.ExtractAll(staging.PathUtf8(), stagingNames, error))
        return 0;

    const std::string folderUtf8 = AnsiToUtf8(folder);
    std::vector<std::string> placed;
    bool ok = true;
    for (size_t i = 0; ok && i < names.size(); ++i) {
        const std::string target = folderUtf8 + Utf16ToUtf8(names[i]);
        ok = vako::MoveFileReplacing(staging.FileUtf8(stagingNames[i]), target);
        if (ok)
            placed.push_back(target);
        ok = ok && ApplyStoredState(target, reader.Members()[i]);
    }
    if (!ok) {
        for (const std::string& path : placed)
            vako::RemoveTree(path);
        return 0;
    }
    g_firstFileUtf8 = folderUtf8 + Utf16ToUtf8(names.front());
    g_firstFile = folder + Utf16ToAnsiPath(names.front());
    return 1;
}

const std::string& GetUnpackedFirstFile()
{
    return g_firstFile;
}

const std::string& GetUnpackedFirstFileUtf8()
{
    return g_firstFileUtf8;
}
