// Helpers of the MathML tests: formulas read from MathML text, written back
// as MathML text, and described as one line of text for comparison.
#pragma once

#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/MathMLFormula.h"
#include "formula/MathMLReader.h"
#include "elements/CMathMLNode.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "elements/ElementAttributeWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mathml_test {

inline std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The element tree of a math element given as text.
inline std::unique_ptr<CMathMLMath> ParseMath(std::u16string_view text)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document.loadXML(text)) << Utf8(text);
    auto math = std::make_unique<CMathMLMath>();
    EXPECT_TRUE(LoadMathMLDom(math.get(), document.documentElement()));
    return math;
}

inline std::unique_ptr<CEditMath> Read(std::u16string_view text)
{
    std::unique_ptr<CMathMLMath> math = ParseMath(text);
    return ReadFormula(math.get());
}

struct WrittenMath {
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr element;
    BOOL whole = FALSE;
};

// The formula written into a math element and that into a DOM document.
inline WrittenMath WriteDocument(CEditMath& root)
{
    WrittenMath written;
    CMathMLMath math;
    written.whole = WriteFormula(&root, &math);
    written.element = written.document.createElement(u"math");
    written.document.put_documentElement(written.element);
    if (!WriteElementAttributes(&math, {written.document, written.element}))
        written.whole = FALSE;
    return written;
}

inline std::u16string Write(CEditMath& root)
{
    WrittenMath written = WriteDocument(root);
    EXPECT_TRUE(written.whole);
    return written.element.xml();
}

inline std::u16string Ascii(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// A formula container as text: characters as themselves, "|" between
// argument lines, constructs as Name<embedded glyphs>[lines], a matrix
// with its size.
inline std::u16string Describe(const CEditNode& container)
{
    std::u16string out;
    const int count = container.GetChildCount();
    for (int i = 0; i < count; ++i) {
        const auto* child = static_cast<const CEditNode*>(container.GetChildAt(i));
        if (dynamic_cast<const CEditMathCR*>(child)) {
            if (i + 1 < count)
                out += u"|";
        } else if (child->GetChildCount() == 0 && dynamic_cast<const CEditMathChar*>(child)) {
            if (child->m_nKind != kKindEditMathChar)
                out += Ascii(child->GetRuntimeClass()->m_lpszClassName) + u":";
            out += child->TextView();
        } else {
            std::u16string name = Ascii(child->GetRuntimeClass()->m_lpszClassName);
            if (name.rfind(u"CEdit", 0) == 0)
                name = name.substr(5);
            out += name + u"[" + Describe(*child) + u"]";
        }
    }
    return out;
}

} // namespace mathml_test
