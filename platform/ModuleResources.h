// Data resources of the running program: blocks of bytes linked into it
// (with .incbin, say) that the program registers at start-up under a type
// and a name, and finds again by them as it would find the resources of its
// module. Names and types are texts such as "PATCHFILE" and "#201" ("#" and
// a number names an integer id), compared without regard to case.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

#include <cstddef>

typedef struct ModuleHandle* HMODULE;
typedef struct ModuleResource* HRSRC;
typedef void* LPVOID;

// The resource of a type with a name in the module (null: the running
// program); null when there is none.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Its size in bytes; 0 for a null handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// A handle to its bytes, for LockResource only; null when the resource
// has no bytes to give.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The first byte of a loaded resource (read only).
LPVOID LockResource(HGLOBAL loaded);

namespace vako::resources {
// Registers bytes (kept by the caller for the program's life) as a
// resource; a second registration of the same type and name replaces the
// first. Null data registers a resource that cannot be loaded.
void RegisterDataResource(const char* type, const char* name, const void* data, std::size_t size);
// Takes a registration back (tests).
void UnregisterDataResource(const char* type, const char* name);
} // namespace vako::resources
