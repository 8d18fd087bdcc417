// CArchive: the framework's binary serialisation over a CFile, with its
// object and class tags. All integers are little-endian.
//
// Loading treats the data as untrusted: every read that runs past the end
// throws CArchiveException(endOfFile), class and object tags are checked
// against what was read before, and loaded classes against what the caller
// expects.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

class CFile;
class CObject;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }
    void Close();
    void Flush() {}
    void Abort() { m_file = nullptr; }

    // Raw bytes. Read returns the number of bytes read, which is less than
    // count only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or throws CArchiveException(endOfFile).
    void ReadExact(void* buffer, UINT count);
    // Bytes left to read (loading), so stored counts can be checked before
    // anything is allocated for them.
    LONGLONG GetRemaining() const;
    // Throws CArchiveException(endOfFile) unless count items of itemSize
    // bytes can still be read.
    void CheckRemaining(LONGLONG count, LONGLONG itemSize) const;

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(SHORT v) { return *this << WORD(v); }
    CArchive& operator<<(char v) { return *this << BYTE(v); }
    CArchive& operator<<(LONGLONG v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(SHORT& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);

    // Object graph: class tag, then the object's own Serialize. A null
    // pointer is stored as the null tag. An object stored twice is written
    // the second time as a reference to the first. Objects nested deeper
    // than loading accepts are refused with CArchiveException on both sides.
    void WriteObject(const CObject* object);
    // Reads an object of the expected class (or any class when null).
    // Throws CArchiveException(badClass) for another or unknown class.
    CObject* ReadObject(const CRuntimeClass* expected);
    // As ReadObject, but the result must be a newly created object that the
    // caller owns: a reference to an object read before (which someone
    // already owns) is refused with badIndex.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    void WriteClass(const CRuntimeClass* cls);
    // Reads a class tag; null when the tag is an object reference, whose
    // index then goes to *objectTag.
    CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);

    // Element counts of the collections: a WORD below 0xFFFF, else 0xFFFF
    // followed by a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_objectSchema = schema; }

private:
    void RequireLoading() const;
    void RequireStoring() const;
    CObject* ReadObjectImpl(const CRuntimeClass* expected, bool ownedOnly);
    void MapLoaded(void* entry, bool isClass);

    CFile* m_file;
    bool m_loading;
    UINT m_objectSchema = 0xFFFFFFFF;
    int m_depth = 0;
    // Storing: class and object pointers to their tags; tags start at 1.
    std::unordered_map<const void*, DWORD> m_storeMap;
    DWORD m_storeCount = 1;
    // Loading: what each tag stands for; entry 0 is the null tag.
    struct LoadEntry {
        void* pointer;
        bool isClass;
    };
    std::vector<LoadEntry> m_loadArray;
};
