#include "formula/MathMLReader.h"

#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditLongdiv.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditMathCyukai.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditRoots.h"
#include "formula/CEditScripts.h"
#include "formula/CEditSigmaLimits.h"
#include "formula/CEditUnderOver.h"
#include "elements/CMathMLNode.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/Utf16Characters.h"
#include "platform/xml/XmlNodeView.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

constexpr WCHAR kIntegralSign = 0x222B;
constexpr WCHAR kSigmaSign = 0x03A3;
constexpr LONG kNotePartType = 2;

// Accents an over or under script may carry as a glyph; U+FE36 is no accent.
constexpr char16_t kAccentCharacters[] = u"\uFFE3\u2192\u2190\u2194\u2322\uFE35\uFE37\uFE38";
// Operators a stacked construct may carry: the accents and five more.
constexpr char16_t kArrowOperatorCharacters[] = u"\uFFE3\u2192\u2190\u2194\u2322\uFE35\uFE37\uFE38\u21C4\uFE36\uF576\uF577\uF578";

bool IsTokenKind(DWORD kind)
{
    return kind == ElementKind::MathMi || kind == ElementKind::MathMn || kind == ElementKind::MathMo ||
           kind == ElementKind::MathMtext;
}

bool IsSingleCharacterOf(const CStringW& text, const char16_t* set)
{
    if (text.GetLength() != 1)
        return false;
    return std::u16string_view(set).find(text.GetAt(0)) != std::u16string_view::npos;
}

bool IsExactly(const CStringW& text, WCHAR code)
{
    return text.GetLength() == 1 && text.GetAt(0) == code;
}

// The token a construct's test looks at: the child itself when it is a token
// element, or the only child of a plain row. Anything more (a row "Σx") has
// no tested token, so the plain construct keeps all of it.
const CQVXMLNode* TestedToken(const CQVXMLNode* child)
{
    if (!child)
        return nullptr;
    if (IsTokenKind(child->m_nKind))
        return child;
    if (child->m_nKind == ElementKind::MathMrow && child->m_nPartType != kNotePartType && child->GetChildCount() == 1) {
        const CQVXMLNode* only = child->GetChildAt(0);
        if (only && IsTokenKind(only->m_nKind))
            return only;
    }
    return nullptr;
}

const CQVXMLNode* TokenWithText(const CQVXMLNode* child, WCHAR code)
{
    const CQVXMLNode* token = TestedToken(child);
    return token && IsExactly(token->GetText(), code) ? token : nullptr;
}

const CQVXMLNode* TokenOf(const CQVXMLNode* child, const char16_t* set)
{
    const CQVXMLNode* token = TestedToken(child);
    return token && IsSingleCharacterOf(token->GetText(), set) ? token : nullptr;
}

bool IsNone(const CQVXMLNode* element)
{
    return element && element->m_nKind == ElementKind::MathNone;
}

// Appends node to target, owning it until then.
template <class Node>
Node* Append(CEditMathContainer* target, std::unique_ptr<Node> node)
{
    if (target->AppendChild(node.get()) < 0)
        throw std::bad_alloc();
    return node.release();
}

void AppendLineEnd(CEditMathContainer* target, const CQVXMLNode* format)
{
    auto lineEnd = std::make_unique<CEditMathCR>();
    if (format)
        lineEnd->ApplyElementFormat(format);
    Append(target, std::move(lineEnd));
}

// One argument line of a construct from a child element.
void FillLine(CEditMathContainer* construct, const CQVXMLNode* child)
{
    AppendLineEnd(construct, MathMLToEditNodes(child, construct));
}

template <class Construct>
Construct* Build(const CQVXMLNode* element, CEditMathContainer* target)
{
    Construct* construct = Append(target, std::make_unique<Construct>());
    ApplyMathElementFormat(*construct, element);
    return construct;
}

template <class Construct>
Construct* BuildWithLines(const CQVXMLNode* element, CEditMathContainer* target,
                          std::initializer_list<const CQVXMLNode*> lines)
{
    Construct* construct = Build<Construct>(element, target);
    for (const CQVXMLNode* line : lines)
        FillLine(construct, line);
    return construct;
}

void SetEmbedded(CEditMathChar& character, const CQVXMLNode* token)
{
    character.SetText(token->GetText());
    character.ApplyElementFormat(token);
}

