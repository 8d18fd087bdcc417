#include "platform/OleDispatch.h"

#include "platform/CodePage.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

VARIANT::VARIANT(const VARIANT& other)
    : vt(other.vt), lVal(other.lVal), fltVal(other.fltVal), dblVal(other.dblVal), boolVal(other.boolVal),
      scode(other.scode), bstrVal(other.bstrVal), pdispVal(other.pdispVal)
{
    if (pdispVal)
        pdispVal->AddRef();
}

VARIANT& VARIANT::operator=(const VARIANT& other)
{
    if (this != &other) {
        VARIANT copy(other);
        Clear();
        vt = copy.vt;
        lVal = copy.lVal;
        fltVal = copy.fltVal;
        dblVal = copy.dblVal;
        boolVal = copy.boolVal;
        scode = copy.scode;
        bstrVal = std::move(copy.bstrVal);
        pdispVal = copy.pdispVal;
        copy.pdispVal = nullptr;
    }
    return *this;
}

VARIANT::~VARIANT() { Clear(); }

void VARIANT::Clear()
{
    IDispatch* held = pdispVal;
    vt = VT_EMPTY;
    lVal = 0;
    fltVal = 0;
    dblVal = 0;
    boolVal = 0;
    scode = 0;
    bstrVal.clear();
    pdispVal = nullptr;
    if (held)
        held->Release();
}

VARIANT VariantLong(LONG value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT VariantFloat(float value)
{
    VARIANT v;
    v.vt = VT_R4;
    v.fltVal = value;
    return v;
}

VARIANT VariantDouble(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT VariantBool(bool value)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT VariantString(std::u16string_view value)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = std::u16string(value);
    return v;
}

VARIANT VariantMissing()
{
    VARIANT v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

VARIANT VariantDispatch(IDispatch* object)
{
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    if (object)
        object->AddRef();
    return v;
}

bool VariantToDouble(const VARIANT& value, double& out)
{
    switch (value.vt) {
    case VT_I4: out = value.lVal; return true;
    case VT_R4: out = value.fltVal; return true;
    case VT_R8: out = value.dblVal; return true;
    case VT_BOOL: out = value.boolVal; return true;
    case VT_BSTR: {
        const std::string text = Utf16ToUtf8(value.bstrVal);
        if (text.empty())
            return false;
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        return end && *end == '\0';
    }
    default: return false;
    }
}

bool VariantToLong(const VARIANT& value, LONG& out)
{
    if (value.vt == VT_I4) {
        out = value.lVal;
        return true;
    }
    double real = 0;
    if (!VariantToDouble(value, real) || !std::isfinite(real) || std::fabs(real) > 2147483647.0)
        return false;
    out = static_cast<LONG>(std::lround(real));
    return true;
}

ULONG CDispatchObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// ---------------------------------------------------------------------------
// The server registry.

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, AutomationServerFactory>& ServerRegistry()
{
    static std::map<std::string, AutomationServerFactory> registry;
    return registry;
}

} // namespace

void RegisterAutomationServer(const std::string& progId, AutomationServerFactory factory)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    ServerRegistry()[progId] = std::move(factory);
}

void UnregisterAutomationServer(const std::string& progId)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    ServerRegistry().erase(progId);
}

bool IsAutomationServerRegistered(const std::string& progId)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return ServerRegistry().count(progId) != 0;
}

// ---------------------------------------------------------------------------
// The driver.

BOOL COleDispatchDriver::CreateDispatch(LPCSTR progId)
{
    ReleaseDispatch();
    AutomationServerFactory factory;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        const auto found = ServerRegistry().find(progId ? progId : "");
        if (found == ServerRegistry().end())
            return FALSE;
        factory = found->second;
    }
    try {
        m_lpDispatch = factory();
    } catch (...) {
        m_lpDispatch = nullptr;
    }
    return m_lpDispatch != nullptr;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch)
{
    ReleaseDispatch();
    m_lpDispatch = dispatch;
}

LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch) {
        LPDISPATCH dispatch = m_lpDispatch;
        m_lpDispatch = nullptr;
        dispatch->Release();
    }
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD kind, VARTYPE vtRet, void* result,
                                      const std::vector<VARIANT>& args)
{
    if (!m_lpDispatch)
        throw COleException(OLE_E_FAILED);
    VARIANT answer;
    EXCEPINFO exception;
    const HRESULT hr =
        m_lpDispatch->Invoke(id, LOCALE_SYSTEM_DEFAULT, kind, args, vtRet == VT_EMPTY ? nullptr : &answer, &exception);
    // The server's words name files: every character of a name is kept,
    // as the file system has it.
    if (hr == DISP_E_EXCEPTION)
        throw COleDispatchException(exception.scode, CString(Utf16ToAnsiPath(exception.description)));
    if (hr < 0)
        throw COleException(hr);
    switch (vtRet) {
    case VT_EMPTY: return;
    case VT_I4: {
        LONG value = 0;
        if (!VariantToLong(answer, value))
            throw COleException(DISP_E_TYPEMISMATCH);
        *static_cast<LONG*>(result) = value;
        return;
    }
    case VT_DISPATCH:
        if (answer.vt != VT_DISPATCH)
            throw COleException(DISP_E_TYPEMISMATCH);
        // The caller takes over the answer's reference.
        *static_cast<LPDISPATCH*>(result) = answer.pdispVal;
        answer.pdispVal = nullptr;
        answer.vt = VT_EMPTY;
        return;
    case VT_VARIANT: *static_cast<VARIANT*>(result) = answer; return;
    default: throw COleException(DISP_E_TYPEMISMATCH);
    }
}

void COleDispatchDriver::InvokeByName(const char16_t* name, WORD kind, VARTYPE vtRet, void* result,
                                      const std::vector<VARIANT>& args)
{
    if (!m_lpDispatch)
        throw COleException(OLE_E_FAILED);
    DISPID id = DISPID_UNKNOWN;
    m_lpDispatch->GetIDsOfNames(name, LOCALE_SYSTEM_DEFAULT, &id);
    InvokeHelper(id, kind, vtRet, result, args);
}

void COleDispatchDriver::PutProperty(const char16_t* name, const VARIANT& value)
{
    InvokeByName(name, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {value});
}

void COleDispatchDriver::PutPropertyById(DISPID id, const VARIANT& value)
{
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {value});
}

LPDISPATCH COleDispatchDriver::GetDispatchProperty(const char16_t* name)
{
    LPDISPATCH dispatch = nullptr;
    InvokeByName(name, DISPATCH_PROPERTYGET, VT_DISPATCH, &dispatch, {});
    return dispatch;
}

LONG COleDispatchDriver::GetLongProperty(const char16_t* name)
{
    LONG value = 0;
    InvokeByName(name, DISPATCH_PROPERTYGET, VT_I4, &value, {});
    return value;
}

VARIANT COleDispatchDriver::GetVariantProperty(const char16_t* name, const std::vector<VARIANT>& args)
{
    VARIANT value;
    InvokeByName(name, DISPATCH_PROPERTYGET, VT_VARIANT, &value, args);
    return value;
}

void COleDispatchDriver::CallMethod(const char16_t* name, const std::vector<VARIANT>& args)
{
    InvokeByName(name, DISPATCH_METHOD, VT_EMPTY, nullptr, args);
}

LPDISPATCH COleDispatchDriver::CallDispatchMethod(const char16_t* name, const std::vector<VARIANT>& args)
{
    LPDISPATCH dispatch = nullptr;
    InvokeByName(name, DISPATCH_METHOD, VT_DISPATCH, &dispatch, args);
    return dispatch;
}

LONG COleDispatchDriver::CallLongMethod(const char16_t* name, const std::vector<VARIANT>& args)
{
    LONG value = 0;
    InvokeByName(name, DISPATCH_METHOD, VT_I4, &value, args);
    return value;
}

VARIANT COleDispatchDriver::CallVariantMethod(const char16_t* name, const std::vector<VARIANT>& args)
{
    VARIANT value;
    InvokeByName(name, DISPATCH_METHOD, VT_VARIANT, &value, args);
    return value;
}

// ---------------------------------------------------------------------------
// The in-process clipboard.

namespace {

std::map<UINT, std::vector<BYTE>>& ClipboardData()
{
    static std::map<UINT, std::vector<BYTE>> data;
    return data;
}

} // namespace

void CAutomationClipboard::SetData(UINT format, std::vector<BYTE> data) { ClipboardData()[format] = std::move(data); }

const std::vector<BYTE>* CAutomationClipboard::GetData(UINT format)
{
    const auto found = ClipboardData().find(format);
    return found == ClipboardData().end() ? nullptr : &found->second;
}

void CAutomationClipboard::Clear() { ClipboardData().clear(); }
