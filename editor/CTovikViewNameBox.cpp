// Editing the name-entry box: one copy stands on every page; the view edits
// one of them in mode 4 and, when the editing ends, copies it into the
// worksheet's own name box and onto every page, each change recorded.
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoRecord.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <memory>
#include <vector>

namespace {

std::vector<BYTE> ArchiveOfBox(CEditNode& box)
{
    CMemFile file(4096);
    CArchive archive(&file, CArchive::store);
    box.Serialize(archive);
    archive.Close();
    return file.Data();
}

std::unique_ptr<CEditKimeiran> BoxFromArchive(const std::vector<BYTE>& bytes)
{
    auto box = std::make_unique<CEditKimeiran>();
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive archive(&file, CArchive::load);
    box->Serialize(archive);
    archive.Close();
    return box;
}

// The target gives up its children and takes those of the source, each
// move recorded.
void ReplaceChildrenRecorded(CEditNode& target, CEditNode& source, CEditUndoRecord* record)
{
    while (target.GetChildCount() > 0) {
        CEditNode* child = target.GetEditChild(0);
        child->Detach();
        record->AddNodeMove(UndoId::RemoveAtIndex, child, nullptr, 0, &target, 0, nullptr);
    }
    for (int index = 0; source.GetChildCount() > 0; ++index) {
        CEditNode* child = source.GetEditChild(0);
        child->Detach();
        target.AppendChild(child);
        record->AddNodeMove(UndoId::InsertAtIndex, child, nullptr, index, &target, 0, nullptr);
    }
    target.MarkLayoutChanged();
}

// The children of source, moved into target in place of its own.
void ReplaceChildren(CEditNode& target, CEditNode& source)
{
    while (target.GetChildCount() > 0) {
        CEditNode* child = target.GetEditChild(0);
        child->Detach();
        delete child;
    }
    while (source.GetChildCount() > 0) {
        CEditNode* child = source.GetEditChild(0);
        child->Detach();
        target.AppendChild(child);
    }
}

} // namespace

std::unique_ptr<CEditKimeiran> CTovikView::NameBoxAsEdited() const
{
    CEditPrint* root = GetRoot();
    if (!root || m_viewMode.mode != kModeNameBox || !m_viewMode.nameBox)
        return nullptr;
    std::unique_ptr<CEditKimeiran> box = BoxFromArchive(ArchiveOfBox(root->GetNameBox()));
    std::unique_ptr<CEditKimeiran> edited = BoxFromArchive(ArchiveOfBox(*m_viewMode.nameBox));
    ReplaceChildren(*box, *edited);
    return box;
}

void CTovikView::MirrorEditedNameBox()
{
    CEditPrint* root = GetRoot();
    CEditNode* edited = m_viewMode.nameBox;
    if (!root || m_viewMode.mode != kModeNameBox || !edited || !(edited->m_bDirty || edited->IsChangedBelow()))
        return;
    CEditNode& layer = root->GetNameBoxLayer();
    if (edited->GetEditParent() != &layer)
        return;
    const std::vector<BYTE> bytes = ArchiveOfBox(*edited);
    for (int i = 0; i < layer.GetChildCount(); ++i) {
        CEditNode* copy = layer.GetEditChild(i);
        if (!copy || copy == edited)
            continue;
        std::unique_ptr<CEditKimeiran> content = BoxFromArchive(bytes);
        ReplaceChildren(*copy, *content);
        copy->MarkLayoutChanged();
    }
}

void CTovikView::OnEditNameBox()
{
    try {
        const LONG mode = m_viewMode.mode;
        if (mode == kModeNameBox) {
            // Leaving copies the edits into the worksheet's box and onto
            // every page, as a click outside the boxes does.
            EndNameBoxEdit();
            return;
        }
        if (!m_viewMode.nameBox)
            return;
        auto* record = new CEditUndoRecord;
        m_caret.ClearSelection();
        m_savedCaret = m_caret;
        m_viewMode.mode = kModeNameBox;
        record->AddNodeChange(UndoId::EnterNameBoxMode, m_viewMode.nameBox, m_caret.GetNode(), mode, nullptr)
            ->m_nNewValue = kModeNameBox;
        CommitUndoRecord(record);
        OnUpdate(nullptr, kHintLayout, nullptr);
    } catch (...) {
    }
}

void CTovikView::EndNameBoxEdit()
{
    try {
        if (!GetRoot() || m_viewMode.mode != kModeNameBox)
            return;
        auto* record = new CEditUndoRecord;
        // The item also keeps where the caret stood in the box, for the undo
        // that edits the box again.
        record->AddNodeChange(UndoId::LeaveEditMode, m_viewMode.nameBox, m_savedCaret.GetNode(), kModeNameBox,
                              m_caret.GetNode());
        if (!CopyNameBoxToWorksheet(record)) {
            delete record;
            return;
        }
        m_viewMode.mode = kModeNormal;
        m_caret = m_savedCaret;
        m_viewMode.nameBox = nullptr;
        CommitUndoRecord(record);
        if (CTovikDoc* document = GetDocument())
            document->SetModifiedFlag(TRUE);
        OnUpdate(nullptr, kHintLayout, nullptr);
    } catch (...) {
    }
}

BOOL CTovikView::CopyNameBoxToWorksheet(CEditUndoRecord* record)
{
    CEditPrint* root = GetRoot();
    CEditNode* edited = m_viewMode.nameBox;
    if (!root || !edited)
        return FALSE;
    const std::vector<BYTE> bytes = ArchiveOfBox(*edited);
    // Everything is read before the tree changes.
    std::unique_ptr<CEditKimeiran> master = BoxFromArchive(bytes);
    CEditNode& layer = root->GetNameBoxLayer();
    std::vector<std::unique_ptr<CEditKimeiran>> pages;
    for (int i = 0; i < layer.GetChildCount(); ++i)
        pages.push_back(BoxFromArchive(bytes));

    // The page each copy stands on: the n-th box belongs to the n-th page
    // with the flag.
    std::vector<LONG> pageOfBox;
    for (LONG page = 1; page <= CEditPrint::kMaxPages && pageOfBox.size() < pages.size(); ++page) {
        if (root->GetPageNameBoxFlag(page))
            pageOfBox.push_back(page - 1);
    }
    while (pageOfBox.size() < pages.size())
        pageOfBox.push_back(LONG(pageOfBox.size()));

    // The worksheet's own box takes the edited content, recorded.
    ReplaceChildrenRecorded(root->GetNameBox(), *master, record);
    // The page copies are replaced by new ones. Each item names its page,
    // so that undo and redo set and clear the page's flag with the box: a
    // box an undo puts back must bring its flag, or the layer would hold a
    // box that no page carries.
    for (int index = 0; layer.GetChildCount() > 0; ++index) {
        CEditNode* box = layer.GetEditChild(0);
        box->Detach();
        record->AddNodeMove(UndoId::RemovePageNameBox, box, nullptr, 0, &layer, pageOfBox[size_t(index)], nullptr);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        CEditKimeiran* box = pages[i].release();
        const int index = layer.AppendChild(box);
        record->AddNodeMove(UndoId::InsertPageNameBox, box, nullptr, index, &layer, pageOfBox[i], nullptr);
    }
    return TRUE;
}