const CQVXMLNode* ReadToken(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CStringW& text = element->GetText();
    if (IsExactly(text, kIntegralSign) || IsExactly(text, kSigmaSign)) {
        std::unique_ptr<CEditMathChar> sign;
        if (text.GetAt(0) == kIntegralSign)
            sign = std::make_unique<CEditIntegral>();
        else
            sign = std::make_unique<CEditSigma>();
        Append(target, std::move(sign))->ApplyElementFormat(element);
        return nullptr;
    }
    ForEachCharacter(text.View(), [&](std::u16string_view one) {
        auto character = one.size() == 1 ? std::make_unique<CEditMathChar>(static_cast<WCHAR>(one[0]))
                                         : std::make_unique<CEditMathChar>(CStringW(one));
        Append(target, std::move(character))->ApplyElementFormat(element);
    });
    return element;
}

// math, mrow and mtd: the children in order; a note when marked as one.
const CQVXMLNode* ReadRow(const CQVXMLNode* element, CEditMathContainer* target)
{
    CEditMathContainer* into = target;
    const bool note = element->m_nPartType == kNotePartType;
    if (note)
        into = Append(target, std::make_unique<CEditMathCyukai>());
    const CQVXMLNode* last = nullptr;
    for (int i = 0; i < element->GetChildCount(); ++i) {
        if (const CQVXMLNode* child = element->GetChildAt(i)) {
            if (const CQVXMLNode* result = MathMLToEditNodes(child, into))
                last = result;
        }
    }
    // A note always ends with its line end, also when it is empty.
    if (note)
        AppendLineEnd(into, last);
    return last;
}

void ReadFenced(const CQVXMLNode* element, CEditMathContainer* target)
{
    auto* fenced = Build<CEditFenced>(element, target);
    if (const auto* source = dynamic_cast<const CMathMLFenced*>(element)) {
        fenced->m_openGlyph.SetText(source->m_strOpen);
        fenced->m_closeGlyph.SetText(source->m_strClose);
    }
    const CQVXMLNode* last = nullptr;
    for (int i = 0; i < element->GetChildCount(); ++i) {
        if (const CQVXMLNode* result = MathMLToEditNodes(element->GetChildAt(i), fenced))
            last = result;
    }
    // The one line, empty fences included.
    AppendLineEnd(fenced, last);
}

void ReadSub(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* script = element->GetChildAt(1);
    if (TokenWithText(base, kIntegralSign))
        BuildWithLines<CEditIntegralSub>(element, target, {script});
    else if (const CQVXMLNode* sign = TokenWithText(base, kSigmaSign))
        SetEmbedded(BuildWithLines<CEditSigmaSub>(element, target, {script})->m_sign.m_char, sign);
    else
        BuildWithLines<CEditSub>(element, target, {base, script});
}

void ReadSubsup(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* sub = element->GetChildAt(1);
    const CQVXMLNode* sup = element->GetChildAt(2);
    if (TokenWithText(base, kIntegralSign))
        BuildWithLines<CEditIntegralSubsup>(element, target, {sup, sub});
    else if (const CQVXMLNode* sign = TokenWithText(base, kSigmaSign))
        SetEmbedded(BuildWithLines<CEditSigmaSubsup>(element, target, {sup, sub})->m_sign.m_char, sign);
    else
        BuildWithLines<CEditSubsup>(element, target, {base, sup, sub});
}

void ReadUnder(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* under = element->GetChildAt(1);
    if (const CQVXMLNode* sign = TokenWithText(base, kSigmaSign))
        SetEmbedded(BuildWithLines<CEditSigmaUnder>(element, target, {under})->m_sign.m_char, sign);
    else if (const CQVXMLNode* accent = TokenOf(under, kAccentCharacters))
        SetEmbedded(BuildWithLines<CEditUnder2>(element, target, {base})->m_glyph, accent);
    else
        BuildWithLines<CEditUnder>(element, target, {base, under});
}

void ReadOver(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* over = element->GetChildAt(1);
    if (const CQVXMLNode* accent = TokenOf(over, kAccentCharacters))
        SetEmbedded(BuildWithLines<CEditOver2>(element, target, {base})->m_glyph, accent);
    else
        BuildWithLines<CEditOver>(element, target, {over, base});
}

void ReadUnderover(const CQVXMLNode* element, CEditMathContainer* target)
{
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* under = element->GetChildAt(1);
    const CQVXMLNode* over = element->GetChildAt(2);
    const CQVXMLNode* overAccent = TokenOf(over, kAccentCharacters);
    const CQVXMLNode* underAccent = TokenOf(under, kAccentCharacters);
    if (const CQVXMLNode* sign = TokenWithText(base, kSigmaSign)) {
        SetEmbedded(BuildWithLines<CEditSigmaUnderover>(element, target, {over, under})->m_sign.m_char, sign);
    } else if (const CQVXMLNode* op = TokenOf(base, kArrowOperatorCharacters)) {
        SetEmbedded(BuildWithLines<CEditOUnderover>(element, target, {over, under})->m_operator, op);
    } else if (overAccent && underAccent) {
        auto* accented = BuildWithLines<CEditUnderover2>(element, target, {base});
        SetEmbedded(accented->m_overGlyph, overAccent);
        SetEmbedded(accented->m_underGlyph, underAccent);
    } else {
        BuildWithLines<CEditUnderover>(element, target, {over, base, under});
    }
}

