// The view's kanbun commands: the kunten settings dialog on the block at
// the caret, and the erase commands that empty parts of kanbun blocks.
#include "editor/CTovikView.h"

#include "editor/CMainFrame.h"
#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "editor/resources/ResourceIds.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "platform/ui/CFrameWnd.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"

#include <memory>

namespace {

// Which parts a command empties.
struct ErasedParts {
    bool openBracket = false;
    bool rightKana = false;
    bool leftKana = false;
    bool returnMarks = false;
    bool punctuation = false;
    bool closeBracket = false;
};

ErasedParts PartsErasedBy(UINT id)
{
    ErasedParts parts;
    const bool all = id == ID_KANBUN_ERASE_ALL;
    parts.openBracket = all || id == ID_KANBUN_ERASE_BRACKETS;
    parts.closeBracket = parts.openBracket;
    parts.rightKana = all || id == ID_KANBUN_ERASE_KANA_RIGHT || id == ID_KANBUN_ERASE_KANA_MARKS;
    parts.leftKana = all || id == ID_KANBUN_ERASE_KANA_LEFT || id == ID_KANBUN_ERASE_KANA_MARKS;
    parts.returnMarks = all || id == ID_KANBUN_ERASE_KANA_MARKS || id == ID_KANBUN_ERASE_MARKS;
    parts.punctuation = all || id == ID_KANBUN_ERASE_PUNCTUATION;
    return parts;
}

// Detaches every child of the part but its final line end, each recorded
// as put back at the part's index 0 (so undo restores them in order).
void ClearPart(CEditNode* part, CEditNode* caretTarget, CEditUndoRecord* undo)
{
    if (!part)
        return;
    while (part->GetChildCount() > 1) {
        CEditNode* child = part->GetEditChild(0);
        if (!child)
            break;
        child->Detach();
        undo->AddNodeMove(UndoId::RemoveAtIndex, child, caretTarget, 0, part, 0, nullptr);
    }
}

void EraseParts(CEditKan* block, const ErasedParts& parts, CEditNode* caretTarget, CEditUndoRecord* undo)
{
    if (!block || !block->IsWhole())
        return;
    if (parts.openBracket)
        ClearPart(block->GetOpenBracketPart(), caretTarget, undo);
    if (parts.rightKana)
        ClearPart(block->GetRightKanaPart(), caretTarget, undo);
    if (parts.leftKana)
        ClearPart(block->GetLeftKanaPart(), caretTarget, undo);
    if (parts.returnMarks)
        ClearPart(block->GetReturnMarkPart(), caretTarget, undo);
    // Type B has neither punctuation nor a closing bracket: the getters
    // answer null.
    if (parts.punctuation)
        ClearPart(block->GetPunctuationPart(), caretTarget, undo);
    if (parts.closeBracket)
        ClearPart(block->GetCloseBracketPart(), caretTarget, undo);
}

} // namespace

void CTovikView::MapKanbunCommands()
{
    MapCommandRange(ID_KANBUN_ERASE_KANA_RIGHT, ID_KANBUN_ERASE_ALL, [this](UINT id) { OnKanbunErase(id); });
    MapUpdateRange(ID_KANBUN_ERASE_KANA_RIGHT, ID_KANBUN_ERASE_ALL,
                   [this](CCmdUI* cmdUI) { OnUpdateKanbunErase(cmdUI); });
    MapCommand(ID_KUNTEN_DISPLAY, [this] { OnKuntenDisplay(); });
    MapUpdate(ID_KUNTEN_DISPLAY, [this](CCmdUI* cmdUI) { OnUpdateKuntenDisplay(cmdUI); });
}

void CTovikView::OnUpdateKuntenDisplay(CCmdUI* cmdUI)
{
    CEditNode* node = m_caret.GetNode();
    if (!m_mapper.IsVertical() || !node) {
        cmdUI->Enable(FALSE);
        return;
    }
    for (CQVXMLNode* up = node->GetParent(); up; up = up->GetParent()) {
        if (up->m_nKind == kKindEditKunten) {
            cmdUI->Enable(TRUE);
            return;
        }
    }
}

CEditKan* CTovikView::NeighbourKanbunBlock(CEditKan* block, int direction)
{
    for (CQVXMLNode* node = direction < 0 ? block->GetPrevSibling() : block->GetNextSibling(); node;
         node = direction < 0 ? node->GetPrevSibling() : node->GetNextSibling()) {
        if (node->m_nKind == kKindEditKan)
            return dynamic_cast<CEditKan*>(node);
    }
    return nullptr;
}

void CTovikView::ApplyKanbunBlock(CEditKan* current, CEditKan* edited)
{
    CQVXMLNode* parent = current->GetParent();
    if (!parent)
        return;
    const int index = current->GetIndexInParent();
    auto undo = std::make_unique<CEditUndoRecord>();
    current->Detach();
    edited->LockParts(TRUE);
    parent->InsertChildAt(index, edited);
    CEditNode* next = CQVXMLNode::AsEditNode(edited->GetNextSibling());
    undo->AddNodeMove(UndoId::RemoveAtIndex, current, next, index, parent, 0, nullptr);
    undo->AddNodeMove(UndoId::InsertAtIndex, edited, next, index, parent, 0, nullptr);
    if (CEditUndoHistory* history = GetUndoHistory())
        history->PushUndoRecord(undo.release());
}

