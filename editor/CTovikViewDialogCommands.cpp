// The view's commands that run a dialog first: tables, question-number
// styles, the settings of numbered underlines, the points of every
// question, and a picture in a floating block. The view hands each dialog
// its starting values and applies what comes back on OK.
#include "editor/CTovikView.h"

#include "editor/CCommandStep.h"
#include "editor/CTovikApp.h"
#include "editor/resources/ResourceIds.h"
#include "model/EditTreeChanges.h"
#include "editor/CommandWalks.h"
#include "editor/resources/DialogIds.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CGridSizeDlg.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "editor/ui/CQuestionNumberFormatDlg.h"
#include "editor/ui/CTableFormatDlg.h"
#include "editor/ui/CUnderlineSerialDlg.h"
#include "editor/ui/DocumentRows.h"
#include "model/CEditContainer.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"

#include <cstdlib>
#include <cstring>

#include <vector>

namespace {

const char16_t* const kRoundFence = u"（";
const char16_t* const kSquareFence = u"［";

// The underline of a numbered underline as the dialog's list shows it, and
// back.
int UnderlineListIndex(const CCharacterProperties& underline)
{
    switch (underline.m_nUnderlineKind) {
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    default: return underline.m_nUnderlineWidth == 3 ? 2 : 0;
    }
}

void UnderlineFromListIndex(int index, CCharacterProperties& underline)
{
    struct Line {
        LONG style, width;
    };
    static const Line lines[] = {{1, 1}, {2, 1}, {1, 3}, {4, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}};
    const Line line = index >= 1 && index <= 7 ? lines[index] : lines[0];
    underline.m_nUnderlineKind = line.style;
    underline.m_nUnderlineWidth = line.width;
}

// The points label of a question paragraph, made at the end of its first
// line when it has none.
CEditHaiten* PointsLabelOf(CEditSentence& paragraph)
{
    if (auto* label = dynamic_cast<CEditHaiten*>(paragraph.FindDescendantByKind(kKindEditHaiten)))
        return label;
    auto label = std::make_unique<CEditHaiten>();
    if (CEditNode* lineEnd = paragraph.FirstLineEnd())
        lineEnd->InsertBefore(label.get());
    else
        paragraph.AppendChild(label.get());
    return label.release();
}

void WritePoints(CEditSentence& paragraph, const CHaiProperties& points)
{
    paragraph.SetPointsRecord(points);
    CEditHaiten* label = PointsLabelOf(paragraph);
    static_cast<CHaiProperties&>(*label) = points;
    label->ShowByVisibility();
    paragraph.MarkLayoutChanged();
}

} // namespace

void CTovikView::MapDialogCommands()
{
    auto enable = [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); };
    MapCommand(ID_INSERT_TABLE, [this] { OnInsertTable(); });
    MapUpdate(ID_INSERT_TABLE, enable);
    MapCommand(ID_FORMAT_TABLE, [this] { OnFormatTable(); });
    MapUpdate(ID_FORMAT_TABLE, [this](CCmdUI* cmdUI) {
        const CEditNode* node = m_caret.GetNode();
        cmdUI->Enable(node && node->FindAncestorByKind(kKindEditCell, TRUE) != nullptr);
    });
    MapCommand(ID_FORMAT_QUESTION_NUMBERS, [this] { OnFormatQuestionNumbers(); });
    MapUpdate(ID_FORMAT_QUESTION_NUMBERS, enable);
    MapCommand(ID_UNDERLINE_SERIAL_SETTINGS, [this] { OnUnderlineSerialSettings(); });
    MapUpdate(ID_UNDERLINE_SERIAL_SETTINGS, enable);
    MapCommand(ID_UNDERLINE_SERIAL_SETTINGS_CONTEXT, [this] { OnUnderlineSerialSettings(); });
    MapUpdate(ID_UNDERLINE_SERIAL_SETTINGS_CONTEXT,
              [this](CCmdUI* cmdUI) { cmdUI->Enable(CanInsertUnderlineSerial()); });
    MapCommand(ID_POINTS_SETTINGS, [this] { OnPointsSettings(); });
    MapUpdate(ID_POINTS_SETTINGS, enable);
    MapCommand(ID_SELECTION_FONTS, [this] { OnSelectionFonts(); });
    MapUpdate(ID_SELECTION_FONTS, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_caret.HasSelection()); });
    MapCommand(ID_INSERT_PICTURE_FLOAT, [this] { OnInsertPictureFloat(); });
    MapUpdate(ID_INSERT_PICTURE_FLOAT, enable);
}

