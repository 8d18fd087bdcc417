// The editing slots of CEditNode: inserting characters, strings and line
// breaks at the caret, deleting backward and forward, and applying the
// default fonts and sizes to a subtree.
//
// One set of operations serves every container. They act at the caret node
// (the caret stands before it) and decide by the kind of its parent what is
// made or refused: a formula takes formula characters, a kunten mark part
// only as many characters as its mark kind allows, and line ends inside
// formulas, notes and kanbun parts are protected. Each change is recorded in
// the undo step when one is given; without a step removed nodes go to the
// document root, which keeps them while a step of its history refers to
// them. Each operation answers nonzero when it changed the tree, and
// catches its own failures (answering 0; a change already made stays, with
// its undo item).

#include "model/CEditCaret.h"
#include "model/CEditChar.h"
#include "model/CEditNode.h"
#include "model/CEditUndoRecord.h"
#include "model/CFontDefaults.h"
#include "model/CharClasses.h"
#include "model/EditTreeChanges.h"
#include "model/ProgramFlags.h"
#include "platform/Utf16Characters.h"
#include "platform/XmlCharacters.h"

#include <cstring>

namespace {

// Text in this face (external characters) keeps its face.
constexpr const char kNodeEditingGaijiFaceMark[] = "Korvane Gaiji";
// Most line ends an okurigana part holds.
constexpr int kMaxOkuriganaLineEnds = 3;

CEditNode* NodeEditingPrevEditSibling(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetPrevSibling());
}

CEditNode* NodeEditingNextEditSibling(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetNextSibling());
}

bool IsKuntenPart(const CEditNode* node)
{
    return node && node->m_nKind == kKindEditKunten;
}

// A kunten part that holds its mark kind of characters besides its line
// end takes no more.
bool IsKuntenPartFull(const CEditNode* part)
{
    return IsKuntenPart(part) && part->GetChildCount() >= edit_tree::MarkKindOf(*part) + 1;
}

// A print file holds a floating block only where a line starts: the line
// end before one stays while the block stays.
bool OpensFloatLine(const CEditNode* node)
{
    const CEditNode* next = edit_tree::IsLineEnd(node) ? NodeEditingNextEditSibling(node) : nullptr;
    return next && next->m_nKind == kKindEditFloat;
}

// A line end that the user cannot delete: in a note, a formula or a kunten
// part, the last one of an okurigana part, and the one before a floating
// block.
bool IsProtectedLineEnd(const CEditNode* node, CEditNode* parent)
{
    if (!edit_tree::IsLineEnd(node) || !parent)
        return false;
    if (OpensFloatLine(node))
        return true;
    if (HasKindFlag(parent->m_nKind, kKindFlagNote) || edit_tree::IsMathContent(parent) || IsKuntenPart(parent))
        return true;
    return parent->m_nKind == kKindEditOkurigana && parent->CountLineEnds() <= 1;
}

// The character to insert: a formula character when formula says so, a
// kanbun character in a kunten part, else an ordinary one. A typed
// character is a formula character in formula content (its parent's kind);
// a string's characters are when the caret node itself is formula content.
CEditChar* NewChar(bool formula, const CEditNode* parent)
{
    if (formula)
        return edit_tree::CreateTextLeaf(kKindEditMathChar);
    if (IsKuntenPart(parent))
        return edit_tree::CreateTextLeaf(kKindEditKanChar);
    return new CEditChar;
}

// The line end that stands before next: of the kanbun, formula or text
// family, as next is.
DWORD LineEndKindBefore(const CEditNode* next)
{
    switch (next->m_nKind) {
    case kKindEditKanChar:
    case kKindEditKanCR: return kKindEditKanCR;
    case kKindEditMathChar:
    case kKindEditMathCR: return kKindEditMathCR;
    default: return kKindEditCR;
    }
}

// Puts a new character (made by NewChar) with the caret's typing format
// (CEditCaret::GiveTypingFormat) before the caret node. FALSE when there is
// no character class for it or it cannot go in.
BOOL InsertOneChar(CEditCaret* caret, bool formula, CEditNode* parent, const CStringW& text, CEditUndoRecord* undo)
{
    caret->StepPastFloats();
    CEditChar* ch = NewChar(formula, parent);
    if (!ch)
        return FALSE;
    ch->SetText(text);
    EditFormat format = ch->Format();
    caret->GiveTypingFormat(format);
    ch->SetFormat(format);
    if (!edit_tree::InsertBefore(ch, caret->GetNode(), undo)) {
        delete ch;
        return FALSE;
    }
    return TRUE;
}

