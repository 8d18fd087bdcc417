// Result codes of the XML layer and the exception its calls throw, in the
// shape of COM's HRESULT and the compiler's _com_error: a failing call
// raises ComError with its code and a UTF-16 description.
#pragma once

#include "platform/WinTypes.h"

#include <exception>
#include <string>

typedef LONG HRESULT;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_DISK_FULL = 112;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error)
{
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

class ComError : public std::exception {
public:
    ComError(HRESULT hr, std::u16string description);

    HRESULT Error() const noexcept { return m_hr; }
    // What failed, in words; empty when only the code is known.
    const std::u16string& Description() const noexcept { return m_description; }
    // The description, or the standard text of the code when there is none.
    std::u16string ErrorMessage() const;
    // The code and the description as UTF-8, for logs.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    HRESULT m_hr;
    std::u16string m_description;
    std::string m_what;
};

// Throws ComError(hr, description).
[[noreturn]] void ThrowComError(HRESULT hr, std::u16string description);
