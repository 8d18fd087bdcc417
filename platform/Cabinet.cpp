#include "platform/Cabinet.h"

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/SharedLibrary.h"
#include "platform/TempFiles.h"

#include <libgcab.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace vako {

namespace {

// --- Header layout of a cabinet (little-endian).
constexpr size_t kHeaderSize = 36;         // CFHEADER up to its optional fields
constexpr size_t kFolderEntrySize = 8;     // CFFOLDER without a reserved area
constexpr size_t kFileEntryFixedSize = 16; // CFFILE before its name
constexpr size_t kOffsetCabinetSize = 8;
constexpr size_t kOffsetFilesStart = 16;
constexpr size_t kOffsetFolderCount = 26;
constexpr size_t kOffsetFileCount = 28;
constexpr size_t kOffsetFlags = 30;
constexpr size_t kOffsetSetId = 32;
constexpr size_t kFileOffsetDate = 10;
constexpr size_t kFileOffsetTime = 12;
constexpr size_t kFileOffsetAttributes = 14;
constexpr WORD kFlagPrevious = 0x0001;
constexpr WORD kFlagNext = 0x0002;
constexpr WORD kFlagReserve = 0x0004;
// A file table larger than this is taken for damage.
constexpr size_t kMaxFileTable = 1u << 24;

WORD ReadWord(const std::string& bytes, size_t at)
{
    return static_cast<WORD>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

DWORD ReadDword(const std::string& bytes, size_t at)
{
    return static_cast<DWORD>(ReadWord(bytes, at)) | (static_cast<DWORD>(ReadWord(bytes, at + 2)) << 16);
}

void PutWord(std::string& bytes, size_t at, WORD value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutDword(std::string& bytes, size_t at, DWORD value)
{
    PutWord(bytes, at, static_cast<WORD>(value & 0xFFFF));
    PutWord(bytes, at + 2, static_cast<WORD>(value >> 16));
}

// One entry of the file table: its fixed fields and its stored name.
struct FileRecord {
    std::string fixed;
    std::string name;
};

// Everything of a cabinet before its data blocks. head holds the bytes
// before the file table (the header with its optional fields and the folder
// entries) as they are; the data blocks follow the file table at dataStart.
struct CabinetLayout {
    std::string head;
    std::vector<size_t> folderEntries; // where each folder entry starts in head
    std::vector<FileRecord> files;
    size_t dataStart = 0;
};

bool ReadExactly(FILE* in, std::string& bytes, size_t count)
{
    bytes.assign(count, '\0');
    return count == 0 || std::fread(bytes.data(), 1, count, in) == count;
}

// Reads the layout of an opened cabinet, leaving the file at dataStart.
bool ReadLayout(FILE* in, CabinetLayout& layout)
{
    std::string& head = layout.head;
    if (!ReadExactly(in, head, kHeaderSize) || head.compare(0, 4, "MSCF") != 0)
        return false;
    const WORD flags = ReadWord(head, kOffsetFlags);
    const size_t folderCount = ReadWord(head, kOffsetFolderCount);
    const size_t fileCount = ReadWord(head, kOffsetFileCount);
    const size_t filesStart = ReadDword(head, kOffsetFilesStart);
    if (folderCount == 0 || filesStart < kHeaderSize || filesStart > kMaxFileTable)
        return false;
    std::string rest;
    if (!ReadExactly(in, rest, filesStart - kHeaderSize))
        return false;
    head += rest;
    size_t at = kHeaderSize;
    size_t folderReserve = 0;
    if (flags & kFlagReserve) {
        if (at + 4 > head.size())
            return false;
        folderReserve = static_cast<unsigned char>(head[at + 2]);
        at += 4 + ReadWord(head, at);
    }
    // The previous and the next cabinet of a set: two strings each.
    const int strings = ((flags & kFlagPrevious) ? 2 : 0) + ((flags & kFlagNext) ? 2 : 0);
    for (int i = 0; i < strings && at < head.size(); ++i) {
        const size_t end = head.find('\0', at);
        at = end == std::string::npos ? head.size() + 1 : end + 1;
    }
    layout.dataStart = SIZE_MAX;
    for (size_t i = 0; i < folderCount; ++i, at += kFolderEntrySize + folderReserve) {
        if (at + kFolderEntrySize > head.size())
            return false;
        layout.folderEntries.push_back(at);
        layout.dataStart = std::min<size_t>(layout.dataStart, ReadDword(head, at));
    }
    if (layout.dataStart <= filesStart || layout.dataStart - filesStart > kMaxFileTable)
        return false;
    std::string table;
    if (!ReadExactly(in, table, layout.dataStart - filesStart))
        return false;
    at = 0;
    for (size_t i = 0; i < fileCount; ++i) {
        const size_t nameEnd = table.find('\0', at + kFileEntryFixedSize);
        if (at + kFileEntryFixedSize > table.size() || nameEnd == std::string::npos)
            return false;
        layout.files.push_back({table.substr(at, kFileEntryFixedSize),
                                table.substr(at + kFileEntryFixedSize, nameEnd - at - kFileEntryFixedSize)});
        at = nameEnd + 1;
    }
    return true;
}

// Writes the cabinet of layout with a new file table and the data blocks
// that follow in (positioned at the layout's dataStart): the total size and
// the folders' data offsets move by the change in the table's size.
bool WriteWithFileTable(FILE* in, const CabinetLayout& layout, const std::vector<FileRecord>& files,
                        const std::string& targetUtf8, std::optional<WORD> setId)
{
    std::string table;
    for (const FileRecord& file : files)
        table += file.fixed + file.name + '\0';
    const long long delta = static_cast<long long>(layout.head.size() + table.size()) -
                            static_cast<long long>(layout.dataStart);
    std::string head = layout.head;
    const long long size = static_cast<long long>(ReadDword(head, kOffsetCabinetSize)) + delta;
    if (size > 0xFFFFFFFFLL)
        return false;
    PutDword(head, kOffsetCabinetSize, static_cast<DWORD>(size));
    if (setId)
        PutWord(head, kOffsetSetId, *setId);
    for (size_t entry : layout.folderEntries)
        PutDword(head, entry, static_cast<DWORD>(ReadDword(head, entry) + delta));

    FILE* out = std::fopen(targetUtf8.c_str(), "wb");
    bool ok = out && std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
              std::fwrite(table.data(), 1, table.size(), out) == table.size();
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(buffer.data(), 1, got, out) == got;
    }
    if (out && std::fclose(out) != 0)
        ok = false;
    return ok;
}

// A copy of the cabinet at sourceUtf8 in targetUtf8 with the file table
// changed by edit (called with each record and its index); also gives the
// layout as read. The set id is set when one is given.
template <typename Edit>
bool CopyWithFileTable(const std::string& sourceUtf8, const std::string& targetUtf8, CabinetLayout& layout,
                       std::optional<WORD> setId, Edit edit)
{
    // Only a regular file: a FIFO in the package's place would hold the
    // open for ever.
    FILE* in = vako::OpenRegularFileStream(sourceUtf8);
    if (!in)
        return false;
    bool ok = ReadLayout(in, layout);
    std::vector<FileRecord> files = layout.files;
    for (size_t i = 0; ok && i < files.size(); ++i)
        ok = edit(files[i], i);
    ok = ok && WriteWithFileTable(in, layout, files, targetUtf8, setId);
    std::fclose(in);
    return ok;
}

// The checksum of a data block as the format computes it: the data, then
// the block's two sizes, folded into 32-bit little-endian words.
DWORD BlockChecksum(const std::string& bytes, DWORD seed)
{
    DWORD sum = seed;
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4)
        sum ^= ReadDword(bytes, i);
    DWORD tail = 0;
    for (; i < bytes.size(); ++i)
        tail = (tail << 8) | static_cast<unsigned char>(bytes[i]);
    return sum ^ tail;
}

// A checksum of 0 means none was computed; libgcab takes it for damage.
// Fills in the checksum of every such data block of a cabinet file.
bool FillMissingChecksums(const std::string& pathUtf8)
{
    FILE* file = std::fopen(pathUtf8.c_str(), "r+b");
    if (!file)
        return false;
    CabinetLayout layout;
    bool ok = ReadLayout(file, layout);
    const size_t blockReserve = (ok && (ReadWord(layout.head, kOffsetFlags) & kFlagReserve))
                                    ? static_cast<unsigned char>(layout.head[kHeaderSize + 3])
                                    : 0;
    for (size_t f = 0; ok && f < layout.folderEntries.size(); ++f) {
        long at = static_cast<long>(ReadDword(layout.head, layout.folderEntries[f]));
        const size_t blocks = ReadWord(layout.head, layout.folderEntries[f] + 4);
        for (size_t b = 0; ok && b < blocks; ++b) {
            std::string header, data;
            ok = std::fseek(file, at, SEEK_SET) == 0 && ReadExactly(file, header, 8);
            if (!ok)
                break;
            const size_t dataSize = ReadWord(header, 4);
            if (ReadDword(header, 0) == 0) {
                ok = std::fseek(file, at + 8 + static_cast<long>(blockReserve), SEEK_SET) == 0 &&
                     ReadExactly(file, data, dataSize);
                std::string sum(4, '\0');
                PutDword(sum, 0, BlockChecksum(header.substr(4, 4), BlockChecksum(data, 0)));
                ok = ok && std::fseek(file, at, SEEK_SET) == 0 && std::fwrite(sum.data(), 1, 4, file) == 4;
            }
            at += static_cast<long>(8 + blockReserve + dataSize);
        }
    }
    return std::fclose(file) == 0 && ok;
}

// Files are handed to libgcab under their index as name: it refuses two
// files of one name, and joins names to paths itself.
std::string IndexName(size_t index)
{
    return std::to_string(index);
}

bool ParseIndexName(const std::string& name, size_t count, size_t& index)
{
    index = std::strtoul(name.c_str(), nullptr, 10);
    return index < count && IndexName(index) == name;
}

// libgcab, with GIO and GObject under it, is loaded when a cabinet is first
// written or read: the editor only needs it for the updater's and the
// companions' files, and would otherwise map a dozen libraries at start.
struct GcabCalls {
    decltype(&gcab_cabinet_new) cabinetNew = nullptr;
    decltype(&gcab_folder_new) folderNew = nullptr;
    decltype(&gcab_cabinet_add_folder) cabinetAddFolder = nullptr;
    decltype(&gcab_file_new_with_file) fileNewWithFile = nullptr;
    decltype(&gcab_folder_add_file) folderAddFile = nullptr;
    decltype(&gcab_cabinet_write_simple) cabinetWriteSimple = nullptr;
    decltype(&gcab_cabinet_load) cabinetLoad = nullptr;
    decltype(&gcab_cabinet_get_folders) cabinetGetFolders = nullptr;
    decltype(&gcab_folder_get_files) folderGetFiles = nullptr;
    decltype(&gcab_file_get_name) fileGetName = nullptr;
    decltype(&gcab_file_set_extract_name) fileSetExtractName = nullptr;
    decltype(&gcab_cabinet_extract_simple) cabinetExtractSimple = nullptr;
    decltype(&g_file_new_for_path) fileNewForPath = nullptr;
    decltype(&g_file_replace) fileReplace = nullptr;
    decltype(&g_file_read) fileRead = nullptr;
    decltype(&g_output_stream_close) outputStreamClose = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    std::string error; // empty when every call is there
};

GcabCalls LoadGcab()
{
    GcabCalls calls;
    CSharedLibrary library;
    const bool bound = library.LoadSystem("libgcab-1.0.so.0") && library.Bind(calls.cabinetNew, "gcab_cabinet_new") &&
                       library.Bind(calls.folderNew, "gcab_folder_new") &&
                       library.Bind(calls.cabinetAddFolder, "gcab_cabinet_add_folder") &&
                       library.Bind(calls.fileNewWithFile, "gcab_file_new_with_file") &&
                       library.Bind(calls.folderAddFile, "gcab_folder_add_file") &&
                       library.Bind(calls.cabinetWriteSimple, "gcab_cabinet_write_simple") &&
                       library.Bind(calls.cabinetLoad, "gcab_cabinet_load") &&
                       library.Bind(calls.cabinetGetFolders, "gcab_cabinet_get_folders") &&
                       library.Bind(calls.folderGetFiles, "gcab_folder_get_files") &&
                       library.Bind(calls.fileGetName, "gcab_file_get_name") &&
                       library.Bind(calls.fileSetExtractName, "gcab_file_set_extract_name") &&
                       library.Bind(calls.cabinetExtractSimple, "gcab_cabinet_extract_simple") &&
                       library.Bind(calls.fileNewForPath, "g_file_new_for_path") &&
                       library.Bind(calls.fileReplace, "g_file_replace") &&
                       library.Bind(calls.fileRead, "g_file_read") &&
                       library.Bind(calls.outputStreamClose, "g_output_stream_close") &&
                       library.Bind(calls.objectUnref, "g_object_unref");
    if (!bound)
        calls.error = "the cabinet library cannot be used: " + library.Error();
    return calls;
}

const GcabCalls& Gcab()
{
    static const GcabCalls calls = LoadGcab();
    return calls;
}

struct GErrorText {
    GError* error = nullptr;
    ~GErrorText() { g_clear_error(&error); }
    std::string Text(const char* what) const { return error ? std::string(what) + ": " + error->message : what; }
};

template <typename T> struct GObjectRef {
    T* object = nullptr;
    GObjectRef() = default;
    explicit GObjectRef(T* taken) : object(taken) {}
    ~GObjectRef() { if (object) Gcab().objectUnref(object); }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

} // namespace

void UnixTimeToLocalDosDateTime(std::time_t moment, WORD& dosDate, WORD& dosTime)
{
    std::tm local {};
    if (!localtime_r(&moment, &local) || local.tm_year < 80) {
        dosDate = static_cast<WORD>((0 << 9) | (1 << 5) | 1);
        dosTime = 0;
        return;
    }
    const int year = std::min(local.tm_year - 80, 127);
    dosDate = static_cast<WORD>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    dosTime = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

std::time_t LocalDosDateTimeToUnixTime(WORD dosDate, WORD dosTime)
{
    std::tm local {};
    local.tm_year = 80 + (dosDate >> 9);
    local.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
    local.tm_mday = dosDate & 0x1F;
    local.tm_hour = dosTime >> 11;
    local.tm_min = (dosTime >> 5) & 0x3F;
    local.tm_sec = (dosTime & 0x1F) * 2;
    local.tm_isdst = -1;
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 || local.tm_min > 59 ||
        local.tm_sec > 59)
        return -1;
    return std::mktime(&local);
}

CabinetName EncodeCabinetName(std::u16string_view name)
{
    // Code page 932 only when the name comes back from it unchanged (〜
    // would come back as ～ and no longer name its side files).
    const std::string ansi = Utf16ToAnsi(name);
    if (AnsiToUtf16(ansi) == name)
        return {ansi, false};
    return {Utf16ToUtf8(name), true};
}

bool DecodeCabinetName(const std::string& bytes, bool isUtf8, std::u16string& name)
{
    if (isUtf8) {
        if (!g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
            return false;
        name = Utf8ToUtf16(bytes);
        return true;
    }
    if (bytes.empty()) {
        name.clear();
        return true;
    }
    const int length = MultiByteToWideChar(CP_932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0)
        return false;
    name.assign(static_cast<size_t>(length), u'\0');
    // Bytes that are no character become U+FFFD: only a name that comes
    // back to the same bytes is valid.
    return MultiByteToWideChar(CP_932, 0, bytes.data(), static_cast<int>(bytes.size()),
                               reinterpret_cast<LPWSTR>(name.data()), length) == length &&
           Utf16ToAnsi(name) == bytes;
}

bool WriteCabinet(const std::string& targetUtf8, const std::vector<CabinetFileEntry>& files, WORD setId,
                  std::string& error)
{
    if (files.empty() || files.size() > 0xFFFF) {
        error = files.empty() ? "no file to store" : "too many files";
        return false;
    }
    const GcabCalls& gcab = Gcab();
    if (!gcab.error.empty()) {
        error = gcab.error;
        return false;
    }
    CPrivateTempFolder work;
    if (!work.IsValid()) {
        error = "cannot make a temporary folder";
        return false;
    }
    GObjectRef<GCabCabinet> cabinet(gcab.cabinetNew());
    GCabFolder* folder = gcab.folderNew(GCAB_COMPRESSION_MSZIP);
    GErrorText failure;
    if (!gcab.cabinetAddFolder(cabinet.object, folder, &failure.error)) {
        gcab.objectUnref(folder);
        error = failure.Text("cannot make the folder");
        return false;
    }
    gcab.objectUnref(folder); // the cabinet holds it
    for (size_t i = 0; i < files.size(); ++i) {
        GObjectRef<GFile> source(gcab.fileNewForPath(files[i].sourceUtf8.c_str()));
        GObjectRef<GCabFile> file(gcab.fileNewWithFile(IndexName(i).c_str(), source.object));
        if (!gcab.folderAddFile(folder, file.object, FALSE, nullptr, &failure.error)) {
            error = failure.Text(("cannot add " + files[i].sourceUtf8).c_str());
            return false;
        }
    }
    const std::string compressed = work.FileUtf8("cabinet");
    GObjectRef<GFile> output(gcab.fileNewForPath(compressed.c_str()));
    GObjectRef<GFileOutputStream> stream(
        gcab.fileReplace(output.object, nullptr, FALSE, G_FILE_CREATE_PRIVATE, nullptr, &failure.error));
    if (!stream.object) {
        error = failure.Text("cannot write the cabinet");
        return false;
    }
    auto* outputStream = reinterpret_cast<GOutputStream*>(stream.object);
    const bool written =
        gcab.cabinetWriteSimple(cabinet.object, outputStream, nullptr, nullptr, nullptr, &failure.error);
    const bool closed = gcab.outputStreamClose(outputStream, nullptr, written ? &failure.error : nullptr);
    if (!written || !closed) {
        error = failure.Text("cannot write the cabinet");
        return false;
    }
    // libgcab stores set id 0, flags every name with a byte of 0x80 or
    // more as UTF-8, sets archive on every file and takes the times in its
    // own zone: the file table is written again with the entries' own
    // names, attributes and times, and the set id is set.
    CabinetLayout layout;
    const bool copied = CopyWithFileTable(compressed, targetUtf8, layout, setId, [&](FileRecord& record, size_t) {
        size_t index = 0;
        if (!ParseIndexName(record.name, files.size(), index))
            return false;
        const CabinetFileEntry& entry = files[index];
        PutWord(record.fixed, kFileOffsetDate, entry.dosDate);
        PutWord(record.fixed, kFileOffsetTime, entry.dosTime);
        PutWord(record.fixed, kFileOffsetAttributes,
                static_cast<WORD>((entry.attributes & ~kCabAttribNameIsUtf8) |
                                  (entry.name.isUtf8 ? kCabAttribNameIsUtf8 : 0)));
        record.name = entry.name.bytes;
        return true;
    });
    if (!copied)
        error = "cannot write the cabinet's file table";
    return copied;
}

struct CCabinetReader::Impl {
    CPrivateTempFolder work;      // holds the copy libgcab reads
    GObjectRef<GCabCabinet> cabinet;
    GObjectRef<GInputStream> stream;
    std::vector<GCabFile*> files; // owned by the cabinet, in Members() order
};

CCabinetReader::CCabinetReader() : m_impl(std::make_unique<Impl>()) {}

CCabinetReader::~CCabinetReader() = default;

// The names, attributes and times are taken from the file table as stored
// (libgcab keeps neither the raw name flag nor the stored time), and
// libgcab reads a copy whose files carry their index as name, so that two
// files of one name and names it would turn into paths are no matter.
bool CCabinetReader::Open(const std::string& pathUtf8, std::string& error)
{
    m_impl = std::make_unique<Impl>();
    m_members.clear();
    const GcabCalls& gcab = Gcab();
    if (!gcab.error.empty()) {
        error = gcab.error;
        return false;
    }
    if (!m_impl->work.IsValid()) {
        error = "cannot make a temporary folder";
        return false;
    }
    const std::string copy = m_impl->work.FileUtf8("cabinet");
    CabinetLayout layout;
    const bool copied = CopyWithFileTable(pathUtf8, copy, layout, std::nullopt, [](FileRecord& record, size_t i) {
        record.name = IndexName(i);
        PutWord(record.fixed, kFileOffsetAttributes,
                static_cast<WORD>(ReadWord(record.fixed, kFileOffsetAttributes) & ~kCabAttribNameIsUtf8));
        return true;
    });
    if (!copied || !FillMissingChecksums(copy)) {
        error = "not a cabinet";
        return false;
    }
    GObjectRef<GFile> file(gcab.fileNewForPath(copy.c_str()));
    GErrorText failure;
    m_impl->stream.object = reinterpret_cast<GInputStream*>(gcab.fileRead(file.object, nullptr, &failure.error));
    if (!m_impl->stream.object) {
        error = failure.Text("cannot open the cabinet");
        return false;
    }
    m_impl->cabinet.object = gcab.cabinetNew();
    if (!gcab.cabinetLoad(m_impl->cabinet.object, m_impl->stream.object, nullptr, &failure.error)) {
        error = failure.Text("not a cabinet");
        return false;
    }
    std::vector<GCabFile*> byIndex(layout.files.size(), nullptr);
    GPtrArray* folders = gcab.cabinetGetFolders(m_impl->cabinet.object);
    for (guint f = 0; folders && f < folders->len; ++f) {
        GSList* list = gcab.folderGetFiles(static_cast<GCabFolder*>(g_ptr_array_index(folders, f)));
        for (GSList* item = list; item; item = item->next) {
            size_t index = 0;
            if (ParseIndexName(gcab.fileGetName(static_cast<GCabFile*>(item->data)), byIndex.size(), index))
                byIndex[index] = static_cast<GCabFile*>(item->data);
        }
        g_slist_free(list);
    }
    for (size_t i = 0; i < layout.files.size(); ++i) {
        if (!byIndex[i]) {
            error = "a file of the cabinet cannot be read";
            m_impl = std::make_unique<Impl>();
            return false;
        }
        const FileRecord& record = layout.files[i];
        CabinetMember member;
        member.storedName = record.name;
        member.size = ReadDword(record.fixed, 0);
        member.dosDate = ReadWord(record.fixed, kFileOffsetDate);
        member.dosTime = ReadWord(record.fixed, kFileOffsetTime);
        member.attributes = ReadWord(record.fixed, kFileOffsetAttributes);
        m_members.push_back(std::move(member));
    }
    m_impl->files = std::move(byIndex);
    return true;
}
bool CCabinetReader::ExtractAll(const std::string& folderUtf8, const std::vector<std::string>& fileNames,
                                std::string& error)
{
    if (!m_impl->cabinet.object || fileNames.size() != m_impl->files.size()) {
        error = "no cabinet open";
        return false;
    }
    const GcabCalls& gcab = Gcab();
    std::map<GCabFile*, std::string> names;
    for (size_t i = 0; i < fileNames.size(); ++i)
        names[m_impl->files[i]] = fileNames[i];
    const auto nameFile = [](GCabFile* file, gpointer data) -> gboolean {
        const auto& table = *static_cast<std::map<GCabFile*, std::string>*>(data);
        const auto found = table.find(file);
        if (found == table.end())
            return FALSE;
        Gcab().fileSetExtractName(file, found->second.c_str());
        return TRUE;
    };
    GObjectRef<GFile> folder(gcab.fileNewForPath(folderUtf8.c_str()));
    GErrorText failure;
    if (!gcab.cabinetExtractSimple(m_impl->cabinet.object, folder.object, nameFile, &names, nullptr,
                                     &failure.error)) {
        error = failure.Text("cannot extract the cabinet");
        return false;
    }
    return true;
}

} // namespace vako
