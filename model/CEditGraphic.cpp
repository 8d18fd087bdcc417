#include "model/CEditGraphic.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/DibDrawing.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/Exceptions.h"
#include "platform/PictureCodec.h"

#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CEditGraphic, CEditNode, 1)

namespace {

// Keeps a global block locked while in use.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL block) : m_block(block), m_data(static_cast<BYTE*>(GlobalLock(block))) {}
    ~LockedDib()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;

    BYTE* Data() const { return m_data; }
    size_t Size() const { return m_data ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    BYTE* m_data;
};

bool IsWholeDib(HGLOBAL dib)
{
    LockedDib locked(dib);
    DibLayout layout;
    return locked.Data() && ParsePackedDib(locked.Data(), locked.Size(), layout);
}

HGLOBAL NewBlockWith(const BYTE* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    LockedDib locked(block);
    if (!locked.Data()) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(locked.Data(), bytes, size);
    return block;
}

LONG ReadField(const BYTE* info, size_t offset)
{
    return LONG(DWORD(info[offset]) | (DWORD(info[offset + 1]) << 8) | (DWORD(info[offset + 2]) << 16) |
                (DWORD(info[offset + 3]) << 24));
}

} // namespace

CEditGraphic::CEditGraphic() : CEditNode(kKindEditGraphic) {}

CEditGraphic::~CEditGraphic()
{
    Release();
}

void CEditGraphic::Release()
{
    if (m_hDib) {
        GlobalFree(m_hDib);
        m_hDib = nullptr;
    }
    m_nPixelWidth = 0;
    m_nPixelHeight = 0;
    if (m_hPalette) {
        DeleteObject(m_hPalette);
        m_hPalette = nullptr;
    }
}

// ---------------------------------------------------------------- file information

LONG CEditGraphic::GetFileFormat() const
{
    return ReadField(m_fileInfo, kFormatOffset);
}

LONG CEditGraphic::GetBitsPerPixel() const
{
    return ReadField(m_fileInfo, kBitsPerPixelOffset);
}

void CEditGraphic::SetBitsPerPixel(LONG bits)
{
    SetFileInfoField(kBitsPerPixelOffset, bits);
}