void ReadMultiscripts(const CQVXMLNode* element, CEditMathContainer* target)
{
    const int count = element->GetChildCount();
    if (count != 2 && count != 4)
        return;
    const CQVXMLNode* holder = element->GetChildAt(count - 1);
    if (!holder || holder->GetChildCount() < 2)
        return;
    const CQVXMLNode* base = element->GetChildAt(0);
    const CQVXMLNode* p0 = holder->GetChildAt(0);
    const CQVXMLNode* p1 = holder->GetChildAt(1);
    const bool hasP0 = !IsNone(p0);
    const bool hasP1 = !IsNone(p1);
    if (count == 2) {
        if (hasP0 && hasP1)
            BuildWithLines<CEditPresubPresup>(element, target, {p1, p0, base});
        else if (hasP0)
            BuildWithLines<CEditPresub>(element, target, {p0, base});
        else if (hasP1)
            BuildWithLines<CEditPresuper>(element, target, {p1, base});
        return;
    }
    const CQVXMLNode* sub = element->GetChildAt(1);
    const CQVXMLNode* sup = element->GetChildAt(2);
    const bool hasSub = !IsNone(sub);
    const bool hasSup = !IsNone(sup);
    if (hasSub && hasP0 && !hasSup && !hasP1) {
        const CQVXMLNode* letter = TokenWithText(base, u'C');
        if (!letter)
            letter = TokenWithText(base, u'P');
        if (letter)
            SetEmbedded(BuildWithLines<CEditOPresubSub>(element, target, {p0, sub})->m_letter, letter);
        else
            BuildWithLines<CEditPresubSub>(element, target, {p0, base, sub});
    } else if (hasSub && hasSup && hasP0 && hasP1) {
        BuildWithLines<CEditMulti>(element, target, {p1, p0, base, sup, sub});
    }
}

// A table may be padded to at most this many times the cells it gives, plus
// a few: a ragged table of the editor's size reads, while n one-cell rows
// with one n-cell row (n² cells from 2n given) are refused.
constexpr long long kPaddedCellsPerGivenCell = 8;
constexpr long long kPaddedCellsSlack = 64;

// Rows in order, cells left to right; a row shorter than the longest gets
// empty cells, so the matrix holds rows × columns lines. A table whose
// padding would far exceed the cells it gives is refused as malformed.
void ReadTable(const CQVXMLNode* element, CEditMathContainer* target)
{
    int columns = 1;
    long long given = 0;
    for (int r = 0; r < element->GetChildCount(); ++r) {
        const int cells = element->GetChildAt(r) ? element->GetChildAt(r)->GetChildCount() : 0;
        columns = std::max(columns, cells);
        given += cells;
    }
    const long long padded = static_cast<long long>(element->GetChildCount()) * columns;
    if (padded > kPaddedCellsPerGivenCell * given + kPaddedCellsSlack)
        throw std::runtime_error("table rows far shorter than its longest row");
    auto* matrix = Append(target, std::make_unique<CEditMatrix>());
    matrix->m_nTextAlign = static_cast<const CMathMLNode*>(element)->m_nTextAlign;
    ApplyMathElementFormat(*matrix, element);
    matrix->m_nRows = element->GetChildCount();
    matrix->m_nColumns = columns;
    for (int r = 0; r < element->GetChildCount(); ++r) {
        const CQVXMLNode* row = element->GetChildAt(r);
        const int cells = row ? row->GetChildCount() : 0;
        for (int c = 0; c < columns; ++c) {
            if (c < cells)
                FillLine(matrix, row->GetChildAt(c));
            else
                AppendLineEnd(matrix, nullptr);
        }
    }
}

