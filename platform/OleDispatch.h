// Late-bound automation: objects that answer calls by member name, the
// values those calls carry, and the driver through which a program calls
// them. Automation servers are in-process objects registered under a ProgID
// ("Word.Application"); CreateDispatch asks the registry for a new
// application object of that server and fails when none is registered.
//
// A call is made in two steps, as late binding does it: the member's name is
// looked up for its dispatch id, then the id is invoked with the kind of
// access (method, property get or put), the arguments and the wanted result
// type. A server that reports an exception makes the call throw
// COleDispatchException; any other failure throws COleException.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/VariantTypes.h"
#include "platform/WinTypes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

typedef LONG SCODE;
typedef LONG DISPID;
typedef DWORD LCID;

constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

constexpr HRESULT NOERROR = 0;
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT OLE_E_FAILED = static_cast<HRESULT>(0x80004005u);

class IDispatch;

// One value of a call. Only the field of the value's type is meaningful; a
// dispatch value holds a reference of its own.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    float fltVal = 0;
    double dblVal = 0;
    VARIANT_BOOL boolVal = 0;
    SCODE scode = 0;
    std::u16string bstrVal;
    IDispatch* pdispVal = nullptr;

    VARIANT() = default;
    VARIANT(const VARIANT& other);
    VARIANT& operator=(const VARIANT& other);
    ~VARIANT();
    void Clear();
};

VARIANT VariantLong(LONG value);
VARIANT VariantFloat(float value);
VARIANT VariantDouble(double value);
VARIANT VariantBool(bool value);
VARIANT VariantString(std::u16string_view value);
// The value of an optional argument left out.
VARIANT VariantMissing();
// Holds a new reference to the object.
VARIANT VariantDispatch(IDispatch* object);
// The value converted to a long: integers, reals (rounded), booleans and
// numeric strings; false when it has no such reading.
bool VariantToLong(const VARIANT& value, LONG& out);
bool VariantToDouble(const VARIANT& value, double& out);

// What a server tells about an exception it raised.
struct EXCEPINFO {
    SCODE scode = 0;
    std::u16string description;
};

// An object that answers late-bound calls. Arguments come in call order
// (the first parameter first). Reference counted: a pointer handed out by a
// server or by VARIANT carries one reference the receiver releases.
class IDispatch {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetIDsOfNames(const std::u16string& name, LCID locale, DISPID* id) = 0;
    virtual HRESULT Invoke(DISPID id, LCID locale, WORD kind, const std::vector<VARIANT>& args, VARIANT* result,
                           EXCEPINFO* exception) = 0;

protected:
    virtual ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

// Reference counting for server objects; starts with one reference.
class CDispatchObject : public IDispatch {
public:
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override;

private:
    ULONG m_references = 1;
};

// A failure the server reported as an exception, with its description.
class COleDispatchException : public CException {
public:
    COleDispatchException(SCODE code, CString description) : m_scError(code), m_strDescription(std::move(description))
    {}
    const char* what() const noexcept override { return "automation server exception"; }
    SCODE m_scError;
    CString m_strDescription; // code page 932, names carried whole (Utf16ToAnsiPath)
};

// Any other failing call (an unknown member, a wrong argument, a result of
// the wrong type, a server that cannot be created).
class COleException : public CException {
public:
    explicit COleException(SCODE code) : m_sc(code) {}
    const char* what() const noexcept override { return "automation call failed"; }
    SCODE m_sc;
};

// Holds one dispatch pointer of a server object and calls it.
class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    // Takes over the caller's reference (a pointer a call returned).
    explicit COleDispatchDriver(LPDISPATCH dispatch) { AttachDispatch(dispatch); }
    ~COleDispatchDriver() { ReleaseDispatch(); }
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

    // Creates a new application object of the server registered for
    // progId; FALSE when no server is registered or it fails to start.
    BOOL CreateDispatch(LPCSTR progId);
    void AttachDispatch(LPDISPATCH dispatch);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();
    BOOL IsBound() const { return m_lpDispatch != nullptr; }
    LPDISPATCH m_lpDispatch = nullptr;

    // Invokes id with kind and args; the result is converted to vtRet and
    // stored at result: a LONG for VT_I4, an LPDISPATCH (a reference the
    // caller owns) for VT_DISPATCH, a VARIANT for VT_VARIANT, nothing for
    // VT_EMPTY. Throws on failure.
    void InvokeHelper(DISPID id, WORD kind, VARTYPE vtRet, void* result, const std::vector<VARIANT>& args);
    // Looks the member's name up (the result of the look-up is not looked
    // at: an unknown name leaves DISPID_UNKNOWN and the call fails), then
    // invokes it. Nothing is cached between calls.
    void InvokeByName(const char16_t* name, WORD kind, VARTYPE vtRet, void* result, const std::vector<VARIANT>& args);

    // The shapes the wrappers use.
    void PutProperty(const char16_t* name, const VARIANT& value);
    void PutPropertyById(DISPID id, const VARIANT& value);
    LPDISPATCH GetDispatchProperty(const char16_t* name);
    LONG GetLongProperty(const char16_t* name);
    VARIANT GetVariantProperty(const char16_t* name, const std::vector<VARIANT>& args = {});
    void CallMethod(const char16_t* name, const std::vector<VARIANT>& args = {});
    LPDISPATCH CallDispatchMethod(const char16_t* name, const std::vector<VARIANT>& args = {});
    LONG CallLongMethod(const char16_t* name, const std::vector<VARIANT>& args = {});
    VARIANT CallVariantMethod(const char16_t* name, const std::vector<VARIANT>& args = {});
};

// The data a program hands to an in-process automation server for its
// Paste: one block per clipboard format (CF_DIB 8: a packed bitmap). It
// stands in for the system clipboard, which is never touched.
class CAutomationClipboard {
public:
    static void SetData(UINT format, std::vector<BYTE> data);
    // Null when nothing of the format is held.
    static const std::vector<BYTE>* GetData(UINT format);
    static void Clear();
};

// The registry of automation servers: a factory of new application objects
// per ProgID.
using AutomationServerFactory = std::function<LPDISPATCH()>;
void RegisterAutomationServer(const std::string& progId, AutomationServerFactory factory);
void UnregisterAutomationServer(const std::string& progId);
bool IsAutomationServerRegistered(const std::string& progId);
