// Cabinet files (MS-CAB) over libgcab: writing one MSZIP folder with the
// header fields Windows-made cabinets carry (set id, names in code page
// 932, attributes, DOS times), and reading every folder of a cabinet with
// stored or MSZIP data. Names, times and attributes are handed to the
// caller as stored; the caller decides how they land on the file system.
#pragma once

#include "platform/WinTypes.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vako {

// Attribute bits of a cabinet's file entries.
constexpr WORD kCabAttribReadOnly = 0x01;
constexpr WORD kCabAttribHidden = 0x02;
constexpr WORD kCabAttribSystem = 0x04;
constexpr WORD kCabAttribArchive = 0x20;
constexpr WORD kCabAttribExecute = 0x40;
constexpr WORD kCabAttribNameIsUtf8 = 0x80;

// A moment as the DOS date and time of the local time zone (the form a
// cabinet stores); moments before 1980 give 1 January 1980, 00:00.
void UnixTimeToLocalDosDateTime(std::time_t moment, WORD& dosDate, WORD& dosTime);
// The moment a local DOS date and time stand for; -1 for fields that name
// no valid date and time.
std::time_t LocalDosDateTimeToUnixTime(WORD dosDate, WORD dosTime);

// A file name as a cabinet stores it: the bytes of code page 932 when the
// name can be written in it, else UTF-8 with the name-is-UTF-8 attribute.
struct CabinetName {
    std::string bytes;
    bool isUtf8 = false;
};
CabinetName EncodeCabinetName(std::u16string_view name);
// The name stored bytes stand for: UTF-8 when the attribute says so, else
// code page 932. False when the bytes are not valid text of that encoding.
bool DecodeCabinetName(const std::string& bytes, bool isUtf8, std::u16string& name);

// One file to store: read from sourceUtf8 and stored under name, with the
// given attributes (the name-is-UTF-8 bit is taken from the name) and DOS
// date and time.
struct CabinetFileEntry {
    std::string sourceUtf8;
    CabinetName name;
    WORD attributes = 0;
    WORD dosDate = 0;
    WORD dosTime = 0;
};

// Writes a cabinet to targetUtf8 holding the files in the given order, in
// one folder compressed with MSZIP, with the given set id. Two entries may
// carry the same name. False, with a reason in error, when a file cannot
// be read, the cabinet would pass the format's limits or cannot be written;
// the target may then hold a partial file.
bool WriteCabinet(const std::string& targetUtf8, const std::vector<CabinetFileEntry>& files, WORD setId,
                  std::string& error);

// One file of a cabinet, as stored.
struct CabinetMember {
    std::string storedName;
    WORD attributes = 0;
    WORD dosDate = 0;
    WORD dosTime = 0;
    DWORD size = 0;
};

// Reads a cabinet: the file list of every folder, then the files.
class CCabinetReader {
public:
    CCabinetReader();
    ~CCabinetReader();
    CCabinetReader(const CCabinetReader&) = delete;
    CCabinetReader& operator=(const CCabinetReader&) = delete;

    // Loads the cabinet's headers. False, with a reason in error, for a file
    // that cannot be opened or is no cabinet.
    bool Open(const std::string& pathUtf8, std::string& error);
    // The files in the order they are stored, folder by folder.
    const std::vector<CabinetMember>& Members() const { return m_members; }
    // Writes member i of Members() to folderUtf8 + "/" + fileNames[i]; the
    // names are the caller's and must be bare, safe file names. False, with
    // a reason in error, when any file cannot be decompressed or written
    // (damaged data, or a method libgcab cannot read, such as Quantum);
    // files written before the failure stay.
    bool ExtractAll(const std::string& folderUtf8, const std::vector<std::string>& fileNames, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<CabinetMember> m_members;
};

} // namespace vako
