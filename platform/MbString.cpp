#include "platform/MbString.h"

namespace {

bool MbStringIsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The next character's code; a lead byte before the terminator counts alone.
unsigned NextChar(const unsigned char*& p)
{
    unsigned code = *p++;
    if (MbStringIsLeadByte(static_cast<unsigned char>(code)) && *p != 0)
        code = (code << 8) | *p++;
    return code;
}

} // namespace

int _ismbblead(unsigned int c)
{
    return c <= 0xFF && MbStringIsLeadByte(static_cast<unsigned char>(c)) ? 1 : 0;
}

bool TakeCharByte(unsigned int code, int& pending, unsigned char& leadByte, std::string& bytes)
{
    code &= 0xFF;
    if (pending) {
        bytes = {char(leadByte), char(code)};
        pending = 0;
        return true;
    }
    if (_ismbblead(code)) {
        leadByte = static_cast<unsigned char>(code);
        pending = 1;
        return false;
    }
    bytes = std::string(1, char(code));
    return true;
}

int _mbscmp(const unsigned char* a, const unsigned char* b)
{
    for (;;) {
        const unsigned ca = NextChar(a);
        const unsigned cb = NextChar(b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int _mbscmp(const char* a, const char* b)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}