// ---- Fonts of the selection ---------------------------------------------------------------

void CTovikView::OnSelectionFonts()
{
    try {
        CEditNode* parent = m_caret.GetSelectionParent();
        if (!m_caret.HasSelection() || !parent)
            return;
        const BOOL vertical = m_mapper.IsVertical();
        CFontDefaultSheet sheet(this, IDS_FONT_SELECTION);
        sheet.FillFrom(GetFontDefaults(), vertical);
        if (sheet.DoModal() != IDOK)
            return;
        // The typing font takes the sheet's face and size for full-width text.
        const LOGFONTA& face = sheet.m_textPage.m_fonts[0];
        LOGFONTA& typing = m_caret.m_logFont;
        typing.lfCharSet = face.lfCharSet;
        typing.lfOutPrecision = face.lfOutPrecision;
        typing.lfClipPrecision = face.lfClipPrecision;
        typing.lfQuality = face.lfQuality;
        typing.lfPitchAndFamily = face.lfPitchAndFamily;
        std::memcpy(typing.lfFaceName, face.lfFaceName, sizeof typing.lfFaceName);
        typing.lfHeight = -std::abs(sheet.m_textPage.m_sizes[0]);
        typing.lfWidth = 0;
        int first = 0, last = 0;
        if (m_caret.GetSelectionRange(first, last)) {
            CCommandStep step(GetUndoHistory());
            const bool whole = view_commands::IsWholeParagraph(parent, first, last) &&
                               !std::strstr(face.lfFaceName, "Korvane");
            // The sheet's fonts in the horizontal places of a defaults
            // record, which the nodes read their class's font from.
            CFontDefaults record = GetFontDefaults();
            sheet.StoreInto(record, FALSE);
            for (int i = first; i <= last; ++i) {
                if (CEditNode* child = parent->GetEditChild(i)) {
                    child->ApplyDefaultFonts(record, step.Record());
                    child->ApplyDefaultSizes(record, step.Record());
                }
            }
            CEditNode* lineEnd = parent->GetEditChild(parent->GetChildCount() - 1);
            if (whole && lineEnd && edit_tree::IsLineEnd(lineEnd))
                lineEnd->SetLogFont(typing, step.Record());
            step.Push();
            // A whole paragraph makes the sheet's fonts those of new text.
            if (whole)
                sheet.StoreInto(GetFontDefaults(), vertical);
        }
        FinishFormatCommand();
    } catch (...) {
    }
}

// ---- Tables ------------------------------------------------------------------------------

void CTovikView::OnInsertTable()
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        CCommandStep step(GetUndoHistory());
        if (m_caret.DeleteSelection(step.Record())) {
            MarkDocumentModified();
            m_caret.GetNode()->MarkParagraphModified(TRUE);
        }
        CTableInsertDlg dialog(this);
        dialog.m_nRows = 2;
        dialog.m_nColumns = 2;
        if (dialog.DoModal() != IDOK || dialog.m_nRows == 0 || dialog.m_nColumns == 0) {
            // The replaced selection stays one step.
            if (step.Push())
                FinishTextCommand();
            return;
        }
        auto table = std::make_unique<CEditTable>();
        table->CreateCells(LONG(dialog.m_nRows), LONG(dialog.m_nColumns));
        m_caret.StepPastFloats();
        CEditNode* caretNode = m_caret.GetNode();
        CEditNode* inserted = table.release();
        edit_tree::InsertBefore(inserted, caretNode, step.Record());
        step.Push();
        if (CEditNode* first = inserted->GetEditChild(0); first && first->FirstCaretLeaf())
            m_caret.PutBefore(first->FirstCaretLeaf());
        // A table is what the file stores: the insertion marks the document.
        FinishTextCommand();
    } catch (...) {
    }
}

