#include "patch/CarriedCopy.h"

#include "patch/PatchError.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

bool IsGzipStream(const unsigned char* bytes, std::size_t size)
{
    return size >= 18 && bytes[0] == 0x1f && bytes[1] == 0x8b && bytes[2] == 8;
}

// Deflate makes at most about 1032 bytes of one: a trailer stating more is
// damage, not a file to make room for.
constexpr std::size_t kMostUnpackedPerByte = 1032;

// The unpacked size the stream's trailer states (modulo 2^32, as gzip keeps
// it): the whole output is made at once, and zlib refuses a stream whose
// bytes do not add up to it.
std::size_t StatedSize(const unsigned char* bytes, std::size_t size)
{
    const unsigned char* trailer = bytes + size - 4;
    return std::size_t(trailer[0]) | std::size_t(trailer[1]) << 8 | std::size_t(trailer[2]) << 16 |
           std::size_t(trailer[3]) << 24;
}

} // namespace

std::string UnpackCarriedCopy(const std::string& name, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!IsGzipStream(bytes, size))
        return std::string(static_cast<const char*>(data), size);
    const PatchFailure damaged{kPatchResourceUnreadable, "the carried copy " + name + " is damaged"};
    const std::size_t stated = StatedSize(bytes, size);
    if (stated > size * kMostUnpackedPerByte)
        throw damaged;
    std::string out(stated, '\0');
    z_stream stream{};
    // 16 + the largest window: a gzip stream, its header and trailer checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw PatchFailure{kPatchResourceUnreadable, "no memory to unpack the carried copy " + name};
    stream.next_in = const_cast<unsigned char*>(bytes);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<unsigned char*>(out.data());
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), std::numeric_limits<uInt>::max()));
    // The stream's end with every byte read and the stated size made is
    // the only good end.
    int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == out.size();
    inflateEnd(&stream);
    if (!whole)
        throw damaged;
    return out;
}
