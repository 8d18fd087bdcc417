#include "search/printgen/UnicodeFileGenerator.h"

#include "platform/CodePage.h"

#include <string>

void CUnicodeFileGenerator::WriteBOM(CFile& file)
{
    const unsigned char bom[2] = {0xFF, 0xFE};
    file.Write(bom, 2);
}

void CUnicodeFileGenerator::WriteNewLine(CFile& file)
{
    WriteCString(file, "\r\n");
}

void CUnicodeFileGenerator::WriteText(CFile& file, const char* text)
{
    WriteCString(file, CString(text));
}

void CUnicodeFileGenerator::WriteWide(CFile& file, std::u16string_view text)
{
    if (text.empty())
        return;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CUnicodeFileGenerator::WriteCString(CFile& file, const CString& text)
{
    const std::string& bytes = text.str();
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        WriteWide(file, AnsiToUtf16(bytes));
        return;
    }
    // ASCII is the same in both encodings: widen without a converter.
    std::u16string wide(bytes.begin(), bytes.end());
    WriteWide(file, wide);
}

void CUnicodeFileGenerator::AppendFileBody(CFile& source, CFile& destination)
{
    source.Seek(0, CFile::begin);
    source.Seek(2, CFile::current);
    char buffer[512];
    UINT read;
    do {
        read = source.Read(buffer, sizeof buffer);
        if (read > 0)
            destination.Write(buffer, read);
    } while (read == sizeof buffer);
}