void CEditGraphic::SetFileInfoField(size_t offset, LONG value)
{
    for (size_t i = 0; i < 4; ++i)
        m_fileInfo[offset + i] = BYTE((DWORD(value) >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------- files

BOOL CEditGraphic::LoadFile(const char* path, CEditMapper* mapper)
{
    Release();
    std::memset(m_fileInfo, 0, sizeof m_fileInfo);
    if (!path)
        return FALSE;
    try {
        PictureFileData picture;
        if (!GetPictureCodec().Load(AnsiToUtf8(path), picture) || picture.dib.empty())
            return FALSE;
        HGLOBAL dib = NewBlockWith(picture.dib.data(), picture.dib.size());
        if (!dib || !AttachDib(dib, picture.format, picture.bitsPerPixel, mapper))
            return FALSE;
        m_strPath = path;
        return TRUE;
    } catch (const std::exception&) {
        Release();
        return FALSE;
    }
}

BOOL CEditGraphic::AttachDib(HGLOBAL dib, LONG format, LONG bitsPerPixel, CEditMapper* mapper)
{
    Release();
    std::memset(m_fileInfo, 0, sizeof m_fileInfo);
    if (!dib)
        return FALSE;
    const CSize pixels = GetDibSize(dib);
    if (pixels.cx <= 0 || pixels.cy <= 0 || !IsWholeDib(dib)) {
        GlobalFree(dib);
        return FALSE;
    }
    m_hDib = dib;
    m_nPixelWidth = pixels.cx;
    m_nPixelHeight = pixels.cy;
    SetFileInfoField(kFormatOffset, format);
    SetFileInfoField(kBitsPerPixelOffset, bitsPerPixel);
    SIZE logical{pixels.cx, pixels.cy};
    if (mapper) {
        mapper->DSizeToLSize(&logical);
    } else {
        const CEditMapper screen;
        screen.DSizeToLSize(&logical);
    }
    m_nWidth = logical.cx;
    m_nHeight = logical.cy;
    m_hPalette = CreateDibPalette(dib);
    MarkLayoutChanged();
    return TRUE;
}

LONG CEditGraphic::SaveFormatFor(LONG format)
{
    switch (format) {
    case 6: case 14: case 74: case 84:
        return PictureFormat::Bmp;
    case 10: case 11: case 21: case 22: case 23: case 24: case 98: case 101:
        return PictureFormat::Jpeg;
    default:
        // PNG, and every format that has no writer here: PNG keeps any
        // depth and every colour.
        return PictureFormat::Png;
    }
}

void CEditGraphic::GetSaveExtension(CString& extension) const
{
    switch (SaveFormatFor(GetFileFormat())) {
    case PictureFormat::Bmp: extension = "bmp"; break;
    case PictureFormat::Jpeg: extension = "jpg"; break;
    default: extension = "png"; break;
    }
}

BOOL CEditGraphic::SaveFile(const char* path) const
{
    if (!path || !m_hDib)
        return FALSE;
    try {
        LockedDib locked(m_hDib);
        if (!locked.Data())
            return FALSE;
        return GetPictureCodec().Save(AnsiToUtf8(path), locked.Data(), locked.Size(),
                                      SaveFormatFor(GetFileFormat()), GetBitsPerPixel())
                   ? TRUE
                   : FALSE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

SIZE CEditGraphic::GetSizeOnPaper(BOOL vertical) const
{
    return vertical ? SIZE{m_nHeight, m_nWidth} : SIZE{m_nWidth, m_nHeight};
}

void CEditGraphic::SetSizeOnPaper(SIZE size, BOOL vertical)
{
    m_nWidth = vertical ? size.cy : size.cx;
    m_nHeight = vertical ? size.cx : size.cy;
    MarkLayoutChanged();
}

// ---------------------------------------------------------------- layout

void CEditGraphic::Measure(CDC*, CEditMapper*, CEditLayoutParams*)
{
    m_nAscent = m_nHeight / 2;
    m_nCentre = m_nHeight / 2;
    m_bDirty = 0;
}

void CEditGraphic::Place(CEditLayoutParams* params, BOOL)
{
    if (!params)
        return;
    const LONG x = params->m_nPenX, top = params->m_nLineTop;
    SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
}

void CEditGraphic::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    if (!dc || !mapper || !m_hDib)
        return;
    try {
        RECT dest = BoxRect();
        mapper->LRectToDRect(&dest);
        const CSize pixels = GetDibSize(m_hDib);
        const RECT source{0, 0, pixels.cx, pixels.cy};
        PaintDib(dc->GetSafeHdc(), &dest, m_hDib, &source, m_hPalette);
    } catch (const std::exception&) {
        // A picture that cannot be drawn leaves its place empty.
    }
}

// ---------------------------------------------------------------- archive

void CEditGraphic::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

void CEditGraphic::StoreTo(CArchive& ar)
{
    ar << m_strPath;
    ar << m_nPixelWidth << m_nPixelHeight;
    // Where a palette handle once stood: handles never travel in archives.
    ar << DWORD(0);
    ar.Write(m_fileInfo, kFileInfoSize);
    LockedDib locked(m_hDib);
    const size_t size = locked.Size();
    if (size > 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::genericException);
    ar << DWORD(size);
    if (size)
        ar.Write(locked.Data(), UINT(size));
    CEditNode::Serialize(ar);
}

void CEditGraphic::LoadFrom(CArchive& ar)
{
    CString path;
    ar >> path;
    LONG pixelWidth, pixelHeight;
    ar >> pixelWidth >> pixelHeight;
    loaded_bounds::Require(pixelWidth >= 0 && pixelHeight >= 0 && pixelWidth <= kMaxPictureSide &&
                           pixelHeight <= kMaxPictureSide);
    DWORD formerPalette;
    ar >> formerPalette; // a handle of the program that wrote the archive: never used
    BYTE info[kFileInfoSize];
    ar.ReadExact(info, kFileInfoSize);
    DWORD size;
    ar >> size;
    ar.CheckRemaining(size, 1);
    std::vector<BYTE> bytes(size);
    if (size)
        ar.ReadExact(bytes.data(), size);

    HGLOBAL dib = nullptr;
    if (size) {
        dib = NewBlockWith(bytes.data(), bytes.size());
        if (!dib)
            throw CMemoryException();
    }
    try {
        CEditNode::Serialize(ar);
    } catch (...) {
        if (dib)
            GlobalFree(dib);
        throw;
    }

    m_strPath = path;
    std::memcpy(m_fileInfo, info, kFileInfoSize);
    if (dib) {
        Release();
        m_hDib = dib;
        m_hPalette = CreateDibPalette(dib);
    }
    m_nPixelWidth = pixelWidth;
    m_nPixelHeight = pixelHeight;
}
