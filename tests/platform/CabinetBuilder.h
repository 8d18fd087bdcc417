// Builds cabinet files byte by byte for the tests: several folders, stored,
// MSZIP or any other compression code, raw stored names, attributes and
// DOS times, with the data blocks' checksums as Windows computes them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace cabtest {

struct File {
    std::string name; // bytes as stored
    std::string data;
    uint16_t attributes = 0x20;
    uint16_t date = (26 << 9) | (4 << 5) | 1; // 2006-04-01
    uint16_t time = (9 << 11) | (30 << 5);    // 09:30:00
};

struct Folder {
    uint16_t compression = 0; // 0 stored, 1 MSZIP, 2 Quantum
    std::vector<File> files;
    bool checksums = true;    // false: 0, "not computed"
};

inline void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline uint32_t Checksum(const std::string& bytes, uint32_t seed)
{
    uint32_t sum = seed;
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        sum ^= static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
               (static_cast<uint8_t>(bytes[i + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 24);
    }
    uint32_t tail = 0;
    switch (bytes.size() - i) {
    case 3: tail |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i++])) << 16; [[fallthrough]];
    case 2: tail |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i++])) << 8; [[fallthrough]];
    case 1: tail |= static_cast<uint8_t>(bytes[i++]);
    }
    return sum ^ tail;
}

// One MSZIP block: "CK" and the raw deflate stream of the block alone.
inline std::string MszipBlock(const std::string& data)
{
    z_stream z {};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return "CK" + out;
}

// Data blocks of one folder: 32 KiB of uncompressed data each.
inline std::string DataBlocks(const Folder& folder, uint16_t& blockCount)
{
    std::string all;
    for (const File& file : folder.files)
        all += file.data;
    std::string out;
    blockCount = 0;
    for (size_t at = 0; at < all.size() || blockCount == 0; at += 32768) {
        const std::string chunk = all.substr(at, 32768);
        const std::string stored = folder.compression == 1 ? MszipBlock(chunk) : chunk;
        std::string sizes;
        PutLE(sizes, static_cast<uint32_t>(stored.size()), 2);
        PutLE(sizes, static_cast<uint32_t>(chunk.size()), 2);
        PutLE(out, folder.checksums ? Checksum(sizes, Checksum(stored, 0)) : 0, 4);
        out += sizes + stored;
        ++blockCount;
        if (all.empty())
            break;
    }
    return out;
}

inline std::string Build(const std::vector<Folder>& folders, uint16_t setId = 12345)
{
    std::string table;
    size_t fileCount = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        uint32_t offset = 0;
        for (const File& file : folders[f].files) {
            PutLE(table, static_cast<uint32_t>(file.data.size()), 4);
            PutLE(table, offset, 4);
            PutLE(table, static_cast<uint32_t>(f), 2);
            PutLE(table, file.date, 2);
            PutLE(table, file.time, 2);
            PutLE(table, file.attributes, 2);
            table += file.name + '\0';
            offset += static_cast<uint32_t>(file.data.size());
            ++fileCount;
        }
    }
    const size_t filesStart = 36 + 8 * folders.size();
    std::string folderEntries, data;
    for (const Folder& folder : folders) {
        uint16_t blocks = 0;
        const std::string blockBytes = DataBlocks(folder, blocks);
        PutLE(folderEntries, static_cast<uint32_t>(filesStart + table.size() + data.size()), 4);
        PutLE(folderEntries, blocks, 2);
        PutLE(folderEntries, folder.compression, 2);
        data += blockBytes;
    }
    std::string cab = "MSCF";
    PutLE(cab, 0, 4);
    PutLE(cab, static_cast<uint32_t>(filesStart + table.size() + data.size()), 4);
    PutLE(cab, 0, 4);
    PutLE(cab, static_cast<uint32_t>(filesStart), 4);
    PutLE(cab, 0, 4);
    cab += '\x03';
    cab += '\x01';
    PutLE(cab, static_cast<uint32_t>(folders.size()), 2);
    PutLE(cab, static_cast<uint32_t>(fileCount), 2);
    PutLE(cab, 0, 2);
    PutLE(cab, setId, 2);
    PutLE(cab, 0, 2);
    return cab + folderEntries + table + data;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stored entries of a cabinet's file table (first cabinet of a set
// without reserved areas, as written here and by the program).
struct StoredEntry {
    std::string name;
    uint16_t attributes;
    uint16_t date;
    uint16_t time;
};

inline uint16_t Word(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

inline std::vector<StoredEntry> StoredEntries(const std::string& cab)
{
    std::vector<StoredEntry> entries;
    size_t at = Word(cab, 16) | (Word(cab, 18) << 16);
    for (int i = 0; i < Word(cab, 28); ++i) {
        const size_t end = cab.find('\0', at + 16);
        entries.push_back({cab.substr(at + 16, end - at - 16), Word(cab, at + 14), Word(cab, at + 10), Word(cab, at + 12)});
        at = end + 1;
    }
    return entries;
}

} // namespace cabtest
