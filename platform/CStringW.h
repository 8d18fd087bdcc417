// CStringW: the program's UTF-16 text, with the interface of the framework's
// 8-bit string, conversions to and from code page 932, and its archive form
// (a 32-bit byte count 2 x length + 2, the code units and a 0 unit).
#pragma once

#include "platform/Object.h"
#include "platform/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>

class CStringW : public CObject {
    DECLARE_SERIAL(CStringW)
public:
    CStringW() = default;
    CStringW(char16_t c);
    CStringW(const char16_t* text);
    CStringW(const unsigned short* text);
    CStringW(const char* ansi);
    CStringW(std::u16string_view text);
    CStringW(const CStringW& other);
    ~CStringW() override;

    CStringW& operator=(const CStringW& other);
    CStringW& operator=(char16_t c);
    CStringW& operator=(const char16_t* text);
    // An empty ANSI string leaves the text unchanged.
    CStringW& operator=(const char* ansi);
    CStringW& operator+=(const char16_t* text);
    CStringW& operator+=(char16_t c);
    CStringW& operator+=(const CStringW& other);
    void Empty() { m_text.clear(); }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    // The code unit at index; 0 when the index lies outside the text.
    char16_t GetAt(int index) const;
    operator const char16_t*() const { return m_text.c_str(); }
    const char16_t* GetString() const { return m_text.c_str(); }
    std::u16string_view View() const { return m_text; }

    // The text in code page 932, kept in this object until the next call or
    // its destruction; null for an empty string.
    const char* GetAnsi();
    // Copies the caller owns (delete[]); null for an empty string.
    char* AllocAnsiCopy() const;
    char16_t* AllocWideCopy() const;

    int Compare(const char16_t* other) const;
    int Compare(const CStringW& other) const { return Compare(other.GetString()); }

    int Find(char16_t c) const { return Find(c, 0); }
    int Find(char16_t c, int start) const;
    int Find(const char16_t* pattern) const;
    int FindOneOf(const char16_t* set) const;
    int FindOneNotOf(const char16_t* set) const;

    int Delete(int index, int count);
    CStringW Mid(int first, int count) const;
    CStringW Left(int count) const;
    CStringW Right(int count) const;
    void TrimLeft();
    void TrimRight();
    void MakeLower();
    // printf-style formatting of UTF-16 text ("%s" takes a UTF-16 string).
    void Format(const char16_t* format, ...);

    // Whole-text character tests; each holds for an empty text.
    BOOL IsLineStartProhibited() const;
    BOOL IsAllDigits() const;
    BOOL IsMathOperatorText() const;
    BOOL IsQuoteOrLetter() const;
    BOOL IsBlank() const;

    void Serialize(CArchive& ar) override;

private:
    std::u16string m_text;
    std::unique_ptr<char[]> m_ansi;
};

bool operator==(const CStringW& a, const CStringW& b);
bool operator==(const CStringW& a, const char16_t* b);
bool operator==(const char16_t* a, const CStringW& b);
bool operator!=(const CStringW& a, const CStringW& b);
bool operator!=(const CStringW& a, const char16_t* b);
CStringW operator+(const CStringW& a, const CStringW& b);
