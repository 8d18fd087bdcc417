#include "platform/CompoundFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr DWORD kEndOfChain = 0xFFFFFFFE;
constexpr DWORD kMaxRegularSector = 0xFFFFFFFA;
constexpr size_t kMiniSectorSize = 64;
constexpr size_t kDirectoryEntrySize = 128;
constexpr size_t kHeaderDifatEntries = 109;
constexpr BYTE kTypeStream = 2;
constexpr BYTE kTypeRoot = 5;

DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

WORD Word(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

void AppendDwords(const BYTE* bytes, size_t count, std::vector<DWORD>& out)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(Dword(bytes + 4 * i));
}

} // namespace

bool CCompoundFileReader::HasSignature(const BYTE* data, size_t size)
{
    return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

void CCompoundFileReader::Reset()
{
    m_data.clear();
    m_fat.clear();
    m_miniFat.clear();
    m_miniStream.clear();
    m_streams.clear();
}

bool CCompoundFileReader::Open(const BYTE* data, size_t size)
{
    Reset();
    if (size < kHeaderSize || !HasSignature(data, size))
        return false;
    m_data.assign(data, data + size);
    const BYTE* header = m_data.data();
    const WORD sectorShift = Word(header + 30);
    const WORD miniShift = Word(header + 32);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) {
        Reset();
        return false;
    }
    m_sectorSize = size_t(1) << sectorShift;
    m_miniCutoff = Dword(header + 56);
    const bool ok = ReadAllocationTable(Dword(header + 44), Dword(header + 68), Dword(header + 72)) &&
                    ReadDirectory(Dword(header + 48));
    if (!ok) {
        Reset();
        return false;
    }
    // The mini allocation table; a file without small streams has none.
    const DWORD firstMiniFat = Dword(header + 60);
    if (firstMiniFat <= kMaxRegularSector) {
        std::vector<BYTE> table;
        if (!ReadWholeChain(firstMiniFat, table)) {
            Reset();
            return false;
        }
        AppendDwords(table.data(), table.size() / 4, m_miniFat);
    }
    return true;
}

const BYTE* CCompoundFileReader::SectorData(DWORD sector, size_t& available) const
{
    if (sector > kMaxRegularSector)
        return nullptr;
    const std::uint64_t offset = (std::uint64_t(sector) + 1) * m_sectorSize;
    if (offset >= m_data.size())
        return nullptr;
    available = std::min<std::uint64_t>(m_sectorSize, m_data.size() - offset);
    return m_data.data() + offset;
}

bool CCompoundFileReader::ReadAllocationTable(DWORD fatSectorCount, DWORD firstDifatSector,
                                              DWORD difatSectorCount)
{
    const size_t sectorCount = m_data.size() / m_sectorSize;
    if (fatSectorCount == 0 || fatSectorCount > sectorCount || difatSectorCount > sectorCount)
        return false;
    std::vector<DWORD> fatSectors;
    AppendDwords(m_data.data() + 76, std::min<size_t>(fatSectorCount, kHeaderDifatEntries), fatSectors);
    // Further table sectors are listed in a chain of DIFAT sectors, each
    // ending with the number of the next.
    const size_t perDifatSector = m_sectorSize / 4 - 1;
    DWORD difat = firstDifatSector;
    for (DWORD i = 0; i < difatSectorCount && fatSectors.size() < fatSectorCount; ++i) {
        size_t available = 0;
        const BYTE* bytes = SectorData(difat, available);
        if (!bytes || available < m_sectorSize)
            return false;
        const size_t wanted = std::min(perDifatSector, size_t(fatSectorCount) - fatSectors.size());
        AppendDwords(bytes, wanted, fatSectors);
        difat = Dword(bytes + perDifatSector * 4);
    }
    if (fatSectors.size() != fatSectorCount)
        return false;
    for (DWORD sector : fatSectors) {
        size_t available = 0;
        const BYTE* bytes = SectorData(sector, available);
        if (!bytes || available < m_sectorSize)
            return false;
        AppendDwords(bytes, m_sectorSize / 4, m_fat);
    }
    return true;
}

