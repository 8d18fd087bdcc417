// The clipboard: copy and cut of the selected nodes in the program's own
// format (the archive of the node list), plain-text and picture copies, and
// paste of the own format, text and pictures from other programs.
#include "editor/CTovikView.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "editor/ui/ClipboardNodes.h"
#include "formula/CEditKanChar.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "model/CEditCR.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "model/CTovikCntrItem.h"
#include "model/EditTreeChanges.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

using clipboard_nodes::DeleteNodes;
using clipboard_nodes::DropPointsLabels;
using clipboard_nodes::FilterForAnswer;
using clipboard_nodes::LoadPastedNodes;
using clipboard_nodes::PlainLineEnds;
using clipboard_nodes::TakeWritingDirection;

namespace {

constexpr DWORD kViewClipboardKindKanbunBlock = 0xa0001011;
constexpr LONG kPastedPictureFormat = 75;

void ShowSystemError(int error)
{
    const CTovikApp* app = GetTovikApp();
    vako::ui::ShowMessageBox(Utf8ToAnsi(std::strerror(error)).c_str(), app ? app->m_strAppTitle : CString(), MB_OK);
}

// The blocks that stand directly in the worksheet: question paragraphs,
// text boxes and page breaks.
bool IsWorksheetBlock(const CEditNode* node)
{
    const DWORD kind = node->m_nKind;
    return kind == kKindEditSentence || kind == kKindEditGai || kind == kKindEditKaiPage;
}

// The base or the reading of a ruby: parts that stand only in a ruby.
bool IsRubyPart(const CEditNode* node)
{
    return node->m_nKind == kKindEditRubyBase || node->m_nKind == kKindEditRubyText;
}

template <class T>
CEditNode* CopyCharacterAs(CEditNode* node)
{
    auto* copy = new T;
    if (const auto* character = dynamic_cast<const CEditChar*>(node))
        copy->CopyFrom(*character);
    delete node;
    return copy;
}

} // namespace

UINT CTovikView::PrivateClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatA("QV_CF_LIST_CHAR");
    return format;
}

void CTovikView::CollectSelection()
{
    m_clipboardNodes.RemoveAll();
    // A page break's one line end carries only its on-screen label, which
    // is no text of the worksheet: nothing of it is copied.
    CEditNode* parent = m_caret.GetSelectionParent();
    if (parent && parent->m_nKind == kKindEditKaiPage)
        return;
    // Paragraphs selected whole are taken with the rest of their questions,
    // which a cut removes with them.
    for (CEditNode* child : m_caret.SelectedNodes())
        m_clipboardNodes.AddTail(child);
}

void CTovikView::OnEditCopy()
{
    try {
        if (!m_caret.m_pAnchor)
            return;
        CollectSelection();
        const int error = clipboard_nodes::PutNodesOnClipboard(m_clipboardNodes, PrivateClipboardFormat());
        m_clipboardNodes.RemoveAll();
        if (error)
            ShowSystemError(error);
    } catch (...) {
        m_clipboardNodes.RemoveAll();
    }
}

void CTovikView::OnEditCut()
{
    try {
        if (!m_caret.m_pAnchor)
            return;
        OnEditCopy();
        auto* record = new CEditUndoRecord;
        CEditNode* parent = m_caret.GetSelectionParent();
        if (DeleteSelectionMarked(record)) {
            // A floating block left with only its line end goes too, as
            // after a deletion: a file keeps no empty block.
            m_caret.RemoveEmptiedFloat(parent, false, record);
            PlaceCaret(TRUE);
            OnUpdate(nullptr, kHintLayout, nullptr);
        }
        CommitUndoRecord(record);
    } catch (...) {
    }
}

BOOL CTovikView::DeleteSelectionMarked(CEditUndoRecord* record)
{
    CEditNode* parent = m_caret.m_pAnchor ? m_caret.GetSelectionParent() : nullptr;
    if (!parent || !m_caret.DeleteSelection(record))
        return FALSE;
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
    // Text taken out of a paragraph changes its question; questions taken
    // out whole change no other (the caret then stands in the next one).
    record->MarkParagraphOf(parent);
    return TRUE;
}

void CTovikView::OnCopyPlainText()
{
    try {
        if (!m_caret.m_pAnchor)
            return;
        m_clipboardNodes.RemoveAll();
        CStringW text;
        for (const CEditNode* child : m_caret.SelectedNodes()) {
            if ((child->m_nKind & kKindFlagEditNode) && child->IsCaretStop()) {
                CStringW part;
                child->GetSubtreeText(part);
                text += part;
            }
        }
        const std::u16string_view units = text.View();
        std::u16string withZero(units);
        withZero.push_back(u'\0');
        HGLOBAL block = GlobalAllocCopy(withZero.data(), withZero.size() * sizeof(char16_t));
        if (!block)
            return;
        COleDataSource source;
        source.CacheGlobalData(CF_UNICODETEXT, block);
        source.SetClipboard();
    } catch (...) {
    }
}

