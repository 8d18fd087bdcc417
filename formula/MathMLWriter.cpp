#include "formula/MathMLWriter.h"

#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditSigmaLimits.h"
#include "formula/CEditUnderOver.h"
#include "elements/CMathMLNode.h"
#include "model/EditKinds.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/XmlCharacters.h"

#include <memory>
#include <vector>

namespace {

constexpr WCHAR kMathMLWriterIntegralSign = 0x222B;
constexpr WCHAR kMathMLWriterSigmaSign = 0x03A3;
constexpr LONG kMathMLWriterNotePartType = 2;

// Thrown when a construct cannot be written whole; caught where the
// construct's writing began.
struct IncompleteConstruct {};

bool MathMLWriterIsLineEnd(const CQVXMLNode* node)
{
    return dynamic_cast<const CEditMathCR*>(node) != nullptr;
}

bool IsSignLeaf(const CQVXMLNode* node)
{
    return node->m_nKind == kKindEditIntegral || node->m_nKind == kKindEditSigma;
}

// A new element of kind appended to parent; the parent owns it.
CMathMLNode* AppendElement(CQVXMLNode* parent, DWORD kind)
{
    std::unique_ptr<CQVXMLNode> object(CreateNode(kind));
    auto* element = dynamic_cast<CMathMLNode*>(object.get());
    if (!element || parent->AppendChild(element) < 0)
        throw IncompleteConstruct{};
    object.release();
    return element;
}

// A construct's underline and its numbering go onto its element and the
// elements of its lines.
void CopyAfterBorder(const CEditNode& node, CQVXMLNode* element)
{
    auto* math = dynamic_cast<CMathMLNode*>(element);
    if (!math || node.Format().m_nAfterEdgeKind == 0)
        return;
    math->m_nAfterEdgeKind = node.Format().m_nAfterEdgeKind;
    math->m_nAfterEdgeWidth = node.Format().m_nAfterEdgeWidth;
    static_cast<CKasenRenbanProperties&>(*math) = node.Format();
}

enum class RunClass { kDigits, kOperators, kLetters };

RunClass ClassOf(const CStringW& text)
{
    if (text.IsAllDigits())
        return RunClass::kDigits;
    if (text.IsMathOperatorText())
        return RunClass::kOperators;
    return RunClass::kLetters;
}

bool IsSign(const CStringW& text)
{
    return text.GetLength() == 1 && (text.GetAt(0) == kMathMLWriterIntegralSign || text.GetAt(0) == kMathMLWriterSigmaSign);
}

// Characters of one format and class, written as one token element.
class TokenRun {
public:
    TokenRun(CEditMathContainer* container, CQVXMLNode* element) : m_container(container), m_element(element) {}

    void Add(CEditMathChar* character, int index)
    {
        if (m_head && Joins(*character)) {
            m_text += character->GetText();
            ++m_count;
            return;
        }
        Close();
        m_head = character;
        m_headIndex = index;
        m_text = character->GetText();
        m_count = 1;
    }

    void Close()
    {
        if (!m_head)
            return;
        const DWORD kind = m_text.IsAllDigits() && m_text.GetLength() > 0 ? ElementKind::MathMn
                           : m_text.IsMathOperatorText()                 ? ElementKind::MathMo
                                                                         : ElementKind::MathMi;
        CMathMLNode* token = AppendElement(m_element, kind);
        token->SetTextW(m_text.GetString());
        if (!IsXmlText(m_text.View()))
            m_holdable = false;
        m_head->StoreElementFormat(token);
        if (auto* op = dynamic_cast<CMathMLOperator*>(token))
            SetScriptStretch(*op);
        m_head = nullptr;
    }

    // FALSE when a token's text holds a character XML cannot hold: the
    // formula is then not written whole, so no file is saved with it.
    bool AllTextHoldable() const { return m_holdable; }

private:
    bool Joins(const CEditMathChar& character) const
    {
        // The signs stand alone, so each reads back as its sign.
        if (IsSignLeaf(m_head) || IsSignLeaf(&character) || IsSign(character.GetText()))
            return false;
        return m_head->IsSameFormat(character) && ClassOf(m_text) == ClassOf(character.GetText());
    }

    // A stretched over or under script made of one character carries the
    // construct's stretch in its operator.
    void SetScriptStretch(CMathMLOperator& op) const
    {
        if (m_count != 1)
            return;
        if (m_container->m_nKind == kKindEditOver && m_headIndex == 0) {
            op.m_bStretchy = static_cast<const CEditOver*>(m_container)->m_bOverStretched;
        } else if (m_container->m_nKind == kKindEditUnder) {
            const CEditNode* firstLineEnd = m_container->GetArgumentEnd(0);
            if (firstLineEnd && m_headIndex == m_container->IndexOfChild(firstLineEnd) + 1)
                op.m_bStretchy = static_cast<const CEditUnder*>(m_container)->m_bUnderStretched;
        }
    }

