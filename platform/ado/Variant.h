// VARIANT: a tagged value as COM automation passes it (empty, null, integers,
// reals, booleans, texts, error codes), with the conversions the callers use.
// The database layer hands field values out as VARIANTs; the automation
// layer shares the type.
#pragma once

#include "platform/WinTypes.h"
#include "platform/VariantTypes.h"
#include "platform/xml/ComError.h"

#include <string>

class _variant_t {
public:
    _variant_t() = default;
    _variant_t(short value) : m_vt(VT_I2), m_int(value) {}
    _variant_t(int value) : m_vt(VT_I4), m_int(value) {}
    _variant_t(long value, VARTYPE vt);  // VT_I4 or VT_ERROR
    _variant_t(double value) : m_vt(VT_R8), m_real(value) {}
    _variant_t(bool value) : m_vt(VT_BOOL), m_int(value ? VARIANT_TRUE : VARIANT_FALSE) {}
    _variant_t(std::u16string text) : m_vt(VT_BSTR), m_text(std::move(text)) {}
    _variant_t(const char16_t* text) : m_vt(VT_BSTR), m_text(text ? text : u"") {}
    // Text in the program's code page (932).
    static _variant_t FromAnsi(const char* text);
    static _variant_t Null();
    // An omitted optional argument of an automation call.
    static _variant_t Missing() { return _variant_t(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR); }

    VARTYPE vt() const { return m_vt; }
    bool IsEmptyOrNull() const { return m_vt == VT_EMPTY || m_vt == VT_NULL; }
    void Clear() { *this = _variant_t(); }

    // Conversions as VariantChangeType makes them; a value that does not
    // convert raises ComError (DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW).
    LONG ToLong() const;
    SHORT ToShort() const;
    double ToDouble() const;
    bool ToBool() const;
    // Empty and null give an empty text.
    std::u16string ToText() const;
    std::string ToAnsi() const;

    // The low 16 bits of the value read as a 32-bit integer, signed.
    SHORT LowWord() const { return static_cast<SHORT>(ToLong() & 0xFFFF); }

    friend bool operator==(const _variant_t& a, const _variant_t& b);

private:
    VARTYPE m_vt = VT_EMPTY;
    LONG m_int = 0;
    double m_real = 0;
    std::u16string m_text;
};

typedef _variant_t VARIANT;