namespace {

// What 32936 holds for its whole run and gives back however it ends: the
// main window disabled, the palette bar hidden, the view's dialog pointer.
class CKuntenRun {
public:
    CKuntenRun(CWnd* mainWindow, CGlyphPaletteBar* bar, CKuntenSettingDlg*& slot, CKuntenSettingDlg* dialog)
        : m_main(mainWindow), m_bar(bar), m_slot(slot)
    {
        m_barHidden = m_bar && m_bar->GetSafeHwnd() && m_bar->IsWindowVisible();
        if (m_barHidden)
            m_bar->ShowWindow(SW_HIDE);
        m_slot = dialog;
    }
    ~CKuntenRun()
    {
        if (m_main && m_disabled)
            m_main->EnableWindow(TRUE);
        if (m_barHidden)
            m_bar->ShowWindow(SW_SHOWNOACTIVATE);
        m_slot = nullptr;
    }
    void DisableMain()
    {
        if (m_main) {
            m_main->EnableWindow(FALSE);
            m_disabled = true;
        }
    }

private:
    CWnd* m_main;
    CGlyphPaletteBar* m_bar;
    CKuntenSettingDlg*& m_slot;
    bool m_barHidden = false;
    bool m_disabled = false;
};

CEditNode* KanjiLeaf(CEditKan* block)
{
    CEditNode* kanji = block ? block->GetKanjiPart() : nullptr;
    return kanji ? kanji->FirstCaretLeaf() : nullptr;
}

} // namespace

void CTovikView::OnKuntenDisplay()
{
    try {
        // 1.
        if (!m_mapper.IsVertical() || !m_caret.GetNode())
            return;
        m_caret.ClearSelection();
        CEditKan* current = KanbunBlockAround(m_caret.GetNode());
        if (!current)
            return;
        // 3.
        CEditNode* leaf = KanjiLeaf(current);
        if (!leaf)
            return;
        // 2, 4.
        CTovikApp* app = GetTovikApp();
        auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
        CWnd* mainWindow = frame ? static_cast<CWnd*>(frame) : AfxGetMainWnd();
        CKuntenSettingDlg dialog;
        CKuntenRun run(mainWindow, frame ? &frame->GetPaletteBar() : nullptr, m_pKuntenDialog, &dialog);
        dialog.m_bPaletteShown = app ? app->m_nKuntenDialogMemory : FALSE;
        CMiniEditWnd& editor = dialog.GetMiniEdit();
        editor.CopyMapper(m_mapper);
        editor.SetCharSize(leaf->Format().m_logFont.lfHeight);
        // 5.
        auto copy = std::make_unique<CEditKan>();
        if (!current->CopyTo(copy.get()))
            return;
        copy->LockParts(FALSE);
        editor.GetRoot().AppendChild(copy.release());
        editor.GetRoot().AppendChild(edit_tree::CreateTextLeaf(kKindEditKanCR));
        // 6.
        run.DisableMain();
        if (!dialog.Create(this))
            return;
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateMarkCombos(0);
        editor.BindKuntenNode();
        bool applied = false;
        bool exit = false;
        // 7-10.
        while (!exit) {
            if (!AfxPumpMessage()) {
                // A quit request ends the dialog as a cancel; the request
                // stays for the program's own loop.
                break;
            }
            // 8.
            leaf = KanjiLeaf(current);
            if (!leaf)
                break;
            editor.SetCharSize(leaf->Format().m_logFont.lfHeight);
            const int action = dialog.GetPendingAction();
            if (action == CKuntenSettingDlg::kActionClose) {
                auto empty = std::make_unique<CEditKan>();
                empty->CreateEmptyParts(FALSE);
                editor.ClearUndo();
                std::unique_ptr<CEditKan> edited(dialog.SetCharacter(empty.release()));
                if (edited) {
                    ApplyKanbunBlock(current, edited.get());
                    current = edited.release();
                    applied = true;
                }
                exit = true;
            } else if (action == CKuntenSettingDlg::kActionCancel) {
                exit = true;
            } else if (action == CKuntenSettingDlg::kActionPrevious || action == CKuntenSettingDlg::kActionNext) {
                CEditKan* neighbour =
                    NeighbourKanbunBlock(current, action == CKuntenSettingDlg::kActionPrevious ? -1 : 1);
                if (neighbour) {
                    auto next = std::make_unique<CEditKan>();
                    if (neighbour->CopyTo(next.get())) {
                        next->LockParts(FALSE);
                        editor.ClearUndo();
                        std::unique_ptr<CEditKan> edited(dialog.SetCharacter(next.release()));
                        if (edited) {
                            ApplyKanbunBlock(current, edited.release());
                            applied = true;
                        }
                        current = neighbour;
                        editor.BindKuntenNode();
                        editor.Layout();
                        editor.UpdateCaret(TRUE);
                    }
                }
                dialog.SetPendingAction(CKuntenSettingDlg::kActionNone);
            }
            // 9.
            CEditNode* after = CQVXMLNode::AsEditNode(current->GetNextSibling());
            m_caret.PutBefore(after ? after : current);
            // 10.
            if (!exit && dialog.HasEditorPainted(TRUE))
                LayoutDocument();
        }
        // 11.
        editor.ClearUndo();
        if (app)
            app->m_nKuntenDialogMemory = dialog.m_bPaletteShown;
        // Only a block written back changes the document.
        if (applied) {
            if (CTovikDoc* document = GetDocument())
                document->SetModifiedFlag(TRUE);
            if (CEditNode* node = m_caret.GetNode())
                node->MarkParagraphModified(TRUE);
        }
        LayoutDocument();
        Invalidate(FALSE);
    } catch (...) {
    }
}