    CEditMathContainer* m_container;
    CQVXMLNode* m_element;
    CEditMathChar* m_head = nullptr;
    int m_headIndex = 0;
    int m_count = 0;
    CStringW m_text;
    bool m_holdable = true;
};

void WriteLine(CEditMathContainer* container, int first, CQVXMLNode* element, BOOL& whole)
{
    CopyAfterBorder(*container, element);
    TokenRun run(container, element);
    for (int i = first; i < container->GetChildCount(); ++i) {
        CQVXMLNode* child = container->GetChildAt(i);
        if (!child || MathMLWriterIsLineEnd(child))
            break;
        if (child->m_nKind & kKindFlagTextLeaf) {
            if (auto* character = dynamic_cast<CEditMathChar*>(child)) {
                run.Add(character, i);
                continue;
            }
        }
        run.Close();
        if (!MathNodeToMathML(static_cast<CEditNode*>(child), element))
            whole = FALSE;
    }
    run.Close();
    if (!run.AllTextHoldable())
        whole = FALSE;
}

// The start of each of count argument lines of a construct.
std::vector<int> LineStarts(const CEditMathContainer& construct, int count)
{
    if (construct.GetChildCount() == 0)
        throw IncompleteConstruct{};
    std::vector<int> starts{0};
    int at = 0;
    while (static_cast<int>(starts.size()) < count) {
        while (at < construct.GetChildCount() && !MathMLWriterIsLineEnd(construct.GetChildAt(at)))
            ++at;
        if (at >= construct.GetChildCount() - 1)
            throw IncompleteConstruct{}; // no further line end, or no line after it
        starts.push_back(++at);
    }
    return starts;
}

class ConstructWriter {
public:
    ConstructWriter(CEditMathContainer* construct, CQVXMLNode* element, int lines)
        : m_construct(construct), m_element(element), m_starts(LineStarts(*construct, lines))
    {
    }

    // Line k (from 1) as a new mrow.
    ConstructWriter& Line(int k)
    {
        CMathMLNode* row = AppendElement(m_element, ElementKind::MathMrow);
        if (!MathLineToMathML(m_construct, m_starts.at(k - 1), row))
            m_whole = FALSE;
        return *this;
    }

    // An embedded character as an mo of its own, optionally with fixed text.
    ConstructWriter& Glyph(CEditMathChar& character, const WCHAR* text = nullptr)
    {
        CMathMLNode* op = AppendElement(m_element, ElementKind::MathMo);
        op->SetTextW(text ? text : character.GetText().GetString());
        if (!IsXmlText(op->TextView()))
            m_whole = FALSE;
        character.StoreElementFormat(op);
        return *this;
    }

    ConstructWriter& None()
    {
        AppendElement(m_element, ElementKind::MathNone);
        return *this;
    }

    // The prescript holder with its two children.
    template <class First, class Second>
    ConstructWriter& Prescripts(First first, Second second)
    {
        CQVXMLNode* outer = m_element;
        m_element = AppendElement(outer, ElementKind::MathMprescripts);
        first(*this);
        second(*this);
        m_element = outer;
        return *this;
    }