void CTovikView::OnCopyObject()
{
    try {
        if (!m_caret.m_pAnchor)
            return;
        m_clipboardNodes.RemoveAll();
        for (CEditNode* child : m_caret.SelectedNodes()) {
            // An embedded object offers the picture it keeps of itself.
            HGLOBAL picture = nullptr;
            if (auto* object = dynamic_cast<CEditObject*>(child->FindDescendantByKind(kKindEditObject))) {
                if (CTovikCntrItem* item = object->GetClientItem())
                    picture = item->GetPresentation();
            } else if (auto* graphic = dynamic_cast<CEditGraphic*>(child->FindDescendantByKind(kKindEditGraphic))) {
                picture = graphic->GetDib();
            } else {
                continue;
            }
            const std::vector<BYTE> bytes = GlobalBytes(picture);
            if (HGLOBAL copy = bytes.empty() ? nullptr : GlobalAllocCopy(bytes.data(), bytes.size())) {
                COleDataSource source;
                source.CacheGlobalData(CF_DIB, copy);
                source.SetClipboard();
            }
            return;
        }
    } catch (...) {
    }
}

void CTovikView::OnEditPaste()
{
    try {
        LeaveLockedKanbunBlock();
        COleDataObject data;
        if (!data.AttachClipboard())
            return;
        if (data.IsDataAvailable(PrivateClipboardFormat()))
            PasteNodes(data);
        else if (data.IsDataAvailable(CF_UNICODETEXT) || data.IsDataAvailable(CF_TEXT))
            PasteText(data);
        else if (data.IsDataAvailable(CF_DIB))
            PastePicture(data);
    } catch (...) {
    }
}

void CTovikView::PasteNodes(COleDataObject& data)
{
    HGLOBAL block = data.GetGlobalData(PrivateClipboardFormat());
    const std::vector<BYTE> bytes = GlobalBytes(block);
    GlobalFree(block);
    std::vector<CEditNode*> nodes;
    if (!LoadPastedNodes(bytes, nodes))
        return;
    if (clipboard_nodes::HoldsWholeQuestions(nodes) && PasteWholeQuestions(nodes))
        return;
    DropPointsLabels(nodes);
    PlainLineEnds(nodes);
    if (!m_caret.GetNode()) {
        // Nowhere to put them: the loaded nodes go again.
        DeleteNodes(nodes);
        return;
    }

    auto* record = new CEditUndoRecord;
    DeleteSelectionMarked(record);
    m_caret.ClearSelection();
    // Pasted blocks open into a paragraph, never between the worksheet's
    // own blocks.
    if (CEditNode* node = m_caret.GetNode(); node && node->GetEditParent() == GetRoot())
        if (CEditNode* leaf = node->FirstCaretLeaf())
            m_caret.PutBefore(leaf);
    m_caret.StepPastFloats();
    if (CEditNode* node = m_caret.GetNode(); node && node->FindAncestorByMask(kKindFlagNote, FALSE))
        FilterForAnswer(nodes);
    TakeWritingDirection(nodes, m_mapper.IsVertical());

    for (size_t i = 0; i < nodes.size(); ++i) {
        // A node that cannot go where the caret is ends the paste; it is
        // gone already, those after it go too.
        if (!InsertPastedNode(nodes[i], record)) {
            std::vector<CEditNode*> rest(nodes.begin() + long(i) + 1, nodes.end());
            DeleteNodes(rest);
            break;
        }
    }
    KeepPointsLabelOnFirstLine(record);
    record->MarkParagraphOf(m_caret.GetNode());
    CommitUndoRecord(record);
    m_clipboardNodes.RemoveAll();
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
    PlaceCaret(TRUE);
    OnUpdate(nullptr, kHintLayout, nullptr);
}

