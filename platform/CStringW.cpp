#include "platform/CStringW.h"

#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/WideCrt.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CStringW, CObject, 1)

namespace {

// Characters that may not begin a line (kinsoku).
constexpr char16_t kLineStartProhibited[] =
    u"、。，々〉》」』】〕゛゜ゝゞ・ヽヾ！％）°’”‰′″℃!%),.:;]}";
// Characters written as operators inside a formula.
constexpr char16_t kMathOperators[] =
    u"+-/(){}[],<>±＋－×÷（）｛｝［］〔〕〈〉＜＞≦≧＝≠≒，←→↑↓｜￣∫Σ";
constexpr char16_t kFrown = 0x2322;

std::u16string FromAnsi(const char* ansi)
{
    return ansi && *ansi ? AnsiToUtf16(ansi) : std::u16string();
}

} // namespace

CStringW::CStringW(char16_t c) : m_text(1, c) {}

CStringW::CStringW(const char16_t* text) : m_text(text ? text : u"") {}

CStringW::CStringW(const unsigned short* text)
{
    for (; text && *text; ++text)
        m_text.push_back(char16_t(*text));
}

CStringW::CStringW(const char* ansi) : m_text(FromAnsi(ansi)) {}

CStringW::CStringW(std::u16string_view text) : m_text(text) {}

CStringW::CStringW(const CStringW& other) : CObject(), m_text(other.m_text) {}

CStringW::~CStringW() = default;

CStringW& CStringW::operator=(const CStringW& other)
{
    if (this != &other)
        m_text = other.m_text;
    return *this;
}

CStringW& CStringW::operator=(char16_t c)
{
    m_text.assign(1, c);
    return *this;
}

CStringW& CStringW::operator=(const char16_t* text)
{
    if (text && *text) {
        // The source may lie inside this string's own text.
        std::u16string copy(text);
        m_text.swap(copy);
    } else {
        m_text.clear();
    }
    return *this;
}

CStringW& CStringW::operator=(const char* ansi)
{
    if (ansi && *ansi)
        m_text = FromAnsi(ansi);
    return *this;
}

CStringW& CStringW::operator+=(const char16_t* text)
{
    if (text)
        m_text += std::u16string(text);
    return *this;
}

CStringW& CStringW::operator+=(char16_t c)
{
    m_text.push_back(c);
    return *this;
}

CStringW& CStringW::operator+=(const CStringW& other)
{
    m_text += other.m_text;
    return *this;
}

char16_t CStringW::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return 0;
    return m_text[static_cast<size_t>(index)];
}

const char* CStringW::GetAnsi()
{
    m_ansi.reset(AllocAnsiCopy());
    return m_ansi.get();
}

char* CStringW::AllocAnsiCopy() const
{
    if (m_text.empty())
        return nullptr;
    const std::string ansi = Utf16ToAnsi(m_text);
    // Every code unit takes at most two bytes; the buffer is zero-filled.
    const size_t size = std::max(ansi.size(), 2 * m_text.size()) + 1;
    char* buffer = new char[size]();
    std::memcpy(buffer, ansi.data(), ansi.size());
    return buffer;
}

char16_t* CStringW::AllocWideCopy() const
{
    if (m_text.empty())
        return nullptr;
    char16_t* buffer = new char16_t[m_text.size() + 1]();
    std::copy(m_text.begin(), m_text.end(), buffer);
    return buffer;
}

int CStringW::Compare(const char16_t* other) const
{
    return wcscmp(m_text.c_str(), other ? other : u"");
}

int CStringW::Find(char16_t c, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto pos = m_text.find(c, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CStringW::Find(const char16_t* pattern) const
{
    const std::u16string_view needle(pattern ? pattern : u"");
    if (needle.empty())
        return 0;
    const auto pos = m_text.find(needle);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CStringW::FindOneOf(const char16_t* set) const
{
    if (!set || !*set || m_text.empty())
        return -1;
    const auto pos = m_text.find_first_of(set);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CStringW::FindOneNotOf(const char16_t* set) const
{
    if (m_text.empty())
        return -1;
    if (!set || !*set)
        return 0;
    const auto pos = m_text.find_first_not_of(set);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CStringW::Delete(int index, int count)
{
    if (count <= 0 || m_text.empty())
        return GetLength();
    index = std::clamp(index, 0, GetLength() - 1);
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CStringW CStringW::Mid(int first, int count) const
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CStringW();
    return CStringW(std::u16string_view(m_text).substr(first, count));
}

CStringW CStringW::Left(int count) const
{
    count = std::max(count, 0);
    return CStringW(std::u16string_view(m_text).substr(0, count));
}

CStringW CStringW::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CStringW(std::u16string_view(m_text).substr(m_text.size() - count));
}

void CStringW::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && iswspace(m_text[i]))
        ++i;
    m_text.erase(0, i);
}

void CStringW::TrimRight()
{
    size_t end = m_text.size();
    while (end > 0 && iswspace(m_text[end - 1]))
        --end;
    m_text.erase(end);
}

void CStringW::MakeLower()
{
    _wcslwr(m_text.data());
}

void CStringW::Format(const char16_t* format, ...)
{
    // Callers format a few dozen units; a longer result gets a larger
    // buffer rather than being cut.
    std::vector<char16_t> buffer(1024);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 || buffer.size() >= (1u << 20)) {
            m_text.assign(buffer.data());
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CStringW::IsLineStartProhibited() const
{
    return FindOneNotOf(kLineStartProhibited) == -1;
}

BOOL CStringW::IsAllDigits() const
{
    return FindOneNotOf(u"0123456789") == -1;
}

BOOL CStringW::IsMathOperatorText() const
{
    if (m_text.size() == 1 && m_text[0] == kFrown)
        return TRUE;
    return FindOneNotOf(kMathOperators) == -1;
}

BOOL CStringW::IsQuoteOrLetter() const
{
    if (FindOneNotOf(u"'\"") == -1)
        return TRUE;
    return m_text.size() == 1 && iswalpha(m_text[0]);
}

BOOL CStringW::IsBlank() const
{
    return FindOneNotOf(u" ") == -1;
}

void CStringW::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const DWORD count = static_cast<DWORD>(2 * m_text.size() + 2);
        ar << count;
        for (char16_t unit : m_text)
            ar << WORD(unit);
        ar << WORD(0);
        return;
    }
    // The stored count is always even and at least 2; anything else, or a
    // count beyond the data, is malformed and fails the load.
    DWORD count;
    ar >> count;
    if (count < 2 || count % 2 != 0)
        throw CArchiveException(CArchiveException::genericException);
    ar.CheckRemaining(count, 1);
    std::vector<BYTE> bytes(count);
    ar.ReadExact(bytes.data(), count);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    m_text.swap(text);
}

bool operator==(const CStringW& a, const CStringW& b)
{
    return a.Compare(b) == 0;
}

bool operator==(const CStringW& a, const char16_t* b)
{
    return a.Compare(b) == 0;
}

bool operator==(const char16_t* a, const CStringW& b)
{
    return b.Compare(a) == 0;
}

bool operator!=(const CStringW& a, const CStringW& b)
{
    return a.Compare(b) != 0;
}

bool operator!=(const CStringW& a, const char16_t* b)
{
    return a.Compare(b) != 0;
}

CStringW operator+(const CStringW& a, const CStringW& b)
{
    CStringW result(a);
    result += b;
    return result;
}
