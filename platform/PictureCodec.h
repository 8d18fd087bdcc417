// Picture files: reading a picture file into a packed device-independent
// bitmap (header, colour table, rows in one block) and writing a packed
// bitmap to a file, keeping the picture's colour depth.
//
// The codec is installed by the drawing layer (platform/qt installs one
// over the toolkit's image readers and writers); until one is installed
// every load and save fails.
//
// Format codes name the file formats: the readers recognise at least PNG,
// JPEG, BMP and GIF; the writers write PNG, JPEG and BMP.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace PictureFormat {
constexpr LONG Unknown = 0;
constexpr LONG Gif = 2;
constexpr LONG Bmp = 6;
constexpr LONG Jpeg = 10;
constexpr LONG Png = 75;
} // namespace PictureFormat

// The largest picture a worksheet can show (a whole A3 page at 300 dots
// per inch fits): larger ones are refused when read, so that a small file
// declaring a huge picture cannot take the machine's memory.
constexpr LONG kMaxPictureSide = 16384;
constexpr LONGLONG kMaxPicturePixels = 20'000'000;
// The largest picture file read: the largest picture uncompressed at 32
// bits per pixel, with room for its headers and colour table.
constexpr std::size_t kMaxPictureFileBytes = std::size_t(kMaxPicturePixels) * 4 + (1 << 20);

// A picture read from a file.
struct PictureFileData {
    std::vector<BYTE> dib; // the packed bitmap
    LONG format = PictureFormat::Unknown;
    LONG bitsPerPixel = 0; // of the bitmap: 1, 8, 24 or 32
};

class CPictureCodec {
public:
    virtual ~CPictureCodec() = default;

    // Reads the file at a UTF-8 path: opened once without waiting and read
    // only when it is a regular file of at most kMaxPictureFileBytes, then
    // decoded from its bytes. False at once for a folder, a FIFO, a socket
    // or a device, as for a file that cannot be read or decoded, and for
    // one reached through a link another user may change (a picture is
    // named by the document beside it: vako::OpenDocumentPart).
    virtual bool Load(const std::string& path, PictureFileData& picture);
    // Decodes a picture file's size bytes. The bitmap keeps the picture's
    // depth: a two-colour picture gives 1 bit per pixel, a picture with a
    // colour table or a grey picture 8 bits with its colour table, a
    // true-colour picture 24 bits, one with transparency 32 bits (the top
    // byte of each pixel its alpha). False when the bytes hold no picture
    // or a picture larger than kMaxPictureSide and kMaxPicturePixels allow.
    virtual bool Decode(const BYTE* bytes, std::size_t size, PictureFileData& picture) = 0;
    // Writes the packed bitmap of size bytes to the file at a UTF-8 path in
    // format (Png, Jpeg or Bmp) with bitsPerPixel bits per pixel: 1 to 8
    // with a colour table (the bitmap's own when it has one), 16 or 24 as
    // true colour, 32 as true colour that keeps the alpha of a 32-bit
    // bitmap; 0 keeps the bitmap's own depth. A format that cannot hold the
    // depth gets the nearest one it can (JPEG: true colour). False when
    // the bitmap is malformed, the format cannot be written or the file
    // cannot be made.
    virtual bool Save(const std::string& path, const void* dib, std::size_t size, LONG format,
                      LONG bitsPerPixel) = 0;
};

// Installs a codec, which stays owned by the caller and must outlive its
// use; null puts back the default one, which reads and writes nothing.
void SetPictureCodec(CPictureCodec* codec);
CPictureCodec& GetPictureCodec();
