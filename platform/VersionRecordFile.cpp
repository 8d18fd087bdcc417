#include "platform/VersionRecordFile.h"

#include "platform/RegularFile.h"
#include "platform/VersionInfo.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace {

// Bounds of what one look-up reads. A record is well under a kilobyte; our
// largest read-only data is a few megabytes.
constexpr size_t kSectionLimit = 64 * 1024;
constexpr size_t kReadOnlyDataLimit = 32 * 1024 * 1024;
constexpr size_t kSectionTableLimit = 4 * 1024 * 1024;
constexpr size_t kSectionNamesLimit = 1024 * 1024;
constexpr size_t kScanWindow = 1024 * 1024;

// The start mark built at run time, so that this reader's own text is never
// taken for a record.
std::string StartMark()
{
    std::string mark = VAKO_VERSION_RECORD_START;
    return mark;
}

class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : m_fd(vako::OpenRegularFile(path))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return m_fd; }

    // Up to length bytes from offset; fewer at the end of the file or on an
    // error.
    std::string Read(uint64_t offset, size_t length) const
    {
        std::string bytes(length, '\0');
        size_t done = 0;
        while (done < length) {
            ssize_t got = ::pread(m_fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    int m_fd;
};

struct Section {
    uint64_t offset = 0;
    uint64_t size = 0;
};

// Where the section of that name lies in an ELF file; nothing when the
// section table cannot be read within bounds or has no such section.
template <typename Header, typename SectionHeader>
std::optional<Section> FindElfSection(const OpenFile& file, uint64_t fileSize, std::string_view name)
{
    std::string head = file.Read(0, sizeof(Header));
    if (head.size() < sizeof(Header))
        return std::nullopt;
    Header header;
    std::memcpy(&header, head.data(), sizeof header);
    if (header.e_shentsize != sizeof(SectionHeader) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    const uint64_t tableSize = uint64_t(header.e_shnum) * sizeof(SectionHeader);
    if (tableSize > kSectionTableLimit || header.e_shoff > fileSize || tableSize > fileSize - header.e_shoff)
        return std::nullopt;
    std::string table = file.Read(header.e_shoff, tableSize);
    if (table.size() != tableSize)
        return std::nullopt;
    auto entry = [&](size_t index) {
        SectionHeader section;
        std::memcpy(&section, table.data() + index * sizeof(SectionHeader), sizeof section);
        return section;
    };
    const SectionHeader namesHeader = entry(header.e_shstrndx);
    if (namesHeader.sh_type != SHT_STRTAB || namesHeader.sh_offset > fileSize)
        return std::nullopt;
    const std::string names = file.Read(namesHeader.sh_offset, std::min<uint64_t>(namesHeader.sh_size, kSectionNamesLimit));
    for (size_t index = 0; index < header.e_shnum; ++index) {
        const SectionHeader section = entry(index);
        if (section.sh_type != SHT_PROGBITS || section.sh_name >= names.size())
            continue;
        if (std::string_view(names.c_str() + section.sh_name) == name)
            return Section{section.sh_offset, section.sh_size};
    }
    return std::nullopt;
}

// What an ELF file's section table told: whether it named a place for the
// record, and the record found there.
struct ElfLookUp {
    bool placeKnown = false;
    std::optional<std::string> text;
};

// The record of an ELF file of the machine's own byte order, read from our
// section or else from the read-only data of a binary built before it.
ElfLookUp ReadElfRecord(const OpenFile& file, uint64_t fileSize)
{
    const std::string ident = file.Read(0, EI_NIDENT);
    if (ident.size() < EI_NIDENT || std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0)
        return {};
    const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (ident[EI_DATA] != (littleEndian ? ELFDATA2LSB : ELFDATA2MSB))
        return {};
    auto find = [&](std::string_view name) {
        if (ident[EI_CLASS] == ELFCLASS64)
            return FindElfSection<Elf64_Ehdr, Elf64_Shdr>(file, fileSize, name);
        if (ident[EI_CLASS] == ELFCLASS32)
            return FindElfSection<Elf32_Ehdr, Elf32_Shdr>(file, fileSize, name);
        return std::optional<Section>();
    };
    const struct {
        std::string_view name;
        size_t limit;
    } places[] = {{VAKO_VERSION_RECORD_SECTION, kSectionLimit}, {".rodata", kReadOnlyDataLimit}};
    ElfLookUp result;
    for (const auto& place : places) {
        std::optional<Section> section = find(place.name);
        if (!section)
            continue;
        result.placeKnown = true;
        result.text = FindVersionRecord(file.Read(section->offset, std::min<uint64_t>(section->size, place.limit)));
        if (result.text)
            break;
    }
    return result;
}

// Other files: the record near the start (written after a short body) or
// near the end (appended).
std::optional<std::string> ScanEnds(const OpenFile& file, uint64_t fileSize)
{
    if (fileSize <= 2 * kScanWindow)
        return FindVersionRecord(file.Read(0, fileSize));
    if (std::optional<std::string> text = FindVersionRecord(file.Read(0, kScanWindow)))
        return text;
    return FindVersionRecord(file.Read(fileSize - kScanWindow, kScanWindow));
}

struct CachedRecord {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    std::optional<std::string> text;

    bool Describes(const struct stat& info) const
    {
        return device == info.st_dev && inode == info.st_ino && size == info.st_size &&
               modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec &&
               changed.tv_sec == info.st_ctim.tv_sec && changed.tv_nsec == info.st_ctim.tv_nsec;
    }
};

std::mutex g_cacheLock;
std::map<std::string, CachedRecord>& Cache()
{
    static std::map<std::string, CachedRecord> cache;
    return cache;
}

std::optional<std::string> ReadFromFile(const std::string& utf8Path, struct stat& info)
{
    OpenFile file(utf8Path);
    if (file.Descriptor() < 0 || ::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    // A file whose section table names no place is searched like any file.
    ElfLookUp elf = ReadElfRecord(file, size);
    return elf.placeKnown ? elf.text : ScanEnds(file, size);
}

} // namespace

std::optional<std::string> FindVersionRecord(std::string_view bytes)
{
    const std::string start = StartMark();
    for (size_t at = bytes.find(start); at != std::string_view::npos; at = bytes.find(start, at + 1)) {
        const size_t body = at + start.size();
        const size_t end = bytes.find(VAKO_VERSION_RECORD_END, body);
        const size_t zero = bytes.find('\0', body);
        if (end == std::string_view::npos || (zero != std::string_view::npos && zero < end))
            continue;
        std::string_view candidate = bytes.substr(body, end - body);
        if (candidate.find('=') == std::string_view::npos)
            continue;
        return std::string(candidate);
    }
    return std::nullopt;
}

std::optional<std::string> ReadVersionRecordText(const std::string& utf8Path)
{
    struct stat info {};
    // Anything but a regular file (a FIFO, a device, a folder) is never
    // opened: reading it could block or never end.
    if (::stat(utf8Path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    {
        std::lock_guard<std::mutex> hold(g_cacheLock);
        auto found = Cache().find(utf8Path);
        if (found != Cache().end() && found->second.Describes(info))
            return found->second.text;
    }
    std::optional<std::string> text = ReadFromFile(utf8Path, info);
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    std::lock_guard<std::mutex> hold(g_cacheLock);
    Cache()[utf8Path] = CachedRecord{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, text};
    return text;
}
