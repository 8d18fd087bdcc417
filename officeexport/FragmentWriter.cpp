#include "officeexport/FragmentWriter.h"

#include "elements/AttributeValues.h"
#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "elements/CssColor.h"
#include "elements/ElementAttributeWriter.h"
#include "elements/ElementPath.h"
#include "elements/ElementVocabulary.h"
#include "elements/Units.h"
#include "platform/CodePage.h"
#include "platform/xml/ComError.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char16_t* const kSkeletonStart =
    u"<?xml version='1.0' encoding='Shift-JIS'?><fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'";
const char16_t* const kSkeletonEnd = u" version='1.0'><fo:block-container/></fo:root>";
const char16_t* const kHiddenAnswersEnd = u" version='1.0' id='cyukaiinvisible'><fo:block-container/></fo:root>";

std::u16string Text(const CStringW& text) { return std::u16string(text.View()); }

std::u16string Number(long value) { return Utf8ToUtf16(std::to_string(value)); }

// "%dmm" of a length in hundredths of a millimetre, whole millimetres.
std::u16string Millimetres(LONG units) { return Number(units / 100) + u"mm"; }

// "%dpt" or "%d.%dpt" of whole points and tenths.
std::u16string PointTenths(LONG units)
{
    int whole = 0;
    int tenths = 0;
    UnitsToPointTenths(units, whole, tenths);
    return tenths == 0 ? Number(whole) + u"pt" : Number(whole) + u"." + Number(tenths) + u"pt";
}

// "%dpt" or "%d.%dpt" of the magnitude rounded to a half point.
std::u16string HalfPoints(LONG units) { return Text(FormatPoints(std::abs(units))); }

template <class T> const T* As(const CQVXMLNode& node) { return dynamic_cast<const T*>(&node); }

// A failure that ends the fragment.
[[noreturn]] void Fail(const char16_t* what) { ThrowComError(E_FAIL, what); }

