#include "platform/Archive.h"

#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Object.h"

#include <cstring>
#include <memory>

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Deeper object nesting than any document has; it stops malicious data from
// exhausting the stack. Storing refuses the same depth, so whatever stores
// loads back.
constexpr int kMaxObjectDepth = 512;

template <typename T>
void PutLittleEndian(CArchive& ar, T value)
{
    BYTE bytes[sizeof(T)];
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = BYTE((u >> (8 * i)) & 0xFF);
    ar.Write(bytes, sizeof(T));
}

template <typename T>
T GetLittleEndian(CArchive& ar)
{
    BYTE bytes[sizeof(T)];
    ar.ReadExact(bytes, sizeof(T));
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        u |= U(bytes[i]) << (8 * i);
    return static_cast<T>(u);
}

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int, void*)
    : m_file(file), m_loading((mode & load) != 0)
{
    if (m_loading)
        m_loadArray.push_back({nullptr, false});
}

CArchive::~CArchive() = default;

void CArchive::Close()
{
    m_file = nullptr;
}

void CArchive::RequireLoading() const
{
    if (!m_loading)
        throw CArchiveException(CArchiveException::writeOnly);
    if (!m_file)
        throw CArchiveException(CArchiveException::genericException);
}

void CArchive::RequireStoring() const
{
    if (m_loading)
        throw CArchiveException(CArchiveException::readOnly);
    if (!m_file)
        throw CArchiveException(CArchiveException::genericException);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    RequireLoading();
    UINT done = 0;
    while (done < count) {
        const UINT n = m_file->Read(static_cast<BYTE*>(buffer) + done, count - done);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
    RequireStoring();
    m_file->Write(buffer, count);
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        throw CArchiveException(CArchiveException::endOfFile);
}

LONGLONG CArchive::GetRemaining() const
{
    RequireLoading();
    const LONGLONG left = m_file->GetLength() - m_file->GetPosition();
    return left > 0 ? left : 0;
}

void CArchive::CheckRemaining(LONGLONG count, LONGLONG itemSize) const
{
    if (count < 0 || itemSize < 0 || (itemSize > 0 && count > GetRemaining() / itemSize))
        throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(WORD v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(LONG v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(DWORD v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(LONGLONG v) { PutLittleEndian(*this, v); return *this; }

CArchive& CArchive::operator<<(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLittleEndian(*this, bits);
    return *this;
}

CArchive& CArchive::operator<<(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLittleEndian(*this, bits);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) { v = GetLittleEndian<BYTE>(*this); return *this; }
CArchive& CArchive::operator>>(WORD& v) { v = GetLittleEndian<WORD>(*this); return *this; }
CArchive& CArchive::operator>>(LONG& v) { v = GetLittleEndian<LONG>(*this); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { v = GetLittleEndian<DWORD>(*this); return *this; }
CArchive& CArchive::operator>>(SHORT& v) { v = static_cast<SHORT>(GetLittleEndian<WORD>(*this)); return *this; }
CArchive& CArchive::operator>>(char& v) { v = static_cast<char>(GetLittleEndian<BYTE>(*this)); return *this; }
CArchive& CArchive::operator>>(LONGLONG& v) { v = GetLittleEndian<LONGLONG>(*this); return *this; }

CArchive& CArchive::operator>>(float& v)
{
    const auto bits = GetLittleEndian<std::uint32_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    const auto bits = GetLittleEndian<std::uint64_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        *this << WORD(count);
    } else {
        *this << WORD(0xFFFF);
        *this << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD small;
    *this >> small;
    if (small != 0xFFFF)
        return small;
    DWORD big;
    *this >> big;
    return big;
}

UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_objectSchema;
    m_objectSchema = 0xFFFFFFFF;
    return schema;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    RequireStoring();
    if (!cls || cls->m_wSchema == 0xFFFF)
        throw CArchiveException(CArchiveException::badClass);
    auto found = m_storeMap.find(cls);
    if (found != m_storeMap.end()) {
        const DWORD index = found->second;
        if (index < kBigObjectTag) {
            *this << WORD(kClassTag | index);
        } else {
            *this << kBigObjectTag;
            *this << DWORD(kBigClassTag | index);
        }
        return;
    }
    *this << kNewClassTag;
    cls->Store(*this);
    if (m_storeCount >= kMaxMapCount)
        throw CArchiveException(CArchiveException::badIndex);
    m_storeMap[cls] = m_storeCount++;
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto found = m_storeMap.find(object);
    if (found != m_storeMap.end()) {
        const DWORD index = found->second;
        if (index < kBigObjectTag) {
            *this << WORD(index);
        } else {
            *this << kBigObjectTag;
            *this << index;
        }
        return;
    }
    if (m_depth >= kMaxObjectDepth)
        throw CArchiveException(CArchiveException::genericException);
    WriteClass(object->GetRuntimeClass());
    if (m_storeCount >= kMaxMapCount)
        throw CArchiveException(CArchiveException::badIndex);
    m_storeMap[object] = m_storeCount++;
    ++m_depth;
    try {
        const_cast<CObject*>(object)->Serialize(*this);
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
}

void CArchive::MapLoaded(void* entry, bool isClass)
{
    if (m_loadArray.size() >= kMaxMapCount)
        throw CArchiveException(CArchiveException::badIndex);
    m_loadArray.push_back({entry, isClass});
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema, DWORD* objectTag)
{
    RequireLoading();
    WORD tag;
    *this >> tag;
    DWORD objTag;
    if (tag == kBigObjectTag)
        *this >> objTag;
    else
        objTag = (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(objTag & kBigClassTag)) {
        if (!objectTag)
            throw CArchiveException(CArchiveException::badIndex);
        *objectTag = objTag;
        return nullptr;
    }

    CRuntimeClass* cls = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        cls = CRuntimeClass::Load(*this, &storedSchema);
        if (!cls)
            throw CArchiveException(CArchiveException::badClass);
        if (storedSchema != cls->m_wSchema)
            throw CArchiveException(CArchiveException::badSchema);
        MapLoaded(cls, true);
    } else {
        const DWORD index = objTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
            throw CArchiveException(CArchiveException::badIndex);
        cls = static_cast<CRuntimeClass*>(m_loadArray[index].pointer);
        storedSchema = cls->m_wSchema;
    }
    if (expected && !cls->IsDerivedFrom(expected))
        throw CArchiveException(CArchiveException::badClass);
    if (schema)
        *schema = storedSchema;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    return ReadObjectImpl(expected, false);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected)
{
    return ReadObjectImpl(expected, true);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* expected, bool ownedOnly)
{
    UINT schema = 0;
    DWORD objectTag = 0;
    CRuntimeClass* cls = ReadClass(expected, &schema, &objectTag);
    if (!cls) {
        if (objectTag == kNullTag)
            return nullptr;
        if (ownedOnly || objectTag >= m_loadArray.size() || m_loadArray[objectTag].isClass)
            throw CArchiveException(CArchiveException::badIndex);
        auto* object = static_cast<CObject*>(m_loadArray[objectTag].pointer);
        if (expected && !object->IsKindOf(expected))
            throw CArchiveException(CArchiveException::badClass);
        return object;
    }
    if (m_depth >= kMaxObjectDepth)
        throw CArchiveException(CArchiveException::genericException);
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object)
        throw CArchiveException(CArchiveException::badClass);
    const size_t slot = m_loadArray.size();
    MapLoaded(object.get(), false);
    m_objectSchema = schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_depth;
        // The object is destroyed below; nothing may refer to it any more.
        m_loadArray[slot].pointer = nullptr;
        m_loadArray.resize(slot);
        m_file = nullptr;
        throw;
    }
    --m_depth;
    return object.release();
}
