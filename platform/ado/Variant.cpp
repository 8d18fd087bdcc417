#include "platform/ado/Variant.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

_variant_t::_variant_t(long value, VARTYPE vt) : m_vt(vt == VT_ERROR ? VT_ERROR : VT_I4), m_int(static_cast<LONG>(value)) {}

_variant_t _variant_t::FromAnsi(const char* text)
{
    return _variant_t(AnsiToUtf16(text ? text : ""));
}

_variant_t _variant_t::Null()
{
    _variant_t v;
    v.m_vt = VT_NULL;
    return v;
}

namespace {

[[noreturn]] void Mismatch()
{
    ThrowComError(DISP_E_TYPEMISMATCH, u"Type mismatch.");
}

[[noreturn]] void Overflow()
{
    ThrowComError(DISP_E_OVERFLOW, u"Overflow.");
}

double ParseNumber(const std::u16string& text)
{
    std::string ascii = Utf16ToUtf8(text);
    const char* begin = ascii.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == begin || !end || *end != '\0' || errno == ERANGE)
        Mismatch();
    return value;
}

// Rounds halves to even, as the automation conversions do.
LONG RealToLong(double value)
{
    if (!std::isfinite(value))
        Overflow();
    double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<LONG>::min() || rounded > std::numeric_limits<LONG>::max())
        Overflow();
    return static_cast<LONG>(rounded);
}

} // namespace

LONG _variant_t::ToLong() const
{
    switch (m_vt) {
    case VT_EMPTY:
        return 0;
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
        return m_int;
    case VT_R8:
        return RealToLong(m_real);
    case VT_BSTR:
        return RealToLong(ParseNumber(m_text));
    default:
        Mismatch();
    }
}

SHORT _variant_t::ToShort() const
{
    LONG value = ToLong();
    if (value < std::numeric_limits<SHORT>::min() || value > std::numeric_limits<SHORT>::max())
        Overflow();
    return static_cast<SHORT>(value);
}

double _variant_t::ToDouble() const
{
    switch (m_vt) {
    case VT_EMPTY:
        return 0;
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
        return m_int;
    case VT_R8:
        return m_real;
    case VT_BSTR:
        return ParseNumber(m_text);
    default:
        Mismatch();
    }
}

bool _variant_t::ToBool() const
{
    return m_vt == VT_BSTR ? ParseNumber(m_text) != 0 : ToDouble() != 0;
}

std::u16string _variant_t::ToText() const
{
    char buffer[64];
    switch (m_vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_I2:
    case VT_I4:
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(m_int));
        return Utf8ToUtf16(buffer);
    case VT_BOOL:
        return m_int ? u"True" : u"False";
    case VT_R8:
        std::snprintf(buffer, sizeof buffer, "%.15g", m_real);
        return Utf8ToUtf16(buffer);
    case VT_BSTR:
        return m_text;
    default:
        Mismatch();
    }
}

std::string _variant_t::ToAnsi() const
{
    return Utf16ToAnsi(ToText());
}

bool operator==(const _variant_t& a, const _variant_t& b)
{
    if (a.m_vt != b.m_vt)
        return false;
    switch (a.m_vt) {
    case VT_R8:
        return a.m_real == b.m_real;
    case VT_BSTR:
        return a.m_text == b.m_text;
    default:
        return a.m_int == b.m_int;
    }
}
