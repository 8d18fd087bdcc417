// CObject with run-time classes, dynamic creation by class name and schema
// numbers, as the archive format needs them.
#pragma once

#include "platform/WinTypes.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that cannot be archived
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // Writes the class reference as the archive stores it: schema (WORD),
    // name length (WORD) and the name's bytes.
    void Store(CArchive& ar) const;
    // Reads a class reference; returns the registered class of that name, or
    // null when no such class is registered. The stored schema goes to
    // *schema. Throws CArchiveException on malformed data.
    static CRuntimeClass* Load(CArchive& ar, UINT* schema);

    // Registered classes, looked up by name for dynamic creation.
    static CRuntimeClass* FromName(const char* className);
    static void Register(CRuntimeClass* cls);
};

// Registers a run-time class at static initialisation.
struct CClassRegistrar {
    explicit CClassRegistrar(CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                    \
public:                                                \
    static CRuntimeClass class##class_name;            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define VAKO_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, create)                       \
    CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), schema, \
                                                   create, RUNTIME_CLASS(base_name)};             \
    static CClassRegistrar s_registrar##class_name(RUNTIME_CLASS(class_name));                   \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
    VAKO_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                             \
    CObject* class_name::CreateObject() { return new class_name; }             \
    VAKO_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                        \
    CObject* class_name::CreateObject() { return new class_name; }             \
    VAKO_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, class_name::CreateObject)
