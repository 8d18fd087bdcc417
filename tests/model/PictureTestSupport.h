// Helpers of the picture and embedded-object tests: packed bitmaps,
// global blocks holding them, and compound files holding an object's
// cached picture.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

#include <cstring>
#include <string>
#include <vector>

namespace picture_test {

using Bytes = std::vector<BYTE>;

inline void PutDword(Bytes& out, size_t at, DWORD value)
{
    if (out.size() < at + 4)
        out.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = BYTE((value >> (8 * i)) & 0xFF);
}

inline void PutWord(Bytes& out, size_t at, WORD value)
{
    if (out.size() < at + 2)
        out.resize(at + 2, 0);
    out[at] = BYTE(value & 0xFF);
    out[at + 1] = BYTE(value >> 8);
}

inline DWORD GetDword(const Bytes& in, size_t at)
{
    return DWORD(in[at]) | (DWORD(in[at + 1]) << 8) | (DWORD(in[at + 2]) << 16) | (DWORD(in[at + 3]) << 24);
}

// A bottom-up packed bitmap with a grey colour table at 1, 4 and 8 bits;
// pixel bytes follow a simple pattern.
inline Bytes MakeDib(int width, int height, int bitCount)
{
    const int colors = bitCount <= 8 ? 1 << bitCount : 0;
    const size_t rowBytes = ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
    Bytes dib;
    PutDword(dib, 0, 40);
    PutDword(dib, 4, DWORD(width));
    PutDword(dib, 8, DWORD(height));
    PutWord(dib, 12, 1);
    PutWord(dib, 14, WORD(bitCount));
    PutDword(dib, 20, DWORD(rowBytes * size_t(height)));
    PutDword(dib, 32, DWORD(colors));
    dib.resize(40);
    for (int i = 0; i < colors; ++i) {
        const BYTE grey = BYTE(i * 255 / (colors - 1));
        dib.insert(dib.end(), {grey, grey, grey, 0});
    }
    const size_t bits = dib.size();
    dib.resize(bits + rowBytes * size_t(height));
    for (size_t i = 0; i < rowBytes * size_t(height); ++i)
        dib[bits + i] = BYTE(i * 7 + 3);
    return dib;
}

inline HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

inline Bytes BytesOf(HGLOBAL block)
{
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    Bytes bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// An object's cached picture: a bitmap of the given aspect and size in
// hundredths of a millimetre.
inline Bytes MakePresentationStream(const Bytes& dib, DWORD aspect, LONG width, LONG height)
{
    Bytes stream;
    const DWORD fields[] = {0xFFFFFFFF, 8 /* bitmap */, 4 /* no target device */, aspect, 0xFFFFFFFF, 0, 0,
                            DWORD(width), DWORD(height), DWORD(dib.size())};
    for (DWORD field : fields)
        PutDword(stream, stream.size(), field);
    stream.insert(stream.end(), dib.begin(), dib.end());
    return stream;
}

// A compound file of 512-byte sectors holding one stream under the root.
// Streams below 4096 bytes are kept in the mini stream.
inline Bytes MakeCompoundFile(const std::u16string& streamName, const Bytes& contents)
{
    constexpr size_t kSector = 512;
    constexpr DWORD kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    const bool mini = contents.size() < 4096;
    // Sectors: 0 allocation table, 1 directory, 2 mini table (small
    // streams), then the data (the stream, or the mini stream).
    const DWORD dataStart = mini ? 3 : 2;
    const size_t unit = mini ? 64 : kSector;
    const size_t dataUnits = (contents.size() + unit - 1) / unit;
    const size_t dataBytes = dataUnits * unit;
    const size_t dataSectors = (dataBytes + kSector - 1) / kSector;

    Bytes file(kSector * (1 + dataStart + dataSectors), 0);
    const BYTE signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file.data(), signature, 8);
    PutWord(file, 24, 0x3E);
    PutWord(file, 26, 3);
    PutWord(file, 28, 0xFFFE);
    PutWord(file, 30, 9);
    PutWord(file, 32, 6);
    PutDword(file, 44, 1);  // allocation table sectors
    PutDword(file, 48, 1);  // first directory sector
    PutDword(file, 56, 4096);
    PutDword(file, 60, mini ? 2 : kEnd);
    PutDword(file, 64, mini ? 1 : 0);
    PutDword(file, 68, kEnd);
    PutDword(file, 72, 0);
    PutDword(file, 76, 0); // the table sector
    for (size_t i = 1; i < 109; ++i)
        PutDword(file, 76 + 4 * i, kFree);

    auto sector = [&](size_t n) { return kSector * (n + 1); };
    // Allocation table.
    for (size_t i = 0; i < kSector / 4; ++i)
        PutDword(file, sector(0) + 4 * i, kFree);
    PutDword(file, sector(0), kFatSector);
    PutDword(file, sector(0) + 4, kEnd);
    if (mini)
        PutDword(file, sector(0) + 8, kEnd);
    for (size_t i = 0; i < dataSectors; ++i)
        PutDword(file, sector(0) + 4 * (dataStart + i), i + 1 < dataSectors ? DWORD(dataStart + i + 1) : kEnd);
    // Mini table.
    if (mini) {
        for (size_t i = 0; i < kSector / 4; ++i)
            PutDword(file, sector(2) + 4 * i, kFree);
        for (size_t i = 0; i < dataUnits; ++i)
            PutDword(file, sector(2) + 4 * i, i + 1 < dataUnits ? DWORD(i + 1) : kEnd);
    }
    // Directory: the root and the stream.
    auto entry = [&](size_t index, const std::u16string& name, BYTE type, DWORD child, DWORD start, DWORD size) {
        const size_t at = sector(1) + 128 * index;
        for (size_t c = 0; c < name.size(); ++c)
            PutWord(file, at + 2 * c, WORD(name[c]));
        PutWord(file, at + 64, WORD((name.size() + 1) * 2));
        file[at + 66] = type;
        file[at + 67] = 1;
        PutDword(file, at + 68, kFree);
        PutDword(file, at + 72, kFree);
        PutDword(file, at + 76, child);
        PutDword(file, at + 116, start);
        PutDword(file, at + 120, size);
    };
    entry(0, u"Root Entry", 5, 1, mini ? dataStart : kEnd, mini ? DWORD(dataBytes) : 0);
    entry(1, streamName, 2, kFree, mini ? 0 : dataStart, DWORD(contents.size()));
    std::memcpy(file.data() + sector(dataStart), contents.data(), contents.size());
    return file;
}

} // namespace picture_test
