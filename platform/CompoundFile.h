// Reading compound files (structured storage: the container in which
// embedded objects keep their streams): the header, the sector allocation
// tables, the directory and the contents of each stream.
//
// The data is untrusted: every sector number, chain and size is checked
// against the bytes held, a chain that comes back to a sector it passed
// is refused, and so is a stream that cannot be read whole.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCompoundFileReader {
public:
    struct Stream {
        std::u16string name;
        std::uint64_t size = 0;
        DWORD start = 0;
    };

    static constexpr size_t kHeaderSize = 512;

    // True when data begins with the compound-file signature.
    static bool HasSignature(const BYTE* data, size_t size);

    // Takes a copy of the compound file in data and reads its tables and
    // directory. False when the data is no well-formed compound file; the
    // reader then holds no streams.
    bool Open(const BYTE* data, size_t size);

    // Every stream of the file, in directory order.
    const std::vector<Stream>& Streams() const { return m_streams; }
    // The contents of a stream; false when its sectors cannot be read.
    bool ReadStream(const Stream& stream, std::vector<BYTE>& contents) const;

private:
    // The bytes of a regular sector (fewer at the end of the data); null
    // when the sector lies outside the data.
    const BYTE* SectorData(DWORD sector, size_t& available) const;
    // Follows a chain of the regular allocation table and copies size
    // bytes of its sectors.
    bool ReadRegularChain(DWORD start, std::uint64_t size, std::vector<BYTE>& out) const;
    bool ReadMiniChain(DWORD start, std::uint64_t size, std::vector<BYTE>& out) const;
    // All sectors of a chain, whatever its length; false on a broken chain.
    bool ReadWholeChain(DWORD start, std::vector<BYTE>& out) const;
    bool ReadAllocationTable(DWORD fatSectorCount, DWORD firstDifatSector, DWORD difatSectorCount);
    bool ReadDirectory(DWORD firstSector);
    void Reset();

    std::vector<BYTE> m_data;
    size_t m_sectorSize = 512;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<DWORD> m_fat;
    std::vector<DWORD> m_miniFat;
    std::vector<BYTE> m_miniStream;
    std::vector<Stream> m_streams;
};