const CQVXMLNode* Dispatch(const CQVXMLNode* element, CEditMathContainer* target)
{
    const int count = element->GetChildCount();
    auto child = [element](int i) { return element->GetChildAt(i); };
    switch (element->m_nKind) {
    case ElementKind::MathMath:
    case ElementKind::MathMrow:
    case ElementKind::MathMtd:
        return ReadRow(element, target);
    case ElementKind::MathMi:
    case ElementKind::MathMn:
    case ElementKind::MathMo:
    case ElementKind::MathMtext:
        return ReadToken(element, target);
    case ElementKind::MathMfrac:
        if (count >= 2) {
            auto* frac = BuildWithLines<CEditFrac>(element, target, {child(0), child(1)});
            if (const auto* source = dynamic_cast<const CMathMLFrac*>(element))
                frac->m_bBevelled = source->m_bBevelled;
        }
        break;
    case ElementKind::MathMsqrt:
        if (count >= 1)
            BuildWithLines<CEditSqrt>(element, target, {child(0)});
        break;
    case ElementKind::MathMroot:
        if (count >= 2)
            BuildWithLines<CEditRoot>(element, target, {child(1), child(0)});
        break;
    case ElementKind::MathMfenced:
        ReadFenced(element, target);
        break;
    case ElementKind::MathMenclose:
        if (count >= 1)
            BuildWithLines<CEditLongdiv>(element, target, {child(0)});
        break;
    case ElementKind::MathMsub:
        if (count >= 2)
            ReadSub(element, target);
        break;
    case ElementKind::MathMsup:
        if (count >= 2)
            BuildWithLines<CEditSuper>(element, target, {child(0), child(1)});
        break;
    case ElementKind::MathMsubsup:
        if (count >= 3)
            ReadSubsup(element, target);
        break;
    case ElementKind::MathMunder:
        if (count >= 2)
            ReadUnder(element, target);
        break;
    case ElementKind::MathMover:
        if (count >= 2)
            ReadOver(element, target);
        break;
    case ElementKind::MathMunderover:
        if (count >= 3)
            ReadUnderover(element, target);
        break;
    case ElementKind::MathMmultiscripts:
        ReadMultiscripts(element, target);
        break;
    case ElementKind::MathMtable:
        if (count >= 1)
            ReadTable(element, target);
        break;
    default:
        break; // ms, mspace, mstyle, mprescripts, none, mtr ...: nothing
    }
    return nullptr;
}

} // namespace

const CQVXMLNode* MathMLToEditNodes(const CQVXMLNode* element, CEditMathContainer* target)
{
    if (!element || !target || !dynamic_cast<const CMathMLNode*>(element))
        return nullptr;
    const int before = target->GetChildCount();
    try {
        return Dispatch(element, target);
    } catch (...) {
        while (target->GetChildCount() > before)
            target->DeleteChildAt(target->GetChildCount() - 1);
        throw;
    }
}

void ApplyMathElementFormat(CEditNode& construct, const CQVXMLNode* element)
{
    const auto* math = dynamic_cast<const CMathMLNode*>(element);
    if (!math)
        return;
    EditFormat format = construct.Format();
    static_cast<CFontProperties&>(format) = *math;
    static_cast<CColorRelatedProperties&>(format) = *math;
    static_cast<CBorderPaddingBackgroundProperties&>(format) = *math;
    static_cast<CCharacterProperties&>(format) = *math;
    static_cast<CKasenRenbanProperties&>(format) = *math;
    construct.SetFormat(format);
}

namespace {

// Reads a tree in place: the names and values of its nodes are converted
// once, into buffers reused from node to node.
class DomElementReader {
public:
    bool Read(CQVXMLNode* element, XmlNodeView node)
    {
        for (XmlNodeView attribute = node.FirstAttribute(); attribute; attribute = attribute.NextSibling()) {
            const CStringW name(Utf16(attribute.QualifiedName()));
            SetElementAttribute(element, name, CStringW(Utf16(attribute.Text())));
        }
        for (XmlNodeView child = node.FirstChild(); child; child = child.NextSibling()) {
            if (!ReadChild(element, child))
                return false;
        }
        return true;
    }

private:
    bool ReadChild(CQVXMLNode* element, XmlNodeView child)
    {
        switch (child.Type()) {
        case NODE_ELEMENT: {
            const DWORD kind = ElementNameToKind(Utf16(child.QualifiedName()).c_str());
            std::unique_ptr<CQVXMLNode> object(kind ? CreateNode(kind) : nullptr);
            if (!object)
                return true; // no class for this name: skipped with its subtree
            if (!Read(object.get(), child) || element->AppendChild(object.get()) < 0)
                return false;
            object.release();
            return true;
        }
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
            element->SetTextW(Utf16(child.Content()).c_str());
            return true;
        default:
            return true;
        }
    }

    const std::u16string& Utf16(std::string_view utf8)
    {
        XmlNodeView::ToUtf16(utf8, m_buffer);
        return m_buffer;
    }

    std::u16string m_buffer;
};

} // namespace

BOOL LoadMathMLDom(CQVXMLNode* element, const IXMLDOMNodePtr& node)
{
    if (!element || !node)
        return FALSE;
    try {
        return DomElementReader().Read(element, XmlNodeView::Of(node)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