namespace {

// The child of the root that holds node; null outside the root's tree.
CEditNode* BlockOf(CEditNode* node, const CEditPrint* root)
{
    while (node && node->GetEditParent() != root)
        node = node->GetEditParent();
    return node;
}

// Nothing but the question number, blanks and hidden nodes stands before
// the caret node in block: the caret is at the very start of its text.
bool AtBlockStart(const CEditNode* block, const CEditNode* caretNode)
{
    for (const CEditNode* node = caretNode; node && node != block; node = node->GetEditParent()) {
        for (CQVXMLNode* raw = node->GetPrevSibling(); raw; raw = raw->GetPrevSibling()) {
            const CEditNode* before = raw->AsEditNode();
            if (!before || before->m_bHidden || before->m_nKind == kKindEditDmonno ||
                before->m_nKind == kKindEditMonno)
                continue;
            const std::u16string_view text = before->TextView();
            const bool blank = before->m_nKind == kKindEditChar && !text.empty() &&
                               text.find_first_not_of(u" \u3000") == std::u16string_view::npos;
            if (!blank)
                return false;
        }
    }
    return true;
}

} // namespace

BOOL CTovikView::PasteWholeQuestions(std::vector<CEditNode*>& nodes)
{
    CEditPrint* root = GetRoot();
    if (!root || !BlockOf(m_caret.GetNode(), root))
        return FALSE;
    auto* record = new CEditUndoRecord;
    DeleteSelectionMarked(record);
    m_caret.ClearSelection();
    if (CEditNode* node = m_caret.GetNode(); node && node->GetEditParent() == root)
        if (CEditNode* leaf = node->FirstCaretLeaf())
            m_caret.PutBefore(leaf);
    CEditNode* caretNode = m_caret.GetNode();
    CEditNode* block = BlockOf(caretNode, root);
    clipboard_nodes::PrepareWholeBlocks(nodes);
    TakeWritingDirection(nodes, m_mapper.IsVertical());
    const std::set<const CEditNode*> overSubQuestions = root->PartsOverSubQuestions();
    const int itemsBefore = record->GetCount();
    CEditSentence* last = root->InsertWholeQuestions(std::move(nodes), block, AtBlockStart(block, caretNode),
                                                     &m_caret, record);
    nodes.clear();
    // Every question pasted is new to the worksheet, each copy of one
    // question alike; the question at the caret is not touched. Each shows
    // what the worksheet shows, whatever it showed where it was copied, and
    // so do the own parts of a main question a pasted sub-question joins
    // (the step keeps those changes for its undo).
    std::vector<CEditNode*> pasted;
    for (int i = itemsBefore; i < record->GetCount(); ++i) {
        const CEditUndoItem* item = record->GetItem(i);
        if (item->IsInsertion() && item->m_pNode && item->m_pNode->GetEditParent() == root) {
            record->MarkParagraphOf(item->m_pNode);
            pasted.push_back(item->m_pNode);
        }
    }
    root->ShowPartsOfNewLevels(overSubQuestions, record, pasted);
    const bool changed = record->GetCount() > 0;
    CommitUndoRecord(record);
    m_clipboardNodes.RemoveAll();
    if (!changed)
        return TRUE; // refused whole: nothing could go there
    // The caret follows what was pasted: at the end of its last shown
    // paragraph, where a second paste goes on after it.
    if (CEditNode* end = last ? CEditCaret::TypingEndUpTo(last) : nullptr)
        m_caret.PutBefore(end);
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
    PlaceCaret(TRUE);
    OnUpdate(nullptr, kHintLayout, nullptr);
    return TRUE;
}

// A question's points label ends the first line of its paragraph: that is
// where the file's reader puts it back. Lines pasted before it would push it
// further down, and the saved worksheet would lay out otherwise.
void CTovikView::KeepPointsLabelOnFirstLine(CEditUndoRecord* record)
{
    CEditNode* caretNode = m_caret.GetNode();
    CQVXMLNode* paragraph = caretNode ? caretNode->FindAncestorByKind(kKindEditSentence, FALSE) : nullptr;
    if (!paragraph)
        return;
    CEditNode* firstLineEnd = nullptr;
    for (int i = 0; i < paragraph->GetChildCount(); ++i) {
        CEditNode* child = paragraph->GetChildAt(i)->AsEditNode();
        if (!child)
            continue;
        if (child->m_nKind == kKindEditHaiten) {
            if (!firstLineEnd)
                return;
            if (m_caret.GetNode() == child)
                if (CQVXMLNode* next = child->GetNextSibling(); next && next->AsEditNode())
                    m_caret.PutBefore(next->AsEditNode());
            edit_tree::RemoveInPlace(child, record);
            edit_tree::InsertBefore(child, firstLineEnd, record);
            return;
        }
        if (!firstLineEnd && edit_tree::IsLineEnd(child))
            firstLineEnd = child;
    }
}