    BOOL Whole() const { return m_whole; }

private:
    CEditMathContainer* m_construct;
    CQVXMLNode* m_element;
    std::vector<int> m_starts;
    BOOL m_whole = TRUE;
};

auto LineOf(int k)
{
    return [k](ConstructWriter& writer) { writer.Line(k); };
}

void NoneOf(ConstructWriter& writer)
{
    writer.None();
}

const WCHAR kMathMLWriterIntegralText[] = {kMathMLWriterIntegralSign, 0};

// Writes a construct of a known class; FALSE for a class without a form.
BOOL WriteConstruct(CEditMathContainer* node, CQVXMLNode* parent, BOOL& whole)
{
    auto element = [&](DWORD kind) {
        CMathMLNode* made = AppendElement(parent, kind);
        CopyAfterBorder(*node, made);
        return made;
    };
    auto finish = [&](const ConstructWriter& writer) { whole = writer.Whole(); };
    switch (node->m_nKind) {
    case kKindEditFrac: {
        CMathMLNode* frac = element(ElementKind::MathMfrac);
        if (auto* typed = dynamic_cast<CMathMLFrac*>(frac))
            typed->m_bBevelled = static_cast<CEditFrac*>(node)->m_bBevelled;
        finish(ConstructWriter(node, frac, 2).Line(1).Line(2));
        return TRUE;
    }
    case kKindEditRoot:
        finish(ConstructWriter(node, element(ElementKind::MathMroot), 2).Line(2).Line(1));
        return TRUE;
    case kKindEditSqrt:
        finish(ConstructWriter(node, element(ElementKind::MathMsqrt), 1).Line(1));
        return TRUE;
    case kKindEditLongdiv:
        finish(ConstructWriter(node, element(ElementKind::MathMenclose), 1).Line(1));
        return TRUE;
    case kKindEditFenced: {
        auto* fenced = static_cast<CEditFenced*>(node);
        CMathMLNode* made = element(ElementKind::MathMfenced);
        if (auto* typed = dynamic_cast<CMathMLFenced*>(made)) {
            typed->m_strOpen = fenced->m_openGlyph.GetText();
            typed->m_strClose = fenced->m_closeGlyph.GetText();
        }
        finish(ConstructWriter(node, made, 1).Line(1));
        return TRUE;
    }
    case kKindEditSub:
        finish(ConstructWriter(node, element(ElementKind::MathMsub), 2).Line(1).Line(2));
        return TRUE;
    case kKindEditSuper:
        finish(ConstructWriter(node, element(ElementKind::MathMsup), 2).Line(1).Line(2));
        return TRUE;
    case kKindEditSubsup:
        finish(ConstructWriter(node, element(ElementKind::MathMsubsup), 3).Line(1).Line(3).Line(2));
        return TRUE;
    case kKindEditPresub:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 2).Line(2).Prescripts(LineOf(1), NoneOf));
        return TRUE;
    case kKindEditPresuper:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 2).Line(2).Prescripts(NoneOf, LineOf(1)));
        return TRUE;
    case kKindEditPresubPresup:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 3).Line(3).Prescripts(LineOf(2), LineOf(1)));
        return TRUE;
    case kKindEditMulti:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 5)
                   .Line(3).Line(5).Line(4).Prescripts(LineOf(2), LineOf(1)));
        return TRUE;
    case kKindEditPresubSub:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 3)
                   .Line(2).Line(3).None().Prescripts(LineOf(1), NoneOf));
        return TRUE;
    case kKindEditOPresubSub:
        finish(ConstructWriter(node, element(ElementKind::MathMmultiscripts), 2)
                   .Glyph(static_cast<CEditOPresubSub*>(node)->m_letter).Line(2).None().Prescripts(LineOf(1), NoneOf));
        return TRUE;
    case kKindEditUnder:
        finish(ConstructWriter(node, element(ElementKind::MathMunder), 2).Line(1).Line(2));
        return TRUE;
    case kKindEditOver:
        finish(ConstructWriter(node, element(ElementKind::MathMover), 2).Line(2).Line(1));
        return TRUE;
    case kKindEditUnderover:
        finish(ConstructWriter(node, element(ElementKind::MathMunderover), 3).Line(2).Line(3).Line(1));
        return TRUE;
    case kKindEditUnder2:
        finish(ConstructWriter(node, element(ElementKind::MathMunder), 1).Line(1).Glyph(static_cast<CEditUnder2*>(node)->m_glyph));
        return TRUE;
    case kKindEditOver2:
        finish(ConstructWriter(node, element(ElementKind::MathMover), 1).Line(1).Glyph(static_cast<CEditOver2*>(node)->m_glyph));
        return TRUE;
    case kKindEditUnderover2: {
        auto* accented = static_cast<CEditUnderover2*>(node);
        finish(ConstructWriter(node, element(ElementKind::MathMunderover), 1)
                   .Line(1).Glyph(accented->m_underGlyph).Glyph(accented->m_overGlyph));
        return TRUE;
    }
    case kKindEditOUnderover:
        finish(ConstructWriter(node, element(ElementKind::MathMunderover), 2)
                   .Glyph(static_cast<CEditOUnderover*>(node)->m_operator).Line(2).Line(1));
        return TRUE;
    case kKindEditIntegralSub:
        finish(ConstructWriter(node, element(ElementKind::MathMsub), 1)
                   .Glyph(static_cast<CEditBigOperator*>(node)->m_sign.m_char, kMathMLWriterIntegralText).Line(1));
        return TRUE;
    case kKindEditIntegralSubsup:
        finish(ConstructWriter(node, element(ElementKind::MathMsubsup), 2)
                   .Glyph(static_cast<CEditBigOperator*>(node)->m_sign.m_char, kMathMLWriterIntegralText).Line(2).Line(1));
        return TRUE;
    case kKindEditSigmaSub:
        finish(ConstructWriter(node, element(ElementKind::MathMsub), 1)
                   .Glyph(static_cast<CEditBigOperator*>(node)->m_sign.m_char).Line(1));
        return TRUE;
    case kKindEditSigmaSubsup:
        finish(ConstructWriter(node, element(ElementKind::MathMsubsup), 2)
                   .Glyph(static_cast<CEditBigOperator*>(node)->m_sign.m_char).Line(2).Line(1));
        return TRUE;
    case kKindEditSigmaUnder:
        finish(ConstructWriter(node, element(ElementKind::MathMunder), 1)
                   .Glyph(static_cast<CEditSigmaLimits*>(node)->m_sign.m_char).Line(1));
        return TRUE;
    case kKindEditSigmaUnderover:
        finish(ConstructWriter(node, element(ElementKind::MathMunderover), 2)
                   .Glyph(static_cast<CEditSigmaLimits*>(node)->m_sign.m_char).Line(2).Line(1));
        return TRUE;
    case kKindEditMatrix:
        whole = MatrixToMathML(static_cast<CEditMatrix*>(node), element(ElementKind::MathMtable));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL MathLineToMathML(CEditMathContainer* container, int first, CQVXMLNode* element)
{
    if (!container || !element)
        return FALSE;
    if (container->GetChildCount() == 0 || first >= container->GetChildCount())
        return TRUE;
    BOOL whole = TRUE;
    try {
        WriteLine(container, first, element, whole);
    } catch (...) {
        return FALSE;
    }
    return whole;
}

