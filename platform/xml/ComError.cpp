#include "platform/xml/ComError.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace {

std::u16string StandardText(HRESULT hr)
{
    switch (hr) {
    case S_OK:
        return u"No error.";
    case E_NOTIMPL:
        return u"Not implemented.";
    case E_POINTER:
        return u"Invalid pointer.";
    case E_FAIL:
        return u"Unspecified error.";
    case E_UNEXPECTED:
        return u"Catastrophic failure.";
    case E_ACCESSDENIED:
        return u"Access is denied.";
    case E_OUTOFMEMORY:
        return u"Not enough memory.";
    case E_INVALIDARG:
        return u"The parameter is incorrect.";
    default:
        break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Unknown error 0x%08X", static_cast<unsigned>(hr));
    return Utf8ToUtf16(text);
}

} // namespace

ComError::ComError(HRESULT hr, std::u16string description)
    : m_hr(hr), m_description(std::move(description))
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    m_what = std::string(code) + ": " + Utf16ToUtf8(ErrorMessage());
}

std::u16string ComError::ErrorMessage() const
{
    return m_description.empty() ? StandardText(m_hr) : m_description;
}

void ThrowComError(HRESULT hr, std::u16string description)
{
    throw ComError(hr, std::move(description));
}