BOOL CTovikView::InsertPastedNode(CEditNode* node, CEditUndoRecord* record)
{
    CEditNode* caretNode = m_caret.GetNode();
    CEditNode* parent = caretNode ? caretNode->GetEditParent() : nullptr;
    if (!parent) {
        delete node;
        return FALSE;
    }
    if (IsWorksheetBlock(node))
        return InsertPastedBlockContent(node, record, false);
    // Only a table holds cells, and the file writes no cell anywhere else:
    // cells copied from a table give their lines, as paragraphs do; in
    // another cell their inline pictures stay inline.
    if (node->m_nKind == kKindEditCell)
        return InsertPastedBlockContent(node, record, parent->m_nKind == kKindEditCell);
    if (IsRubyPart(node)) {
        // A ruby's base or reading copied alone is text of the sentence:
        // its characters go in, without the line end that only closes the
        // part.
        if (CQVXMLNode* closing = node->GetLastChild(); closing && edit_tree::IsLineEnd(closing->AsEditNode()))
            closing->DetachAndDelete();
        return InsertPastedBlockContent(node, record, false);
    }
    // A ruby's base and its reading are one line each, closed by their own
    // line end: a pasted line end is left out there, as Enter makes none.
    if (IsRubyPart(parent) && edit_tree::IsLineEnd(node)) {
        delete node;
        return TRUE;
    }
    const DWORD kind = node->m_nKind;
    auto insert = [&](CEditNode* what) { edit_tree::InsertBefore(what, m_caret.GetNode(), record); };
    if (parent->m_nKind & kKindFlagMath) {
        if (kind & kKindFlagMath) {
            if (kind == kKindEditMath) {
                // A whole formula gives up its lines' content.
                while (node->GetChildCount() > 0) {
                    CQVXMLNode* raw = node->GetChildAt(0);
                    raw->Detach();
                    CEditNode* child = raw->AsEditNode();
                    if (!child || child->m_nKind == kKindEditMathCR)
                        delete raw;
                    else
                        insert(child);
                }
                delete node;
            } else {
                insert(node);
            }
        } else if (kind & kKindFlagLineEnd) {
            delete node;
        } else {
            insert(CopyCharacterAs<CEditMathChar>(node));
        }
        return TRUE;
    }
    if (!(parent->m_nKind & kKindFlagKanbun)) {
        if (kind & kKindFlagMath) {
            if (kind & kKindFlagTextLeaf) {
                insert(CopyCharacterAs<CEditChar>(node));
            } else if (kind == kKindEditMath) {
                insert(node);
            } else {
                auto* formula = new CEditMath;
                formula->AppendChild(node);
                insert(formula);
            }
        } else if (!(kind & kKindFlagKanbun)) {
            if (kind == kKindEditObject || kind == kKindEditGraphic) {
                if (parent->m_nKind != kKindEditSentence) {
                    delete node;
                    return FALSE;
                }
                OpenFloatForPaste(record);
                insert(node);
            } else if (kind == kKindEditFloat && (parent->m_nKind == kKindEditCell ||
                                                  parent->m_nKind == kKindEditFloat || IsRubyPart(parent))) {
                // The file holds a floating block only in a paragraph: in a
                // cell, another block or a ruby's line its content goes in
                // (a ruby's line keeps its characters, not its line ends).
                return InsertPastedBlockContent(node, record, true);
            } else {
                if (kind == kKindEditFloat)
                    StartLineAtCaret(record);
                insert(node);
            }
        } else if (kind & kKindFlagTextLeaf) {
            insert(CopyCharacterAs<CEditChar>(node));
        } else if (kind == kViewClipboardKindKanbunBlock && parent->m_nKind == kKindEditSentence) {
            insert(node);
        } else {
            delete node;
        }
        return TRUE;
    }
    if (!(kind & kKindFlagTextLeaf) || (kind & kKindFlagLineEnd))
        delete node;
    else if (kind & kKindFlagKanbun)
        insert(node);
    else
        insert(CopyCharacterAs<CEditKanChar>(node));
    return TRUE;
}

BOOL CTovikView::InsertPastedBlockContent(CEditNode* block, CEditUndoRecord* record, bool picturesStay)
{
    // A block copied whole gives up its content, line ends included, to the
    // container at the caret, as a whole formula does inside a formula: each
    // of its nodes is adapted there in turn. Where picturesStay, its pictures
    // and objects go in as they are (a table cell holds no floating block in
    // the print file, but an inline picture). A page break's one line end
    // only carries its on-screen label, which is no text of the worksheet:
    // the break gives nothing.
    std::unique_ptr<CEditNode> owned(block);
    if (block->m_nKind == kKindEditKaiPage)
        return TRUE;
    while (block->GetChildCount() > 0) {
        CQVXMLNode* raw = block->GetChildAt(0);
        raw->Detach();
        CEditNode* child = raw->AsEditNode();
        if (!child)
            delete raw;
        else if (picturesStay && (child->m_nKind == kKindEditObject || child->m_nKind == kKindEditGraphic))
            edit_tree::InsertBefore(child, m_caret.GetNode(), record);
        else if (!InsertPastedNode(child, record))
            return FALSE;
    }
    return TRUE;
}

