#include "platform/AnsiString.h"

#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The first byte of a double-byte character in code page 932. Case changes
// and trimming must not touch trail bytes, which may look like ASCII.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

template <typename Change>
void ChangeSingleBytes(std::string& text, Change change)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            ++i;
            continue;
        }
        text[i] = static_cast<char>(change(c));
    }
}

bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_text[index] : '\0';
}

void CString::SetAt(int index, char c)
{
    if (index >= 0 && index < GetLength())
        m_text[index] = c;
}

int CString::Compare(const char* other) const
{
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const
{
    return strcasecmp(m_text.c_str(), other ? other : "");
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto pos = m_text.find(c, start);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const auto pos = m_text.find(sub, start);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char c) const
{
    const auto pos = m_text.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* set) const
{
    if (!set || !*set)
        return -1;
    const auto pos = m_text.find_first_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CString();
    return CString(m_text.substr(first, count));
}

CString CString::Left(int count) const
{
    return CString(m_text.substr(0, std::max(count, 0)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - count));
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && IsSpace(static_cast<unsigned char>(m_text[i])))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t end = m_text.size();
    while (end > 0 && IsSpace(static_cast<unsigned char>(m_text[end - 1])))
        --end;
    m_text.erase(end);
    return *this;
}

void CString::MakeLower()
{
    ChangeSingleBytes(m_text, [](unsigned char c) { return std::tolower(c); });
}

void CString::MakeUpper()
{
    ChangeSingleBytes(m_text, [](unsigned char c) { return std::toupper(c); });
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText)
        return 0;
    const std::string from(oldText), to(newText ? newText : "");
    int count = 0;
    for (size_t pos = m_text.find(from); pos != std::string::npos; pos = m_text.find(from, pos + to.size())) {
        m_text.replace(pos, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(index, count);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(index, text ? text : "");
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        m_text.clear();
        return;
    }
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(needed);
    m_text = std::move(out);
}

CArchive& operator<<(CArchive& ar, const CString& s)
{
    const DWORD length = static_cast<DWORD>(s.m_text.size());
    if (length < 0xFF) {
        ar << BYTE(length);
    } else if (length < 0xFFFE) {
        ar << BYTE(0xFF);
        ar << WORD(length);
    } else {
        ar << BYTE(0xFF);
        ar << WORD(0xFFFF);
        ar << length;
    }
    ar.Write(s.m_text.data(), length);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s)
{
    auto readLength = [&ar](bool& wide) -> DWORD {
        BYTE small;
        ar >> small;
        if (small < 0xFF)
            return small;
        WORD middle;
        ar >> middle;
        if (middle == 0xFFFE) {
            wide = true;
            return DWORD(-1); // the real length follows
        }
        if (middle < 0xFFFF)
            return middle;
        DWORD big;
        ar >> big;
        return big;
    };
    bool wide = false;
    DWORD length = readLength(wide);
    if (wide) {
        bool again = false;
        length = readLength(again);
        if (again)
            throw CArchiveException(CArchiveException::genericException);
        ar.CheckRemaining(length, 2);
        std::u16string text(length, u'\0');
        for (auto& unit : text) {
            WORD w;
            ar >> w;
            unit = char16_t(w);
        }
        s.m_text = Utf16ToAnsi(text);
        return ar;
    }
    ar.CheckRemaining(length, 1);
    std::string text(length, '\0');
    ar.ReadExact(text.data(), length);
    s.m_text = std::move(text);
    return ar;
}
