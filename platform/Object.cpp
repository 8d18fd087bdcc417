#include "platform/Object.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, CRuntimeClass*>& Registry()
{
    static std::map<std::string, CRuntimeClass*> registry;
    return registry;
}

// The longest class name a stored class reference may carry.
constexpr WORD kMaxClassNameLength = 64;

} // namespace

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD length = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << WORD(m_wSchema);
    ar << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schema)
{
    WORD storedSchema, length;
    ar >> storedSchema;
    ar >> length;
    if (length >= kMaxClassNameLength)
        throw CArchiveException(CArchiveException::badClass);
    char name[kMaxClassNameLength + 1] = {};
    ar.ReadExact(name, length);
    if (schema)
        *schema = storedSchema;
    return FromName(name);
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    auto& registry = Registry();
    auto found = registry.find(className ? className : "");
    return found == registry.end() ? nullptr : found->second;
}

void CRuntimeClass::Register(CRuntimeClass* cls)
{
    Registry()[cls->m_lpszClassName] = cls;
}
