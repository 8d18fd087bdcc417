// The view's small commands (line-end marks, select all), the size modes
// of fields and pictures, the side of a floating block and the inline
// picture insertion.
#include "editor/CTovikView.h"

#include "editor/CCommandStep.h"
#include "editor/CommandWalks.h"
#include "editor/resources/ResourceIds.h"
#include "model/EditTreeChanges.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"

#include <memory>
#include <string>

namespace {

const char* const kPictureFilter =
    "イメージファイル (*.bmp;*.jpg;*.png)|*.bmp; *.jpg; *.png|全てのファイル (*.*)|*.*||";
const char* const kPictureNotRead = "イメージの読み込みに失敗しました。\n\n";

} // namespace

using view_commands::AppTitle;

void CTovikView::MapSmallCommands()
{
    auto enable = [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); };
    MapCommand(ID_TOGGLE_LINE_BREAKS, [this] { OnToggleLineBreakMarks(); });
    MapUpdate(ID_TOGGLE_LINE_BREAKS, [](CCmdUI* cmdUI) {
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(IsLineEndMarkDisplayOn() ? 1 : 0);
    });
    MapCommand(ID_SELECT_ALL, [this] { OnEditSelectAll(); });
    MapUpdate(ID_SELECT_ALL, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_caret.GetNode() != nullptr); });

    MapCommand(ID_FIELD_SIZE_MODE, [this] { OnFieldSizeMode(); });
    MapUpdate(ID_FIELD_SIZE_MODE, [this](CCmdUI* cmdUI) {
        const CEditNode* node = m_caret.GetNode();
        const CEditNode* parent = node ? node->GetEditParent() : nullptr;
        cmdUI->Enable(parent && parent->m_nKind == kKindEditSentence);
    });
    MapCommand(ID_PICTURE_SIZE_MODE, [this] { OnPictureSizeMode(); });
    MapUpdate(ID_PICTURE_SIZE_MODE, [this](CCmdUI* cmdUI) {
        const CEditNode* node = m_caret.GetNode();
        cmdUI->Enable(node && node->m_nKind == kKindEditGraphic);
    });
    auto floatSide = [this](const char* horizontal, const char* vertical) {
        return [this, horizontal, vertical](CCmdUI* cmdUI) {
            cmdUI->SetText(m_mapper.IsVertical() ? vertical : horizontal);
            const CEditNode* node = m_caret.GetNode();
            cmdUI->Enable(node && node->FindAncestorByKind(kKindEditFloat, TRUE) != nullptr);
        };
    };
    MapCommand(ID_FLOAT_LEFT, [this] { OnFloatLeft(); });
    MapUpdate(ID_FLOAT_LEFT, floatSide("左に", "上に"));
    MapCommand(ID_FLOAT_RIGHT, [this] { OnFloatRight(); });
    MapUpdate(ID_FLOAT_RIGHT, floatSide("右に", "下に"));
    MapCommand(ID_INSERT_PICTURE_INLINE, [this] { OnInsertPictureInline(); });
    MapUpdate(ID_INSERT_PICTURE_INLINE, enable);
}

void CTovikView::OnToggleLineBreakMarks()
{
    SetLineEndMarkDisplay(!IsLineEndMarkDisplayOn());
    Invalidate();
}

void CTovikView::OnEditSelectAll()
{
    try {
        const CEditNode* node = m_caret.GetNode();
        auto* paragraph = node ? CQVXMLNode::AsEditNode(node->FindAncestorByKind(kKindEditSentence, TRUE)) : nullptr;
        CEditNode* first = paragraph ? paragraph->FirstCaretLeaf() : nullptr;
        CEditNode* last = paragraph ? paragraph->LastCaretLeaf() : nullptr;
        if (!first || !last)
            return;
        m_caret.PutBefore(last);
        m_caret.m_pAnchor = first;
        Invalidate();
    } catch (...) {
    }
}

// ---- Size modes and floating blocks ------------------------------------------------

void CTovikView::OnFieldSizeMode()
{
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    m_fieldParagraphs.RemoveAll();
    if (m_viewMode.mode == kModeFieldWidth) {
        m_viewMode.mode = kModeNormal;
        m_pFieldParagraph = nullptr;
    } else {
        m_viewMode.mode = kModeFieldWidth;
        m_pFieldParagraph = node->GetEditParent();
        m_fieldParagraphs.AddTail(m_pFieldParagraph);
    }
    Relayout();
}

void CTovikView::OnPictureSizeMode()
{
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    if (m_viewMode.mode == kModePicture) {
        m_viewMode.mode = kModeNormal;
        m_pPicture = nullptr;
    } else {
        m_viewMode.mode = kModePicture;
        m_pPicture = node;
    }
    Relayout();
}

void CTovikView::SetFloatSide(LONG side)
{
    const CEditNode* node = m_caret.GetNode();
    auto* block = node ? dynamic_cast<CEditFloat*>(node->FindAncestorByKind(kKindEditFloat, TRUE)) : nullptr;
    if (!block || block->m_nFloatSide == side)
        return;
    block->m_nFloatSide = side;
    // The paragraph's lines flow on the other side now.
    block->MarkLayoutChanged();
    MarkDocumentModified();
    Relayout();
}

// ---- Pictures ---------------------------------------------------------------------------

std::unique_ptr<CEditGraphic> CTovikView::ChoosePicture()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPictureFilter, this);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    const CString path = dialog.GetPathName();
    auto picture = std::make_unique<CEditGraphic>();
    // A file that gives no picture would make an empty node that every
    // save then fails to write: say so and insert nothing.
    if (!picture->LoadFile(path, &m_mapper)) {
        const std::string text = std::string(kPictureNotRead) + static_cast<const char*>(path);
        vako::ui::ShowMessageBox(text.c_str(), AppTitle(), MB_OK);
        return nullptr;
    }
    return picture;
}

void CTovikView::OnInsertPictureInline()
{
    try {
        CEditNode* node = m_caret.GetNode();
        const CEditNode* parent = node ? node->GetEditParent() : nullptr;
        if (!node || (parent && HasKindFlag(parent->m_nKind, kKindFlagMath)))
            return;
        std::unique_ptr<CEditGraphic> picture = ChoosePicture();
        if (!picture)
            return;
        CCommandStep step(GetUndoHistory());
        m_caret.StepPastFloats();
        node = m_caret.GetNode();
        CEditNode* inserted = picture.release();
        edit_tree::InsertBefore(inserted, node, step.Record());
        step.Push();
        MarkDocumentModified();
        node->MarkParagraphModified(TRUE);
        Relayout();
    } catch (...) {
    }
}
