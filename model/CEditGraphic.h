// CEditGraphic: a picture that stands in a line of text like one large
// character, hanging from the line top. It keeps the picture as a packed
// bitmap in movable global memory with its pixel size, a palette made from
// its colour table, a file-information record (the file format code and
// the bits per pixel it was read with; the rest of the 1132 bytes is kept
// as it was read) and the path it came from. Pictures are read and written
// through the platform's picture codec and keep their colour depth.
//
// Archive form (own fields first):
//   the path (8-bit string form); pixel width and height (int32 each);
//   4 bytes where a palette handle once stood, written as 0 and ignored
//   when read (the palette is rebuilt from the bitmap); the 1132-byte
//   file-information record; the bitmap's byte count (int32, 0 when there
//   is none) and its bytes; then the CEditNode form.
// Loading reads everything before it changes the node and throws
// CArchiveException on malformed data (a byte count beyond the data among
// them); the node is then unchanged. A count of 0 keeps the node's current
// bitmap. The bitmap's bytes are kept as stored; drawing and saving check
// them and pass over a bitmap they cannot read.
#pragma once

#include "model/CEditNode.h"
#include "platform/AnsiString.h"
#include "platform/GdiHandles.h"
#include "platform/GlobalMemory.h"

class CEditGraphic : public CEditNode {
    DECLARE_SERIAL(CEditGraphic)
public:
    static constexpr DWORD kFileInfoSize = 1132;
    static constexpr size_t kFormatOffset = 0;
    static constexpr size_t kBitsPerPixelOffset = 28;

    CEditGraphic();
    ~CEditGraphic() override;

    // Frees the bitmap and the palette; pixel size 0.
    void Release();
    // Reads a picture file (path in the program's code page). The node's
    // width and height become the pixel size in logical units by the
    // mapper (a default screen mapper when null), exchanged in vertical
    // writing. Returns 1 when a picture was read; otherwise the node keeps
    // no picture and 0 is returned.
    BOOL LoadFile(const char* path, CEditMapper* mapper);
    // Takes a packed bitmap block (which the node then owns) as its picture
    // with the format code and bits per pixel to keep, sized as by
    // LoadFile. A bitmap of no pixels, or a malformed one, is freed and
    // refused (0).
    BOOL AttachDib(HGLOBAL dib, LONG format, LONG bitsPerPixel, CEditMapper* mapper);
    // The extension of the file SaveFile writes: "bmp", "jpg" or "png" for
    // pictures read as BMP, JPEG or PNG; a picture of any other format is
    // written as PNG and gets "png".
    void GetSaveExtension(CString& extension) const;
    // Writes the picture in the format GetSaveExtension names with its
    // stored bits per pixel; 1 on success, 0 otherwise.
    BOOL SaveFile(const char* path) const;

    // The format SaveFile writes for a stored format code.
    static LONG SaveFormatFor(LONG format);

    // The picture's width and height on paper, upright. The node's own
    // width runs along its line and its height across it, so in vertical
    // writing, where lines run down the paper, they are the picture's
    // height and width on paper. Print files and documents keep the size
    // on paper; the layout, the view and the archive the node's own.
    SIZE GetSizeOnPaper(BOOL vertical) const;
    void SetSizeOnPaper(SIZE size, BOOL vertical);

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    HGLOBAL GetDib() const { return m_hDib; }
    HPALETTE GetPalette() const { return m_hPalette; }
    LONG GetPixelWidth() const { return m_nPixelWidth; }
    LONG GetPixelHeight() const { return m_nPixelHeight; }
    const CString& GetPath() const { return m_strPath; }
    // A picture whose file could not be read keeps the path it was asked
    // to read, so that a save names the same file again.
    void KeepMissingPath(const CString& path)
    {
        if (!m_hDib)
            m_strPath = path;
    }
    LONG GetFileFormat() const;
    LONG GetBitsPerPixel() const;
    void SetBitsPerPixel(LONG bits);
    const BYTE* GetFileInfo() const { return m_fileInfo; }

private:
    void SetFileInfoField(size_t offset, LONG value);
    void StoreTo(CArchive& ar);
    void LoadFrom(CArchive& ar);

    HGLOBAL m_hDib = nullptr;     // owned
    LONG m_nPixelWidth = 0;
    LONG m_nPixelHeight = 0;
    HPALETTE m_hPalette = nullptr; // owned
    BYTE m_fileInfo[kFileInfoSize] = {};
    CString m_strPath;
};