void CTovikView::OpenFloatForPaste(CEditUndoRecord* record)
{
    // The block goes into the paste's own step: a step of its own would be
    // left behind, empty, by undoing the paste, and an empty block is not
    // kept when the worksheet is saved and read again. The line end before
    // it is recorded too, so that undoing the paste gives the tree back as
    // it was.
    CEditNode* caretNode = m_caret.GetNode();
    CEditFloat* block = NewPictureFloat();
    StartLineAtCaret(record);
    edit_tree::InsertBefore(block, caretNode, record);
    edit_tree::InsertBefore(new CEditCR, caretNode, record);
    m_caret.PutBefore(block->FirstCaretLeaf());
    LayoutDocument();
}

void CTovikView::StartLineAtCaret(CEditUndoRecord* record)
{
    CEditNode* caretNode = m_caret.GetNode();
    CQVXMLNode* previous = caretNode->GetPrevSibling();
    const CEditNode* previousNode = previous ? previous->AsEditNode() : nullptr;
    if (previous && !(previousNode && (previousNode->m_nKind & kKindFlagLineEnd)))
        edit_tree::InsertBefore(new CEditCR, caretNode, record);
}

void CTovikView::PasteText(COleDataObject& data)
{
    // A long text takes a while to read, put in, lay out and show: the
    // pointer says that the program is working until the window answers.
    ShowBusyUntilAnswered();
    const bool unicode = data.IsDataAvailable(CF_UNICODETEXT);
    HGLOBAL block = data.GetGlobalData(unicode ? CF_UNICODETEXT : CF_TEXT);
    const std::vector<BYTE> bytes = GlobalBytes(block);
    GlobalFree(block);
    std::u16string text;
    if (unicode) {
        text.resize(bytes.size() / 2);
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
    } else {
        text = AnsiToUtf16(std::string(bytes.begin(), bytes.end()));
    }
    text.resize(std::min(text.size(), text.find(u'\0')));
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    auto* record = new CEditUndoRecord;
    DeleteSelectionMarked(record);
    m_caret.ClearSelection();
    if (InsertPlainText(text, record)) {
        if (CTovikDoc* document = GetDocument())
            document->SetModifiedFlag(TRUE);
        record->MarkParagraphOf(m_caret.GetNode());
    }
    CommitUndoRecord(record);
    PlaceCaret(TRUE);
    OnUpdate(nullptr, kHintLayout, nullptr);
}

BOOL CTovikView::InsertPlainText(std::u16string_view text, CEditUndoRecord* record)
{
    // Line ends (CR LF, CR or LF) become line breaks; other control codes
    // are no text and are left out.
    BOOL changed = FALSE;
    std::u16string run;
    auto flush = [&] {
        CEditNode* node = m_caret.GetNode();
        if (!run.empty() && node && node->InsertString(&m_caret, CStringW(std::u16string_view(run)), record))
            changed = TRUE;
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r' || unit == u'\n') {
            flush();
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (CEditNode* node = m_caret.GetNode(); node && node->InsertLineBreak(&m_caret, record))
                changed = TRUE;
        } else if (unit >= 0x20 && unit != 0x7F) {
            run.push_back(unit);
        }
    }
    flush();
    return changed;
}

void CTovikView::PastePicture(COleDataObject& data)
{
    CEditNode* node = m_caret.GetNode();
    CEditNode* parent = node ? node->GetEditParent() : nullptr;
    if (!parent || (parent->m_nKind & kKindFlagMath))
        return;
    HGLOBAL block = data.GetGlobalData(CF_DIB);
    if (!block)
        return;
    DibLayout layout;
    const std::vector<BYTE> bytes = GlobalBytes(block);
    if (!ParsePackedDib(bytes.data(), bytes.size(), layout)) {
        GlobalFree(block);
        return;
    }
    auto* record = new CEditUndoRecord;
    DeleteSelectionMarked(record);
    m_caret.ClearSelection();
    // The picture keeps the depth it came with.
    auto* picture = new CEditGraphic;
    if (!picture->AttachDib(block, kPastedPictureFormat, layout.bitCount, &m_mapper)) {
        delete picture;
        CommitUndoRecord(record);
        return;
    }
    InsertPictureFloat(picture, record);
}
