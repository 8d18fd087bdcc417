#include "platform/Exceptions.h"

#include <cerrno>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile:
        return "archive: unexpected end of data";
    case badIndex:
        return "archive: bad object index";
    case badClass:
        return "archive: unexpected or unknown class";
    case badSchema:
        return "archive: unsupported schema";
    case readOnly:
        return "archive: storing into a loading archive";
    case writeOnly:
        return "archive: loading from a storing archive";
    default:
        return "archive: malformed data";
    }
}

const char* CFileException::what() const noexcept
{
    switch (m_cause) {
    case fileNotFound:
        return "file not found";
    case badPath:
        return "bad path";
    case accessDenied:
        return "access denied";
    case diskFull:
        return "disk full";
    case endOfFile:
        return "end of file";
    case badSeek:
        return "bad seek";
    default:
        return "file error";
    }
}

CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case ENOSPC:
        return diskFull;
    case EIO:
        return hardIO;
    case EINVAL:
        return badSeek;
    default:
        return genericException;
    }
}
