// CFile over POSIX files and CMemFile over a growable memory block.
#pragma once

#include "platform/WinTypes.h"

#include <cstdio>
#include <string>
#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
        modeNoTruncate = 0x2000,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
        // Read as a file a document names beside itself
        // (vako::OpenDocumentPart): through no link another user may
        // change.
        typeDocumentPart = 0x100000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Opens a file whose path is given in the program's code page (932);
    // it is converted to UTF-8 for the file system. Returns FALSE on failure
    // (errno set); a file opened only to be read must be a regular file.
    virtual BOOL Open(const char* fileName, UINT openFlags);
    // Opens a file by its UTF-8 path.
    BOOL OpenUtf8(const std::string& path, UINT openFlags);
    virtual void Close();

    // Reads up to count bytes; returns the number read (0 at the end).
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes or throws CFileException.
    virtual void Write(const void* buffer, UINT count);
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    virtual LONGLONG GetPosition() const;
    virtual LONGLONG GetLength() const;
    virtual void SetLength(LONGLONG length);
    virtual void Flush();
    LONGLONG SeekToBegin() { return Seek(0, begin); }
    LONGLONG SeekToEnd() { return Seek(0, end); }

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetFilePathUtf8() const { return m_path; }
    // The last Open of a document part failed on a link another user could
    // change (typeDocumentPart): the file is left alone, unlike one that
    // is missing or closed to the user.
    bool RefusedALink() const { return m_refusedLink; }

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_refusedLink = false;
};

// A file in memory, growing as it is written. Archives of nodes (copies,
// clipboard data) are made in it.
class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // A read-only view of existing bytes, copied in.
    CMemFile(const BYTE* data, UINT size);

    BOOL Open(const char*, UINT) override { return FALSE; }
    void Close() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    LONGLONG GetPosition() const override { return static_cast<LONGLONG>(m_position); }
    LONGLONG GetLength() const override { return static_cast<LONGLONG>(m_data.size()); }
    void SetLength(LONGLONG length) override;
    void Flush() override {}

    const std::vector<BYTE>& Data() const { return m_data; }
    // Takes the bytes out of the file, leaving it empty.
    std::vector<BYTE> Detach();

private:
    size_t GrownCapacity(size_t needed) const;

    std::vector<BYTE> m_data;
    size_t m_position = 0;
    UINT m_growBytes;
};