// Whether an XML 1.0 document can hold the text: it has no way, not even a
// character reference, to carry a control character other than tab, line
// feed and carriage return, nor U+FFFE, U+FFFF or half a surrogate pair.
bool XmlCanCarry(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r')
            return false;
        if (unit == 0xFFFE || unit == 0xFFFF || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

BOOL CFragmentWriter::WriteKuntenFragment(const CFoBlockContainer& container, const std::string& pathUtf8,
                                          CString* parseError)
{
    return Write(container, pathUtf8, false, std::u16string(kSkeletonStart) + kSkeletonEnd, parseError);
}

BOOL CFragmentWriter::WriteMathFragment(const CFoBlockContainer& container, const std::string& pathUtf8,
                                        BOOL showInTextAnswers, CString* parseError)
{
    const std::u16string skeleton =
        std::u16string(kSkeletonStart) + (showInTextAnswers ? kSkeletonEnd : kHiddenAnswersEnd);
    return Write(container, pathUtf8, true, skeleton, parseError);
}

BOOL CFragmentWriter::Write(const CFoBlockContainer& container, const std::string& pathUtf8, bool formula,
                            const std::u16string& skeleton, CString* parseError)
{
    CFoBuildContext context;
    CFragmentWriter writer(formula, context);
    try {
        writer.m_document = IXMLDOMDocumentPtr::Create();
        if (!writer.m_document.loadXML(skeleton)) {
            const IXMLDOMParseError error = writer.m_document.parseError();
            if (parseError) {
                char text[512];
                std::snprintf(text, sizeof text,
                              "XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                              static_cast<unsigned>(error.errorCode), static_cast<long>(error.line),
                              static_cast<long>(error.linepos), Utf16ToAnsi(error.reason).c_str());
                *parseError = text;
            }
            return 0;
        }
        writer.m_document.setProperty(u"SelectionLanguage", u"XPath");
        writer.m_document.setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
        const IXMLDOMNodePtr node = writer.m_document.selectSingleNode(u"//fo:block-container");
        if (!node)
            return 0;
        writer.WriteBlockContainer(container, node);
        writer.RefuseWhatXmlCannotCarry();
        writer.m_document.save(Utf8ToUtf16(pathUtf8));
        return 1;
    } catch (...) {
        // A file the failed save may have begun is no fragment.
        ::unlink(pathUtf8.c_str());
        return 0;
    }
}

void CFragmentWriter::RefuseWhatXmlCannotCarry() const
{
    // A picture's file name or a face name comes from the print as it is;
    // written raw, such a character would leave a file that does not parse.
    for (const IXMLDOMNodePtr& node : m_document.selectNodes(u"//@*|//text()")) {
        if (!XmlCanCarry(node.nodeValue()))
            Fail(u"a character XML cannot carry");
    }
}

IXMLDOMElementPtr CFragmentWriter::AppendNamed(const IXMLDOMElementPtr& parent, const std::u16string& name)
{
    const IXMLDOMElementPtr element = m_document.createElement(name);
    parent.appendChild(element);
    return element;
}

IXMLDOMElementPtr CFragmentWriter::AppendElement(const IXMLDOMElementPtr& parent, const CQVXMLNode& child)
{
    const CStringW name = ElementKindToName(child.m_nKind);
    if (name.IsEmpty())
        Fail(u"element without a name");
    return AppendNamed(parent, Text(name));
}

void CFragmentWriter::SetAttribute(const IXMLDOMElementPtr& element, const std::u16string& name,
                                   const std::u16string& value)
{
    const IXMLDOMNodePtr attribute = m_document.createAttribute(name);
    attribute.put_nodeValue(value);
    element.setAttributeNode(attribute);
}

void CFragmentWriter::WriteBlockContainer(const CFoBlockContainer& object, const IXMLDOMElementPtr& element)
{
    if (object.m_nVisibility == 2)
        SetAttribute(element, u"visibility", u"collapse");
    if (object.m_nWidth > 0)
        SetAttribute(element, u"width", Millimetres(object.m_nWidth));
    if (object.m_nHeight > 0)
        SetAttribute(element, u"height", Millimetres(object.m_nHeight));
    if (object.m_nPartType == PART_TYPE_GAI) {
        SetAttribute(element, u"id", u"gai001" + Number(++m_context.nGai));
    } else if (object.m_nPartType == PART_TYPE_KAIPAGE) {
        SetAttribute(element, u"id", u"kaipage001" + Number(++m_context.nKaipage));
        SetAttribute(element, u"break-after", u"page");
    } else if (object.m_nWidth > 0 || object.m_nHeight > 0) {
        SetAttribute(element, u"id", u"converted");
    }
    for (int i = 0; i < object.GetChildCount(); ++i) {
        const CQVXMLNode* child = object.GetChildAt(i);
        if (!child)
            continue;
        const IXMLDOMElementPtr childElement = AppendElement(element, *child);
        switch (child->m_nKind) {
        case ElementKind::FoBlock: WriteBlock(*child, childElement, u""); break;
        case ElementKind::FoFloat: WriteFloat(*child, childElement, u""); break;
        case ElementKind::FoInlineContainer: WriteInlineContainer(*child, childElement, u""); break;
        case ElementKind::FoInitialPropertySet: WritePropertySet(*child, childElement); break;
        case ElementKind::FoTableAndCaption: WriteTable(*child, childElement, u""); break;
        default: break;
        }
    }
}

void CFragmentWriter::WritePropertySet(const CQVXMLNode& object, const IXMLDOMElementPtr& element)
{
    const auto* set = As<CFoInitialPropertySet>(object);
    if (!set)
        return;
    if (set->m_nLineSpacing > 0)
        SetAttribute(element, u"line-height.optimum", PointTenths(set->m_nLineSpacing));
    if (set->m_nLetterSpacing > 0)
        SetAttribute(element, u"letter-spacing.optimum", PointTenths(set->m_nLetterSpacing));
}

namespace {

// Border-before or border-after of an inline container.
struct EdgeAttributes {
    const char16_t* style;
    const char16_t* width;
};

} // namespace

void CFragmentWriter::WriteInlineContainer(const CQVXMLNode& object, const IXMLDOMElementPtr& element,
                                           const std::u16string& path)
{
    const auto* container = As<CFoInlineContainer>(object);
    if (!container)
        return;
    auto edge = [&](LONG kind, LONG width, EdgeAttributes names) {
        if (kind == 0)
            return;
        if (kind >= 1 && kind <= 7)
            SetAttribute(element, names.style, LineKindName(kind));
        if (width == kLineWidthThick)
            SetAttribute(element, names.width, u"thick");
    };
    auto nested = [&](const char16_t* step, LONG counter) {
        return path + (path.empty() ? u"" : u"/") + Text(FormatIndexedName(CStringW(step), counter));
    };
    // The export model gives an inline container its part type as the one
    // its id names.
    switch (object.m_nIdPartType) {
    case PART_TYPE_RUBY:
        SetAttribute(element, u"id", u"ruby001" + Number(++m_context.nRuby));
        edge(container->m_nAfterEdgeKind, container->m_nAfterEdgeWidth, {u"border-after-style", u"border-after-width"});
        WriteNumbering(element, *container);
        WriteFlowChildren(object, element, path, false);
        break;
    case PART_TYPE_CYUKAI: {
        SetAttribute(element, u"id", u"cyukai001" + Number(++m_context.nCyukai));
        WriteFlowChildren(object, element, nested(u"cyukai", m_context.nCyukai), true);
        break;
    }
    case PART_TYPE_KAN_A:
    case PART_TYPE_KAN_B:
        SetAttribute(element, u"id",
                     (object.m_nIdPartType == PART_TYPE_KAN_A ? u"kanA001" : u"kanB001") + Number(++m_context.nKan));
        edge(container->m_nBeforeEdgeKind, container->m_nBeforeEdgeWidth,
             {u"border-before-style", u"border-before-width"});
        WriteNumbering(element, *container);
        WriteFlowChildren(object, element, path, false);
        break;
    case PART_TYPE_KASEN:
        SetAttribute(element, u"id", u"kasen001" + Number(++m_context.nKasen));
        WriteFlowChildren(object, element, nested(u"kasen", m_context.nKasen), true);
        break;
    default: WriteFlowChildren(object, element, path, true); break;
    }
}

// The children of a ruby or kanbun container (blocksAndContainers false:
// only fo:block is written) or of a note, numbered underline or other
// container (fo:block, fo:float and fo:table-and-caption); every child gets
// its element.
void CFragmentWriter::WriteFlowChildren(const CQVXMLNode& object, const IXMLDOMElementPtr& element,
                                        const std::u16string& path, bool blocksAndContainers)
{
    for (int i = 0; i < object.GetChildCount(); ++i) {
        const CQVXMLNode* child = object.GetChildAt(i);
        if (!child)
            continue;
        const IXMLDOMElementPtr childElement = AppendElement(element, *child);
        if (child->m_nKind == ElementKind::FoBlock)
            WriteBlock(*child, childElement, path);
        else if (blocksAndContainers && child->m_nKind == ElementKind::FoFloat)
            WriteFloat(*child, childElement, path);
        else if (blocksAndContainers && child->m_nKind == ElementKind::FoTableAndCaption)
            WriteTable(*child, childElement, path);
    }
}

void CFragmentWriter::WriteBlock(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path)
{
    if (const auto* block = As<CFoBlock>(object)) {
        static const char16_t* const kAlign[] = {u"left", u"center", u"right", u"justify"};
        if (block->m_nTextAlign >= 0 && block->m_nTextAlign <= 3)
            SetAttribute(element, u"text-align", kAlign[block->m_nTextAlign]);
        else if (block->m_nTextAlign == 4)
            SetAttribute(element, u"text-justify", u"distribute");
    }
    WriteContent(object, element, path, true);
}

void CFragmentWriter::WriteFloat(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path)
{
    if (const auto* floating = As<CFoFloat>(object)) {
        if (floating->m_nFloatSide == 1)
            SetAttribute(element, u"float", u"left");
        else if (floating->m_nFloatSide == 2)
            SetAttribute(element, u"float", u"right");
    }
    WriteContent(object, element, path, false);
}

void CFragmentWriter::WriteContent(const CQVXMLNode& object, const IXMLDOMElementPtr& element,
                                   const std::u16string& path, bool inBlock)
{
    for (int i = 0; i < object.GetChildCount(); ++i) {
        const CQVXMLNode* child = object.GetChildAt(i);
        if (!child)
            continue;
        switch (child->m_nKind) {
        case ElementKind::FoBlock: WriteBlock(*child, AppendElement(element, *child), path); break;
        case ElementKind::FoInline: WriteInline(*child, AppendElement(element, *child)); break;
        case ElementKind::FoExternalGraphic: WriteGraphic(*child, AppendElement(element, *child), path); break;
        case ElementKind::FoInlineContainer:
            if (inBlock)
                WriteInlineContainer(*child, AppendElement(element, *child), path);
            break;
        case ElementKind::FoInstreamForeignObject:
            // A kunten fragment passes formulas over.
            if (inBlock && m_formula)
                WriteMath(*child, AppendElement(element, *child));
            break;
        default: break;
        }
    }
}

void CFragmentWriter::WriteTable(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path)
{
    const CQVXMLNode* table = object.GetFirstChild();
    const CQVXMLNode* body = table ? table->GetFirstChild() : nullptr;
    if (!table || table->m_nKind != ElementKind::FoTable || !body || body->m_nKind != ElementKind::FoTableBody)
        Fail(u"malformed table");
    const IXMLDOMElementPtr bodyElement = AppendNamed(AppendNamed(element, u"fo:table"), u"fo:table-body");
    for (int r = 0; r < body->GetChildCount(); ++r) {
        const CQVXMLNode* row = body->GetChildAt(r);
        if (!row)
            continue;
        const IXMLDOMElementPtr rowElement = AppendElement(bodyElement, *row);
        for (int c = 0; c < row->GetChildCount(); ++c) {
            const CQVXMLNode* cell = row->GetChildAt(c);
            if (!cell)
                continue;
            const IXMLDOMElementPtr cellElement = AppendElement(rowElement, *cell);
            if (const auto* part = As<CFoTablePart>(*cell)) {
                if (part->m_nBorderKind == 1)
                    SetAttribute(cellElement, u"border-style", u"solid");
                if (part->m_nBorderWidth != 0)
                    SetAttribute(cellElement, u"border-width", HalfPoints(part->m_nBorderWidth));
            }
            WriteContent(*cell, cellElement, path, false);
        }
    }
}

void CFragmentWriter::WriteInline(const CQVXMLNode& object, const IXMLDOMElementPtr& element)
{
    const auto* run = As<CFoInline>(object);
    if (!run)
        return;
    // Always a text node: a CDATA section cannot hold a character the file's
    // code page lacks (it would read back as a character reference).
    if (!run->GetText().IsEmpty())
        element.appendChild(m_document.createTextNode(run->TextView()));
    if (run->m_bBlankText)
        SetAttribute(element, u"xml:space", u"preserve");
    SetAttribute(element, u"font-family", AnsiToUtf16(run->m_szFaceName));
    SetAttribute(element, u"font-size", HalfPoints(run->m_nFontSize));
    if (run->m_nFontWeight == 700)
        SetAttribute(element, u"font-weight", u"bold");
    if (run->m_nFontStyle == 1)
        SetAttribute(element, u"font-style", u"italic");
    if (run->m_nUnderlineKind != 0 || run->m_nLineThroughKind != 0) {
        std::u16string decoration;
        if (run->m_nUnderlineKind != 0)
            decoration = u"underline";
        if (run->m_nLineThroughKind != 0)
            decoration += decoration.empty() ? u"line-through" : u" line-through";
        SetAttribute(element, u"text-decoration", decoration);
    }
    auto line = [&](LONG kind, LONG width, const char16_t* styleName, const char16_t* widthName) {
        if (kind == 1 && width == kLineWidthThick) {
            SetAttribute(element, styleName, u"solid");
            SetAttribute(element, widthName, u"thick");
        } else if (kind >= 2 && kind <= 7) {
            SetAttribute(element, styleName, LineKindName(kind));
        }
    };
    line(run->m_nUnderlineKind, run->m_nUnderlineWidth, u"text-underline-style", u"text-underline-width");
    line(run->m_nLineThroughKind, run->m_nLineThroughWidth, u"text-line-through-style", u"text-line-through-width");
    if (run->m_nFontStretch != 0)
        SetAttribute(element, u"font-stretch", run->m_nFontStretch == 1 ? u"condensed" : u"expanded");
    if (run->m_crColor != 0)
        SetAttribute(element, u"color", Text(ColorToCssName(run->m_crColor)));
    if (run->m_crBackground != kNoBackground)
        SetAttribute(element, u"background-color", Text(ColorToCssName(run->m_crBackground)));
    static const char16_t* const kHatches[] = {u"horizontal", u"vertical", u"fdiagonal",
                                               u"bdiagonal",  u"cross",    u"diagcross"};
    if (run->m_nBackgroundPattern >= 1 && run->m_nBackgroundPattern <= 6)
        SetAttribute(element, u"background-image", kHatches[run->m_nBackgroundPattern - 1]);
    if (run->m_nBorderKind == 1) {
        SetAttribute(element, u"border-style", u"solid");
        if (run->m_nBorderWidth == kLineWidthThick)
            SetAttribute(element, u"border-width", u"thick");
    } else if (run->m_nBorderKind >= 2 && run->m_nBorderKind <= 7) {
        SetAttribute(element, u"border-style", LineKindName(run->m_nBorderKind));
    }
    if (run->m_nBaselineShift != 0)
        SetAttribute(element, u"baseline-shift", run->m_nBaselineShift == 1 ? u"sub" : u"super");
    if (run->m_nLetterSpacing != 0)
        SetAttribute(element, u"letter-spacing.optimum", Text(FormatPoints(run->m_nLetterSpacing)));
    WriteNumbering(element, *run);
}

void CFragmentWriter::WriteNumbering(const IXMLDOMElementPtr& element, const CKasenRenbanProperties& bango)
{
    if (bango.m_nKasenStyle <= 0)
        return;
    SetAttribute(element, u"bango-type", bango.m_nKasenStyle <= 6 ? KasenStyleName(bango.m_nKasenStyle) : u"");
    if (bango.m_nKasenStyle == 6)
        SetAttribute(element, u"bango-string", Text(bango.m_strKasenLabel));
    if (bango.m_nKasenForcedNumber > 0)
        SetAttribute(element, u"bango-force", Number(bango.m_nKasenForcedNumber));
    if (bango.m_szKasenFaceName[0] != '\0')
        SetAttribute(element, u"bango-font-family", AnsiToUtf16(bango.m_szKasenFaceName));
    if (bango.m_nKasenFontSize != 0)
        SetAttribute(element, u"bango-font-size", HalfPoints(bango.m_nKasenFontSize));
}

void CFragmentWriter::WriteGraphic(const CQVXMLNode& object, const IXMLDOMElementPtr& element,
                                   const std::u16string& path)
{
    const auto* graphic = As<CFoExternalGraphic>(object);
    if (!graphic)
        return;
    const LONG number = ++m_context.nImg;
    const IXMLDOMElementPtr img = AppendNamed(element, u"img");
    SetAttribute(img, u"src", AnsiToUtf16(graphic->m_strSrc.str()));
    const std::u16string step = Text(FormatIndexedName(CStringW(u"img"), number));
    SetAttribute(element, u"src", u"{" + path + (path.empty() ? u"" : u"/") + step + u"/@src}");
    SetAttribute(element, u"width", Millimetres(graphic->m_nAreaWidth));
    SetAttribute(element, u"height", Millimetres(graphic->m_nAreaHeight));
}

void CFragmentWriter::WriteMath(const CQVXMLNode& object, const IXMLDOMElementPtr& element)
{
    const CQVXMLNode* math = object.GetFirstChild();
    if (!math || math->m_nKind != ElementKind::MathMath)
        return;
    const IXMLDOMElementPtr mathElement = AppendNamed(element, u"math");
    if (!WriteElementAttributes(math, DomTarget{m_document, mathElement}))
        Fail(u"formula not written");
}