// Deletes the selection for BackSpace and Delete, with the clean-up of an
// emptied floating block.
BOOL DeleteSelectionWithCleanup(CEditCaret* caret, bool preferPrevious, CEditUndoRecord* undo)
{
    CEditNode* parent = caret->GetSelectionParent();
    const BOOL removed = caret->DeleteSelection(undo);
    if (removed)
        caret->RemoveEmptiedFloat(parent, preferPrevious, undo);
    return removed;
}

// ---- Default fonts

bool IsAsciiLetterOrQuote(WCHAR c)
{
    return c == u'\'' || c == u'"' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

CFontDefaults::Entry DefaultEntryFor(const CEditNode& leaf)
{
    const WCHAR c = leaf.GetText().GetAt(0);
    const bool ascii = c < 0x80;
    if (edit_tree::IsMathContent(&leaf)) {
        if (ascii && IsAsciiLetterOrQuote(c))
            return CFontDefaults::kMathLetter;
        CStringW sign(c);
        ToFullWidthOperator(sign);
        if (!ascii || IsMathOperatorChar(sign))
            return CFontDefaults::kMathSymbol;
        return CFontDefaults::kMathDigit;
    }
    const bool vertical = IsVerticalWriting();
    if (!ascii)
        return vertical ? CFontDefaults::kVerticalText : CFontDefaults::kText;
    if (c >= u'0' && c <= u'9')
        return vertical ? CFontDefaults::kVerticalDigit : CFontDefaults::kDigit;
    return vertical ? CFontDefaults::kVerticalAscii : CFontDefaults::kAscii;
}

bool HasGaijiFace(const CEditNode& node)
{
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, node.Format().m_logFont.lfFaceName, LF_FACESIZE);
    return std::strstr(face, kNodeEditingGaijiFaceMark) != nullptr;
}

bool IsTextLeafWithText(const CEditNode& node)
{
    return HasKindFlag(node.m_nKind, kKindFlagTextLeaf) && !node.TextView().empty();
}

// The default size of the node's kind: formula content takes the formula
// size, everything else the text size.
SIZE DefaultSizeOf(const CEditNode& node, const CFontDefaults& defaults)
{
    const LONG height =
        edit_tree::IsMathContent(&node) ? defaults.GetDefaultMathLetterSize() : defaults.GetDefaultTextSize();
    return SIZE{0, height};
}

} // namespace

// ---------------------------------------------------------------- insertion

BOOL CEditNode::InsertCharCode(CEditCaret* caret, WCHAR code, CEditUndoRecord* undo)
{
    return InsertChar(caret, CStringW(code), undo);
}