bool CCompoundFileReader::ReadWholeChain(DWORD start, std::vector<BYTE>& out) const
{
    out.clear();
    std::vector<bool> visited(m_fat.size());
    DWORD sector = start;
    while (sector != kEndOfChain) {
        if (sector >= m_fat.size() || visited[sector])
            return false;
        visited[sector] = true;
        size_t available = 0;
        const BYTE* bytes = SectorData(sector, available);
        if (!bytes)
            return false;
        out.insert(out.end(), bytes, bytes + available);
        sector = m_fat[sector];
    }
    return true;
}

bool CCompoundFileReader::ReadRegularChain(DWORD start, std::uint64_t size, std::vector<BYTE>& out) const
{
    out.clear();
    if (size > m_data.size())
        return false;
    out.reserve(size_t(size));
    std::vector<bool> visited(m_fat.size());
    DWORD sector = start;
    while (out.size() < size) {
        if (sector >= m_fat.size() || visited[sector])
            return false;
        visited[sector] = true;
        size_t available = 0;
        const BYTE* bytes = SectorData(sector, available);
        if (!bytes)
            return false;
        const std::uint64_t needed = size - out.size();
        // Only the data's last, shorter sector may end a stream early.
        if (available < m_sectorSize && available < needed)
            return false;
        const size_t take = size_t(std::min<std::uint64_t>(available, needed));
        out.insert(out.end(), bytes, bytes + take);
        sector = m_fat[sector];
    }
    return true;
}

bool CCompoundFileReader::ReadMiniChain(DWORD start, std::uint64_t size, std::vector<BYTE>& out) const
{
    out.clear();
    if (size > m_miniStream.size())
        return false;
    out.reserve(size_t(size));
    std::vector<bool> visited(m_miniFat.size());
    DWORD sector = start;
    while (out.size() < size) {
        if (sector >= m_miniFat.size() || visited[sector])
            return false;
        visited[sector] = true;
        const std::uint64_t offset = std::uint64_t(sector) * kMiniSectorSize;
        if (offset + kMiniSectorSize > m_miniStream.size())
            return false;
        const size_t take = std::min<std::uint64_t>(kMiniSectorSize, size - out.size());
        out.insert(out.end(), m_miniStream.begin() + std::ptrdiff_t(offset),
                   m_miniStream.begin() + std::ptrdiff_t(offset + take));
        sector = m_miniFat[sector];
    }
    return true;
}

bool CCompoundFileReader::ReadDirectory(DWORD firstSector)
{
    std::vector<BYTE> directory;
    if (!ReadWholeChain(firstSector, directory) || directory.size() < kDirectoryEntrySize)
        return false;
    const bool largeSectors = m_sectorSize > 512;
    const size_t entries = directory.size() / kDirectoryEntrySize;
    for (size_t i = 0; i < entries; ++i) {
        const BYTE* entry = directory.data() + i * kDirectoryEntrySize;
        const BYTE type = entry[66];
        const DWORD start = Dword(entry + 116);
        // Files of 512-byte sectors keep only the low half of the size.
        std::uint64_t size = Dword(entry + 120);
        if (largeSectors)
            size |= std::uint64_t(Dword(entry + 124)) << 32;
        if (i == 0) {
            if (type != kTypeRoot)
                return false;
            if (size > 0 && (!ReadWholeChain(start, m_miniStream) || m_miniStream.size() < size))
                return false;
            m_miniStream.resize(size_t(size));
            continue;
        }
        if (type != kTypeStream)
            continue;
        const WORD nameBytes = Word(entry + 64);
        if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
            continue;
        Stream stream;
        for (size_t c = 0; c + 1 < nameBytes / 2u; ++c)
            stream.name.push_back(char16_t(Word(entry + 2 * c)));
        stream.size = size;
        stream.start = start;
        m_streams.push_back(std::move(stream));
    }
    return true;
}

bool CCompoundFileReader::ReadStream(const Stream& stream, std::vector<BYTE>& contents) const
{
    if (stream.size == 0) {
        contents.clear();
        return true;
    }
    if (stream.size < m_miniCutoff)
        return ReadMiniChain(stream.start, stream.size, contents);
    return ReadRegularChain(stream.start, stream.size, contents);
}
