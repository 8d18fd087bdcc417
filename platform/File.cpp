#include "platform/File.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

CFile::~CFile()
{
    if (m_file)
        std::fclose(m_file);
}

BOOL CFile::Open(const char* fileName, UINT openFlags)
{
    if (!fileName)
        return FALSE;
    return OpenUtf8(AnsiToUtf8(fileName), openFlags);
}

BOOL CFile::OpenUtf8(const std::string& path, UINT openFlags)
{
    Close();
    m_refusedLink = false;
    const bool create = (openFlags & modeCreate) != 0;
    const bool truncate = create && !(openFlags & modeNoTruncate);
    const bool write = (openFlags & (modeWrite | modeReadWrite)) != 0;
    const char* mode = "rb";
    if (write) {
        if (truncate) {
            mode = "w+b";
        } else {
            mode = "r+b";
            if (create && access(path.c_str(), F_OK) != 0)
                mode = "w+b";
        }
    }
    // A file opened to be read is read only when it is a regular file: a
    // FIFO put under its name would hold the open for ever.
    m_file = write                             ? std::fopen(path.c_str(), mode)
             : (openFlags & typeDocumentPart) ? vako::OpenDocumentPartStream(path, &m_refusedLink)
                                              : vako::OpenRegularFileStream(path);
    if (!m_file)
        return FALSE;
    m_path = path;
    return TRUE;
}

void CFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_path.clear();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!m_file)
        throw CFileException(CFileException::genericException);
    if (count == 0)
        return 0;
    const size_t n = std::fread(buffer, 1, count, m_file);
    if (n < count && std::ferror(m_file))
        throw CFileException(CFileException::hardIO, errno, m_path);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!m_file)
        throw CFileException(CFileException::genericException);
    if (count && std::fwrite(buffer, 1, count, m_file) != count)
        throw CFileException(CFileException::CauseFromErrno(errno), errno, m_path);
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!m_file)
        throw CFileException(CFileException::genericException);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (fseeko(m_file, offset, whence) != 0)
        throw CFileException(CFileException::badSeek, errno, m_path);
    return ftello(m_file);
}

LONGLONG CFile::GetPosition() const
{
    return m_file ? ftello(m_file) : 0;
}

LONGLONG CFile::GetLength() const
{
    if (!m_file)
        return 0;
    const off_t here = ftello(m_file);
    fseeko(m_file, 0, SEEK_END);
    const off_t length = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return length;
}

void CFile::SetLength(LONGLONG length)
{
    if (!m_file)
        throw CFileException(CFileException::genericException);
    std::fflush(m_file);
    if (ftruncate(fileno(m_file), length) != 0)
        throw CFileException(CFileException::CauseFromErrno(errno), errno, m_path);
}

void CFile::Flush()
{
    if (m_file)
        std::fflush(m_file);
}

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(const BYTE* data, UINT size) : m_data(data, data + size), m_growBytes(1024) {}

void CMemFile::Close()
{
    m_data.clear();
    m_position = 0;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_position >= m_data.size())
        return 0;
    const size_t n = std::min<size_t>(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

// The block grows in steps of at least the grow size, and at least by half
// of what it holds: a file written a little at a time (an archive of a large
// selection) is copied a bounded number of times, not once per step.
size_t CMemFile::GrownCapacity(size_t needed) const
{
    const size_t stepped = needed + m_growBytes - needed % m_growBytes;
    return std::max(stepped, m_data.capacity() + m_data.capacity() / 2);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const size_t needed = m_position + count;
    if (needed > m_data.size()) {
        if (needed > m_data.capacity())
            m_data.reserve(GrownCapacity(needed));
        m_data.resize(needed);
    }
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = needed;
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == begin ? 0 : from == current ? LONGLONG(m_position) : LONGLONG(m_data.size());
    const LONGLONG target = base + offset;
    if (target < 0)
        throw CFileException(CFileException::badSeek);
    m_position = static_cast<size_t>(target);
    return target;
}

void CMemFile::SetLength(LONGLONG length)
{
    if (length < 0)
        throw CFileException(CFileException::badSeek);
    m_data.resize(static_cast<size_t>(length));
    if (m_position > m_data.size())
        m_position = m_data.size();
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out;
    out.swap(m_data);
    m_position = 0;
    return out;
}