BOOL MathNodeToMathML(CEditNode* construct, CQVXMLNode* parent)
{
    if (!construct || !parent)
        return FALSE;
    if (construct->m_nKind == kKindEditMath)
        return TRUE; // a nested root has no form of its own; paste unwraps roots
    auto* container = dynamic_cast<CEditMathContainer*>(construct);
    if (!container)
        return FALSE;
    BOOL whole = TRUE;
    try {
        if (construct->m_nKind & kKindFlagNote) {
            CMathMLNode* row = AppendElement(parent, ElementKind::MathMrow);
            row->m_nPartType = kMathMLWriterNotePartType;
            return MathLineToMathML(container, 0, row);
        }
        if (!WriteConstruct(container, parent, whole))
            return FALSE;
    } catch (...) {
        return FALSE;
    }
    return whole;
}

namespace {

// The argument lines a matrix holds: one per line end, and one more for
// content after the last line end.
int HeldLines(const CEditMatrix* matrix)
{
    int lines = 0;
    const int count = matrix->GetChildCount();
    for (int i = 0; i < count; ++i) {
        if (MathMLWriterIsLineEnd(matrix->GetChildAt(i)))
            ++lines;
    }
    if (count > 0 && !MathMLWriterIsLineEnd(matrix->GetChildAt(count - 1)))
        ++lines;
    return lines;
}

} // namespace

// A matrix whose rows × columns is not the number of lines it holds (a
// damaged archive, the clipboard) is written as it is laid out: one row per
// line, so every line is kept and no row is made up.
BOOL MatrixToMathML(CEditMatrix* matrix, CQVXMLNode* table)
{
    if (!matrix || !table)
        return FALSE;
    if (matrix->GetChildCount() == 0)
        return TRUE;
    BOOL whole = TRUE;
    try {
        if (auto* typed = dynamic_cast<CMathMLNode*>(table)) {
            if (matrix->Format().m_nBorderKind != 0) {
                typed->m_nBorderKind = matrix->Format().m_nBorderKind;
                typed->m_nBorderWidth = matrix->Format().m_nBorderWidth;
            }
            typed->m_nTextAlign = matrix->m_nTextAlign;
        }
        const int lines = HeldLines(matrix);
        const bool shaped = matrix->ArgumentCount() == lines;
        const int rows = shaped ? matrix->m_nRows : lines;
        const int columns = shaped ? matrix->m_nColumns : 1;
        int at = 0;
        bool linesLeft = true;
        for (int r = 0; r < rows; ++r) {
            CMathMLNode* row = AppendElement(table, ElementKind::MathMtr);
            if (!linesLeft) {
                AppendElement(AppendElement(row, ElementKind::MathMtd), ElementKind::MathMrow);
                continue;
            }
            for (int c = 0; c < columns && linesLeft; ++c) {
                CMathMLNode* cell = AppendElement(AppendElement(row, ElementKind::MathMtd), ElementKind::MathMrow);
                if (!MathLineToMathML(matrix, at, cell))
                    whole = FALSE;
                while (at < matrix->GetChildCount() && !MathMLWriterIsLineEnd(matrix->GetChildAt(at)))
                    ++at;
                ++at;
                linesLeft = at < matrix->GetChildCount();
            }
        }
    } catch (...) {
        return FALSE;
    }
    return whole;
}