CEditKan* CTovikView::KanbunBlockAround(const CEditNode* node)
{
    for (CQVXMLNode* up = node ? node->GetParent() : nullptr; up; up = up->GetParent()) {
        CEditNode* edit = up->AsEditNode();
        if (edit && edit->m_nKind == kKindEditKan)
            return dynamic_cast<CEditKan*>(edit);
    }
    return nullptr;
}

namespace {

// Whether the caret node stands before the block's kanji: in the opening
// bracket or at the kanji itself.
bool StandsBeforeKanji(CEditKan& block, const CEditNode* node)
{
    const CEditNode* part = node;
    while (part && part->GetEditParent() != &block)
        part = part->GetEditParent();
    if (!part)
        return false;
    if (part == block.GetOpenBracketPart())
        return true;
    return part == block.GetKanjiPart() && node == part->GetEditChild(0);
}

} // namespace

bool CTovikView::IsKanbunBlockCommand(UINT id)
{
    return id == ID_KUNTEN_DISPLAY || (id >= ID_KANBUN_ERASE_KANA_RIGHT && id <= ID_KANBUN_ERASE_ALL);
}

void CTovikView::LeaveLockedKanbunBlock()
{
    CEditNode* node = m_caret.GetNode();
    CEditKan* block = KanbunBlockAround(node);
    if (!block || !block->IsLocked())
        return;
    CEditNode* after = CQVXMLNode::AsEditNode(block->GetNextSibling());
    m_caret.PutBefore(StandsBeforeKanji(*block, node) || !after ? block : after);
    PlaceCaret(TRUE);
}

void CTovikView::OnUpdateKanbunErase(CCmdUI* cmdUI)
{
    CEditNode* node = m_caret.GetNode();
    BOOL enable = FALSE;
    if (node) {
        if (CEditNode* anchor = m_caret.m_pAnchor)
            enable = anchor->m_nKind == kKindEditKan;
        else
            enable = KanbunBlockAround(node) != nullptr;
    }
    cmdUI->Enable(enable);
}

void CTovikView::OnKanbunErase(UINT id)
{
    try {
        // 1.
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        CQVXMLNode* container = nullptr;
        int first = 0;
        int last = 0;
        if (m_caret.m_pAnchor) {
            if (!m_caret.GetSelectionRange(first, last))
                return;
            m_caret.ClearSelection();
            container = node->GetParent();
        } else {
            CEditKan* block = KanbunBlockAround(node);
            if (!block)
                return;
            container = block->GetParent();
            first = last = block->GetIndexInParent();
        }
        if (!container)
            return;
        // 2.
        CEditNode* target = nullptr;
        if (last + 1 < container->GetChildCount())
            target = container->GetChildAt(last + 1) ? container->GetChildAt(last + 1)->AsEditNode() : nullptr;
        if (!target)
            target = container->AsEditNode();
        // 3.
        auto undo = std::make_unique<CEditUndoRecord>();
        const ErasedParts parts = PartsErasedBy(id);
        for (int i = first; i <= last && i < container->GetChildCount(); ++i) {
            CQVXMLNode* child = container->GetChildAt(i);
            CEditNode* edit = child ? child->AsEditNode() : nullptr;
            if (!edit || edit->m_nKind != kKindEditKan)
                continue;
            auto* block = static_cast<CEditKan*>(edit);
            EraseParts(block, parts, target, undo.get());
            if (id == ID_KANBUN_ERASE_ALL && block->IsTypeB()) {
                // A block of the document is locked, and a locked block
                // refuses the switch: it is unlocked around it.
                const BOOL locked = block->IsLocked();
                block->LockParts(FALSE);
                block->SetKanType(0, &m_caret, undo.get());
                block->LockParts(locked);
            }
        }
        // 4.
        m_caret.PutBefore(target);
        CEditUndoHistory* history = GetUndoHistory();
        if (undo->GetCount() > 0 && history)
            history->PushUndoRecord(undo.release());
        FinishEdit(TRUE);
    } catch (...) {
    }
}