void CTovikView::OnFormatTable()
{
    try {
        const CEditNode* node = m_caret.GetNode();
        auto* cell = node ? CQVXMLNode::AsEditNode(node->FindAncestorByKind(kKindEditCell, TRUE)) : nullptr;
        auto* table = node ? CQVXMLNode::AsEditNode(node->FindAncestorByKind(kKindEditTable, TRUE)) : nullptr;
        if (!cell || !table)
            return;
        CTableFormatDlg dialog(this);
        dialog.m_bFrameLine = cell->Format().m_nBorderKind == 1;
        dialog.m_nLineWidth = cell->Format().m_nBorderWidth;
        if (dialog.DoModal() != IDOK)
            return;
        const LONG kind = dialog.m_bFrameLine ? 1 : 0;
        const LONG width = dialog.m_bFrameLine ? dialog.m_nLineWidth : 0;
        auto frame = [kind, width](CEditNode& target) {
            target.SetBorderKind(kind, nullptr);
            target.SetBorderWidth(width, nullptr);
            target.MarkLayoutChanged();
        };
        frame(*table);
        for (int i = 0; i < table->GetChildCount(); ++i) {
            CEditNode* child = table->GetEditChild(i);
            if (child && child->m_nKind == kKindEditCell)
                frame(*child);
        }
        // The file stores the frame: closing must not lose it unasked.
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

void CTovikView::OnFormatQuestionNumbers()
{
    try {
        CEditPrint* root = GetRoot();
        if (!root)
            return;
        const BOOL vertical = m_mapper.IsVertical();
        CQuestionNumberFormatDlg dialog(this);
        dialog.m_bVertical = vertical;
        const LONG mainStyle = root->GetDmonnoStyle();
        const LONG subStyle = root->GetMonnoStyle();
        dialog.m_nMainStyle = mainStyle >= 0 ? mainStyle : (vertical ? 2 : 0);
        dialog.m_nSubStyle = subStyle >= 0 ? subStyle : (vertical ? 3 : 1);
        if (dialog.DoModal() != IDOK)
            return;
        root->SetDmonnoStyle(dialog.m_nMainStyle);
        root->SetMonnoStyle(dialog.m_nSubStyle);
        // The file stores the styles: closing must not lose them unasked.
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

// ---- Numbered underline settings ----------------------------------------------------------

int CTovikView::RunUnderlineSerialDialog(CWnd* parent, BOOL isNew, CKasenRenbanProperties& numbering,
                                         CCharacterProperties& underline)
{
    try {
        CUnderlineSerialDlg dialog(parent);
        dialog.m_bNew = isNew;
        dialog.m_nUnderlineKind = UnderlineListIndex(underline);
        dialog.m_nNumberingKind = numbering.m_nKasenStyle - 1;
        if (numbering.m_nKasenStyle == 6)
            dialog.m_strOwnLabel = CStringW(numbering.m_strKasenLabel).GetAnsi();
        dialog.m_nStartNumber = numbering.m_nKasenForcedNumber > 0 ? numbering.m_nKasenForcedNumber : 0;
        dialog.m_strFace = numbering.m_szKasenFaceName;
        dialog.m_nSize = numbering.m_nKasenFontSize;
        const int result = dialog.DoModal();
        if (result != IDOK)
            return result;
        UnderlineFromListIndex(dialog.m_nUnderlineKind, underline);
        numbering.m_nKasenStyle = dialog.m_nNumberingKind + 1;
        if (dialog.m_nNumberingKind == 5)
            numbering.m_strKasenLabel = CStringW(static_cast<const char*>(dialog.m_strOwnLabel));
        numbering.m_nKasenForcedNumber = dialog.m_nStartNumber > 0 ? dialog.m_nStartNumber : -1;
        numbering.SetLabelFaceName(dialog.m_strFace);
        numbering.m_nKasenFontSize = dialog.m_nSize;
        return result;
    } catch (...) {
        return IDCANCEL;
    }
}

int CTovikView::OnUnderlineSerialSettings()
{
    int result = IDCANCEL;
    try {
        CTovikApp* app = GetTovikApp();
        CKasenRenbanProperties numbering = app ? app->m_kasenDefaults : CKasenRenbanProperties();
        CCharacterProperties underline;
        underline.m_nUnderlineKind = app ? app->m_nUnderlineStyle : 1;
        underline.m_nUnderlineWidth = app ? app->m_nUnderlineWidth : 1;
        // The selection's numbering when it has one.
        const CEditNode* source = nullptr;
        int first = 0, last = 0;
        if (GetSerialRange(first, last)) {
            const CEditNode* parent = m_caret.GetSelectionParent();
            source = parent->GetEditChild(first);
            if (source && source->Format().m_nKasenStyle <= 0)
                source = parent->GetEditChild(last);
        }
        if (source && source->Format().m_nKasenStyle > 0) {
            const bool kanbun = source->m_nKind == kKindEditKan;
            underline.m_nUnderlineKind = kanbun ? source->Format().m_nBeforeEdgeKind : source->Format().m_nUnderlineKind;
            underline.m_nUnderlineWidth = kanbun ? source->Format().m_nBeforeEdgeWidth : source->Format().m_nUnderlineWidth;
            numbering.m_nKasenStyle = source->Format().m_nKasenStyle;
            numbering.m_strKasenLabel = source->Format().m_strKasenLabel;
            numbering.m_nKasenForcedNumber = source->Format().m_nKasenForcedNumber;
            numbering.SetLabelFaceName(source->Format().m_szKasenFaceName);
            numbering.m_nKasenFontSize = source->Format().m_nKasenFontSize;
        }
        result = RunUnderlineSerialDialog(this, source ? FALSE : TRUE, numbering, underline);
        if (result != IDOK)
            return result;
        ApplyUnderlineSerial(&numbering, &underline);
        // A fixed label belongs to its selection; the other styles become
        // the defaults of the next numbered underlines.
        if (app && numbering.m_nKasenStyle != 6) {
            app->m_nUnderlineStyle = underline.m_nUnderlineKind;
            app->m_nUnderlineWidth = underline.m_nUnderlineWidth;
            app->m_kasenDefaults = numbering;
            app->m_kasenDefaults.m_nKasenForcedNumber = -1;
            app->m_kasenDefaults.m_strKasenLabel = CStringW();
        }
    } catch (...) {
    }
    return result;
}

// ---- Points --------------------------------------------------------------------------------

void CTovikView::OnPointsSettings()
{
    try {
        CEditPrint* root = GetRoot();
        if (!root)
            return;
        const int mains = root->CountMainQuestions();
        // Without questions there is nothing to set, and the dialog cannot
        // take an empty table.
        if (mains <= 0)
            return;
        std::vector<int> subCounts(size_t(mains) + 1, 0);
        std::vector<HAITEN_ROW> rows;
        bool square = false;
        bool shown = false;
        for (LONG i = 1; i <= mains; ++i) {
            const CEditSentence* main = root->FindMainPart(i, 0);
            if (!main)
                return;
            const CHaiProperties& points = main->PointsRecord();
            const int subs = root->CountSubQuestions(i);
            subCounts[size_t(i)] = subs;
            HAITEN_ROW row;
            row.mainNo = main->m_nMainQuestionNo;
            row.subNo = 0;
            row.type = points.m_nHaiType;
            row.show = points.m_nHaiVisibility;
            row.each = points.m_nHaiP1 >= 1 ? points.m_nHaiP1 : (subs >= 1 ? 10 / subs : 10);
            row.count = points.m_nHaiP2 >= 1 ? points.m_nHaiP2 : (subs >= 1 ? subs : 1);
            row.total = points.m_nHaiP3 >= 1 ? points.m_nHaiP3 : 10;
            row.subCount = subs;
            rows.push_back(row);
            square = square || points.m_strHaiFence == CStringW(kSquareFence);
            shown = shown || row.show != 0;
            for (LONG j = 1; j <= subs; ++j) {
                const CEditSentence* sub = root->FindSubPart(i, j, 0);
                if (!sub)
                    return;
                const CHaiProperties& subPoints = sub->PointsRecord();
                HAITEN_ROW subRow;
                subRow.mainNo = sub->m_nMainQuestionNo;
                subRow.subNo = sub->m_nSubQuestionNo;
                subRow.type = subPoints.m_nHaiType;
                subRow.show = subPoints.m_nHaiVisibility;
                subRow.each = 0;
                subRow.count = 1;
                subRow.total = subPoints.m_nHaiP3 >= 1 ? subPoints.m_nHaiP3 : points.m_nHaiP3 / subs;
                subRow.subCount = 0;
                rows.push_back(subRow);
            }
        }
        CHaitenDisplayDlg dialog(this);
        dialog.m_nBracketStyle = square ? 1 : 0;
        dialog.m_nShowPoints = shown ? 1 : 0;
        dialog.SetRows(rows.data(), int(rows.size()));
        if (dialog.DoModal() != IDOK)
            return;
        dialog.GetRows(rows.data(), int(rows.size()));
        const CStringW fence(dialog.m_nBracketStyle == 1 ? kSquareFence : kRoundFence);
        size_t r = 0;
        for (LONG i = 1; i <= mains && r < rows.size(); ++i) {
            CEditSentence* main = root->FindMainPart(i, 0);
            if (!main)
                break;
            const HAITEN_ROW& row = rows[r++];
            CHaiProperties points = main->PointsRecord();
            points.m_nHaiType = row.type;
            points.m_strHaiFence = fence;
            points.m_nHaiVisibility = row.show;
            points.m_nHaiP1 = row.each;
            points.m_nHaiP2 = row.count;
            points.m_nHaiP3 = row.total;
            WritePoints(*main, points);
            for (LONG j = 1; j <= subCounts[size_t(i)] && r < rows.size(); ++j) {
                CEditSentence* sub = root->FindSubPart(i, j, 0);
                if (!sub)
                    break;
                const HAITEN_ROW& subRow = rows[r++];
                CHaiProperties subPoints = sub->PointsRecord();
                subPoints.m_nHaiType = subRow.type;
                subPoints.m_strHaiFence = fence;
                subPoints.m_nHaiVisibility = subRow.type == 4 ? subRow.show : 0;
                subPoints.m_nHaiP2 = 1;
                subPoints.m_nHaiP1 = subPoints.m_nHaiP3 = points.m_nHaiP3 < 1 ? 0 : subRow.total;
                WritePoints(*sub, subPoints);
            }
        }
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

// ---- A picture in a floating block --------------------------------------------------------

void CTovikView::OnInsertPictureFloat()
{
    try {
        const CEditNode* node = m_caret.GetNode();
        const CEditNode* parent = node ? node->GetEditParent() : nullptr;
        if (!parent || parent->m_nKind != kKindEditSentence)
            return;
        std::unique_ptr<CEditGraphic> picture = ChoosePicture();
        if (!picture)
            return;
        InsertPictureFloat(picture.release(), new CEditUndoRecord);
    } catch (...) {
    }
}