BOOL CEditNode::InsertChar(CEditCaret* caret, const CStringW& text, CEditUndoRecord* undo)
{
    try {
        CEditNode* node = caret ? caret->GetNode() : nullptr;
        // A control code, U+FFFE, U+FFFF or half a surrogate pair is no
        // character: no print file could hold it.
        if (!node || !IsWorksheetText(text.View()))
            return FALSE;
        caret->m_bViewFlag2 = FALSE;
        CEditNode* parent = node->GetEditParent();
        if (!parent)
            return FALSE;
        // A full kunten part silently takes nothing more.
        if (IsKuntenPartFull(parent))
            return TRUE;
        if (!InsertOneChar(caret, edit_tree::IsMathContent(parent), parent, text, undo))
            return FALSE;
        caret->ForgetColumn();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::InsertString(CEditCaret* caret, const CStringW& text, CEditUndoRecord* undo)
{
    try {
        CEditNode* node = caret ? caret->GetNode() : nullptr;
        if (!node || text.IsEmpty())
            return FALSE;
        caret->m_bViewFlag2 = FALSE;
        CEditNode* parent = node->GetEditParent();
        if (!parent)
            return FALSE;
        const bool formula = edit_tree::IsMathContent(node);
        const std::u16string_view units = text.View();
        for (size_t i = 0, length = 0; i < units.size(); i += length) {
            // A surrogate pair is one character.
            length = CharacterUnitsAt(units, i);
            const CStringW one(units.substr(i, length));
            // What no print file could hold is left out.
            if (!IsWorksheetText(one.View()))
                continue;
            if (!formula && IsKuntenPartFull(parent))
                continue;
            if (!InsertOneChar(caret, formula, parent, one, undo))
                return FALSE;
        }
        caret->ForgetColumn();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::InsertLineBreak(CEditCaret* caret, CEditUndoRecord* undo)
{
    try {
        CEditNode* node = caret ? caret->GetNode() : nullptr;
        CEditNode* parent = node ? node->GetEditParent() : nullptr;
        if (!parent)
            return FALSE;
        // Formulas, notes, ruby and kunten parts keep their lines; an
        // okurigana part takes at most three.
        if (edit_tree::IsMathContent(parent) || node->FindAncestorByKind(kKindEditMath, FALSE) ||
            node->FindAncestorByKind(kKindEditCyukai, FALSE))
            return FALSE;
        switch (parent->m_nKind) {
        case kKindEditRubyText:
        case kKindEditRubyBase:
        case kKindEditKunten: return FALSE;
        case kKindEditOkurigana:
            if (parent->CountLineEnds() >= kMaxOkuriganaLineEnds)
                return FALSE;
            break;
        default: break;
        }
        // The new line end takes over the format and line properties of the
        // line end that closes the caret's line.
        CEditNode* model = node->NextLineEnd();
        if (!model && edit_tree::IsLineEnd(node))
            model = node;
        const auto* modelChar = dynamic_cast<const CEditChar*>(model);
        if (!modelChar)
            return FALSE;
        CEditChar* lineEnd = edit_tree::CreateTextLeaf(LineEndKindBefore(node));
        if (!lineEnd)
            return FALSE;
        lineEnd->CopyFrom(*modelChar);
        const auto* modelLine = dynamic_cast<const CBlockLineRelatedProperties*>(modelChar);
        if (auto* line = dynamic_cast<CBlockLineRelatedProperties*>(lineEnd); line && modelLine)
            *line = *modelLine;
        if (!edit_tree::InsertBefore(lineEnd, node, undo)) {
            delete lineEnd;
            return FALSE;
        }
        caret->m_bViewFlag1 = FALSE;
        caret->m_bViewFlag2 = FALSE;
        caret->ClearSelection();
        caret->ForgetColumn();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// ---------------------------------------------------------------- deletion

BOOL CEditNode::BackSpace(CEditCaret* caret, CEditUndoRecord* undo)
{
    try {
        CEditNode* node = caret ? caret->GetNode() : nullptr;
        if (!node)
            return FALSE;
        BOOL changed = FALSE;
        if (caret->HasSelection()) {
            changed = DeleteSelectionWithCleanup(caret, true, undo);
        } else {
            CEditNode* parent = node->GetEditParent();
            CEditNode* previous = NodeEditingPrevEditSibling(node);
            if (previous && !IsProtectedLineEnd(previous, parent)) {
                edit_tree::Remove(previous, UndoId::RemoveDeleted, node, undo);
                node->m_bDirty = 1;
                changed = TRUE;
                caret->RemoveEmptiedFloat(parent, true, undo);
            }
        }
        caret->m_bViewFlag2 = FALSE;
        caret->ForgetColumn();
        return changed;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::Delete(CEditCaret* caret, CEditUndoRecord* undo)
{
    try {
        CEditNode* node = caret ? caret->GetNode() : nullptr;
        if (!node)
            return FALSE;
        caret->ForgetColumn();
        if (caret->HasSelection())
            return DeleteSelectionWithCleanup(caret, false, undo);
        // The container's closing line end is never removed.
        CEditNode* parent = node->GetEditParent();
        CEditNode* next = NodeEditingNextEditSibling(node);
        if (!next || IsProtectedLineEnd(node, parent))
            return FALSE;
        edit_tree::Remove(node, UndoId::RemoveBefore, next, undo);
        caret->m_pNode = next;
        next->m_bDirty = 1;
        caret->RemoveEmptiedFloat(parent, false, undo);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// ---------------------------------------------------------------- default fonts and sizes

BOOL CEditNode::ApplyDefaultFonts(const CFontDefaults& defaults, CEditUndoRecord* undo)
{
    try {
        if (IsTextLeafWithText(*this)) {
            if (HasGaijiFace(*this))
                return TRUE;
            const FontDefaultEntry& entry = defaults.GetEntry(DefaultEntryFor(*this));
            SetFontFace(entry.logFont.lfFaceName, undo);
            SetItalic(entry.italic != 0, undo);
            return TRUE;
        }
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CEditNode* child = GetEditChild(i))
                child->ApplyDefaultFonts(defaults, undo);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::ApplyDefaultSizes(const CFontDefaults& defaults, CEditUndoRecord* undo)
{
    try {
        SetFontSize(DefaultSizeOf(*this, defaults), undo);
        if (IsTextLeafWithText(*this))
            return TRUE;
        // Each child takes the size of its kind, then its subtree: formula
        // content the formula size (formula constructs rescale their own
        // arguments through SetFontSizeSubtree), everything else the text
        // size.
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (!child)
                continue;
            const SIZE size = DefaultSizeOf(*child, defaults);
            child->SetFontSize(size, undo);
            child->SetFontSizeSubtree(size, FALSE, undo);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
