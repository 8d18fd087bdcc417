// The document's commands on the worksheet as a whole: save as with its
// file types, the HTML and text exports, page setup, character and line
// spacing, the visibility of answer fields, answers and explanations, the
// name fields of the pages and the reset of the answer-field sizes.
#include "editor/CTovikDoc.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikView.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CAnswerVisibilityDlg.h"
#include "editor/ui/CNameFieldDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "editor/ui/CSpacingDlg.h"
#include "model/ArrangementStep.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/TempFiles.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "printfile/CHtmlExporter.h"
#include "printfile/CTextExporter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern int g_nEdition;

namespace {

constexpr UINT kPrintResult = 1207;
constexpr UINT kPreviewResult = 1208;
constexpr UINT kNameBoxFileGrowth = 4096;
constexpr LONG kHidden = 2;

enum class SaveFilter { PrintFile = 1, Html = 2, Text = 3, AllFiles = 4 };

CString DefaultExtension()
{
    CTovikApp* app = GetTovikApp();
    return app ? app->m_strDefaultExt : CString("qvb");
}

CString DocCommandsAppTitle()
{
    CTovikApp* app = GetTovikApp();
    return app ? app->m_strAppTitle : CString();
}

// The name cut at its last "." (when that is not its first character).
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name;
}

CTovikView* ActiveView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return frame ? dynamic_cast<CTovikView*>(frame->GetActiveView()) : nullptr;
}

// The visibility of a part as the rows carry it: 0 when it does not exist.
int32_t VisibilityOf(const CEditSentence* part) { return part ? int32_t(part->m_bHidden) : 0; }

// TRUE when the part's visibility changed.
bool SetVisibility(CEditSentence* part, int32_t value)
{
    if (!part || part->m_bHidden == value)
        return false;
    part->m_bHidden = value;
    part->NoteChangeOnAncestors(); // the root's next layout reads it again
    return true;
}

// What the dialog set each kind of part to, a main question's own over
// sub-questions apart (the rows list each main question's sub-questions
// after it), also for a question that lacks the part; where no main
// question stands over sub-questions, what its whole-worksheet choices
// gave such parts.
std::vector<CAnswerDisplaySetting::Choice> DisplayChoices(const std::vector<ANSWER_VISIBILITY_ROW>& rows,
                                                          const CAnswerVisibilityDlg& dialog)
{
    std::vector<CAnswerDisplaySetting::Choice> choices;
    bool mainOverSubsSeen = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ANSWER_VISIBILITY_ROW& row = rows[i];
        const bool mainOverSubs = row.subNo == 0 && i + 1 < rows.size() && rows[i + 1].subNo != 0;
        mainOverSubsSeen = mainOverSubsSeen || mainOverSubs;
        const LONG values[] = {row.fieldVisibility, row.answerVisibility, row.explanationVisibility};
        for (LONG kind = CEditSentence::kPartAnswerField; kind <= CEditSentence::kPartExplanation; ++kind)
            choices.push_back({kind, mainOverSubs, values[kind - CEditSentence::kPartAnswerField] != 0});
    }
    for (LONG kind = CEditSentence::kPartAnswerField; kind <= CEditSentence::kPartExplanation && !mainOverSubsSeen;
         ++kind) {
        const int choice = dialog.m_grid.MainOverSubsChoice(int(kind - CEditSentence::kPartAnswerField));
        if (choice >= 0)
            choices.push_back({kind, true, choice == 0});
    }
    return choices;
}

// Whether the teacher chose anything in the dialog: a check changed, or a
// whole-worksheet choice (a preset, a column turned on or off) made.
bool ChoiceMade(const std::vector<ANSWER_VISIBILITY_ROW>& given, const std::vector<ANSWER_VISIBILITY_ROW>& returned,
                const CAnswerVisibilityDlg& dialog)
{
    for (int column = 0; column < 3; ++column) {
        if (dialog.m_grid.MainOverSubsChoice(column) >= 0)
            return true;
    }
    const auto sameRow = [](const ANSWER_VISIBILITY_ROW& a, const ANSWER_VISIBILITY_ROW& b) {
        return a.fieldVisibility == b.fieldVisibility && a.answerVisibility == b.answerVisibility &&
               a.explanationVisibility == b.explanationVisibility;
    };
    return !std::equal(given.begin(), given.end(), returned.begin(), returned.end(), sameRow);
}

} // namespace

// ---- saving ---------------------------------------------------------------------

BOOL CTovikDoc::DoSave(LPCSTR path, BOOL replace)
{
    CString newName = path ? path : "";
    if (newName.IsEmpty()) {
        const CString extension = DefaultExtension();
        newName = m_strPathName;
        if (newName.IsEmpty() && replace)
            newName = CString("無題.") + extension;
        const CString filter = CString("プリントファイル(*.") + extension + ")|*." + extension +
                               "|HTMLファイル(*.htm)|*.htm|テキストファイル(*.txt)|*.txt|" +
                               vako::ui::LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
        CFileDialog dialog(FALSE, extension, newName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                           filter);
        dialog.m_request.title = vako::ui::LoadResourceString(replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY).str();
        if (dialog.DoModal() != IDOK)
            return FALSE;
        switch (SaveFilter(dialog.GetFilterIndex())) {
        case SaveFilter::Html: return SaveAsHtml(dialog.GetFileName(), dialog.GetPathName());
        case SaveFilter::Text: return SaveAsText(dialog.GetFileName(), dialog.GetPathName());
        default:
            // Whatever extension was typed, a save as writes a package.
            m_bPackage = TRUE;
            break;
        }
        newName = dialog.GetPathName();
    }
    if (!AcceptSideFileBaseName(newName))
        return FALSE;
    // A failed save leaves the target as it was: the writers replace it
    // only when complete, so nothing is deleted here.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (replace)
        SetPathName(newName);
    return TRUE;
}

BOOL CTovikDoc::AcceptSideFileBaseName(const char* path)
{
    // Pictures and objects are written beside the file under its name and
    // a number, and the file names them so: its readers take "\" and ":"
    // in such a name for a folder or a drive.
    const PathParts parts = SplitPathParts(path ? path : "");
    std::u16string refused;
    for (char16_t c : AnsiToUtf16(parts.name + parts.extension)) {
        if ((c == u'\\' || c == u':') && refused.find(c) == std::u16string::npos)
            refused += c;
    }
    if (refused.empty())
        return TRUE;
    std::string shown;
    for (char16_t c : refused)
        shown += "「" + Utf16ToAnsi(std::u16string(1, c)) + "」";
    const std::string text = std::string("ファイル名に使えない文字があるため、保存しませんでした。\n\nファイル: ") +
                             (path ? path : "") + "\n使えない文字: " + shown +
                             "\n\nプリントファイルとHTMLファイルは、画像などをファイル名に番号を付けた別のファイルに"
                             "書き出すため、名前にこの文字を使えません。別の文字に変えて、もう一度保存してください。";
    AfxMessageBox(text.c_str(), MB_OK);
    return FALSE;
}

namespace {

enum class ExportResult {
    Written,
    Failed,    // nothing told the user yet
    Reported,  // the reader or the exporter told the user
};

// Writes the worksheet to a temporary print file and exports it through
// exporter to fullPath; the exporter deletes the temporary file and the
// side files it consumed.
template <class Exporter>
ExportResult ExportThroughPrintFile(CTovikDoc& document, const char* fileName, const char* fullPath)
{
    try {
        // Folders that exports killed meanwhile left go first.
        vako::RemoveAbandonedPrivateFolders();
        vako::CPrivateTempFolder folder;
        if (!document.HasWorkFolder(folder, fullPath))
            return ExportResult::Failed;
        const std::string printFile =
            CTovikDoc::WorkCopyPath(folder, AnsiToUtf8(WithoutExtension(fileName ? fileName : "")), ".tmp");
        if (!document.WriteWorkPrintFile(printFile.c_str(), fullPath))
            return ExportResult::Failed;
        Exporter exporter;
        if (!exporter.Load(printFile.c_str()) || !exporter.Export(fullPath, 1))
            return ExportResult::Reported;
        return ExportResult::Written;
    } catch (...) {
        return ExportResult::Failed;
    }
}

// A failure nobody told yet is told as a failed save is: the teacher must
// not believe the file was written.
int ReportExport(const CTovikDoc& document, ExportResult result)
{
    if (result == ExportResult::Failed)
        document.ReportSaveFailure();
    return result == ExportResult::Written ? 1 : 0;
}

} // namespace

int CTovikDoc::SaveAsHtml(const char* fileName, const char* fullPath)
{
    if (!AcceptSideFileBaseName(fullPath))
        return 0;
    BeginWaitCursor();
    const ExportResult result = ExportThroughPrintFile<CHtmlExporter>(*this, fileName, fullPath);
    EndWaitCursor();
    return ReportExport(*this, result);
}

int CTovikDoc::SaveAsText(const char* fileName, const char* fullPath)
{
    BeginWaitCursor();
    const ExportResult result = ExportThroughPrintFile<CTextExporter>(*this, fileName, fullPath);
    EndWaitCursor();
    return ReportExport(*this, result);
}

void CTovikDoc::OnSaveHtml()
{
    std::string name = m_strPathName.IsEmpty() ? std::string("無題.htm")
                                               : WithoutExtension(m_strPathName.str()) + ".htm";
    const CString filter = CString("HTMLファイル(*.htm)|*.htm|") + vako::ui::LoadResourceString(AFX_IDS_ALLFILTER) +
                           "|*.*||";
    CFileDialog dialog(FALSE, ".htm", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       filter);
    dialog.m_request.title = "HTML形式で保存";
    if (dialog.DoModal() == IDOK)
        SaveAsHtml(dialog.GetFileName(), dialog.GetPathName());
}

// ---- page setup and spacing --------------------------------------------------------

int CTovikDoc::PageSetup(UINT firstPage, CWnd* parent)
{
    CEditPrint* root = GetPrint();
    if (!root)
        return 2;
    try {
        const BOOL vertical = IsVerticalWriting();
        const SIZE size = root->GetPageSize();
        const RECT margins = root->GetMargins();  // left, top, right, bottom
        CPageSetupSheet sheet(parent, firstPage);
        CPageSizePage& paper = sheet.m_sizePage;
        paper.m_nWidth = int((vertical ? size.cy : size.cx) / 100);
        paper.m_nHeight = int((vertical ? size.cx : size.cy) / 100);
        paper.m_nColumns = int(root->m_nColumnCount) - 1;
        paper.m_nLineSpacing = int(root->m_nLineSpacing) * 2;
        paper.m_nCharSpacing = int(root->Format().m_nLetterSpacing);
        paper.m_bVertical = vertical;
        CPageMarginPage& margin = sheet.m_marginPage;
        // In vertical writing the margins show rotated.
        margin.m_nTop = UINT((vertical ? margins.left : margins.top) / 100);
        margin.m_nLeft = UINT((vertical ? margins.bottom : margins.left) / 100);
        margin.m_nBottom = UINT((vertical ? margins.right : margins.bottom) / 100);
        margin.m_nRight = UINT((vertical ? margins.top : margins.right) / 100);
        CPageFieldPage& field = sheet.m_fieldPage;
        field.m_nPattern = int(root->m_nArrangementMode);
        field.m_bVertical = vertical;
        field.m_pDocument = this;
        field.m_strAppTitle = DocCommandsAppTitle();
        sheet.m_nColumnGap = root->m_nColumnGap;

        const int result = sheet.DoModal();
        if (result == IDCANCEL || result < 0)
            return 2;

        const LONG width = LONG(paper.m_nWidth) * 100;
        const LONG height = LONG(paper.m_nHeight) * 100;
        const LONG top = LONG(margin.m_nTop) * 100, left = LONG(margin.m_nLeft) * 100;
        const LONG bottom = LONG(margin.m_nBottom) * 100, right = LONG(margin.m_nRight) * 100;
        const LONG columns = paper.m_nColumns + 1;
        // The question is asked with the page size and margins in force.
        if (columns <= 1 || !root->HasTableWiderThanColumn(columns) ||
            vako::ui::ShowMessageBox("はみ出す表組みがあります。よろしいですか？", "確認",
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
            root->SetColumns(columns, root->m_nColumnGap);
        if (vertical)
            root->SetMargins(top, right, bottom, left);
        else
            root->SetMargins(left, top, right, bottom);
        root->SetPageSize(vertical ? height : width, vertical ? width : height);
        root->m_nLineSpacing = paper.m_nLineSpacing >> 1;
        root->ChangeFormat()->m_nLetterSpacing = paper.m_nCharSpacing;
        if (field.m_nPattern >= 0 && field.m_nPattern != root->m_nArrangementMode) {
            // A step of its own: the steps before it name places in the
            // order it replaces, and are replayed only once it is undone.
            if (auto step = CArrangementStep::Arrange(*root, field.m_nPattern, g_nEdition != 0))
                GetUndoHistory().PushUndoRecord(step.release());
        }
        root->SetDirtyAll(TRUE);
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr, CTovikView::kHintLayout3);
        if (CWnd* main = AfxGetMainWnd()) {
            if (result == int(kPrintResult))
                main->PostMessage(WM_COMMAND, ID_FILE_PRINT, 0);
            else if (result == int(kPreviewResult))
                main->PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        }
        return 1;
    } catch (...) {
        return 2;
    }
}

void CTovikDoc::OnCharSpacing()
{
    CEditPrint* root = GetPrint();
    if (!root)
        return;
    try {
        CCharSpacingDlg dialog(AfxGetMainWnd());
        dialog.m_nSpacing = int(root->Format().m_nLetterSpacing);
        if (dialog.DoModal() != IDOK)
            return;
        root->ChangeFormat()->m_nLetterSpacing = dialog.m_nSpacing;
        root->SetDirtyAll(TRUE);
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr, CTovikView::kHintLayout);
    } catch (...) {
    }
}

void CTovikDoc::OnLineSpacing()
{
    CEditPrint* root = GetPrint();
    if (!root)
        return;
    try {
        CLineSpacingDlg dialog(AfxGetMainWnd());
        dialog.m_nSpacing = int(root->m_nLineSpacing) * 2;
        if (dialog.DoModal() != IDOK)
            return;
        root->m_nLineSpacing = dialog.m_nSpacing >> 1;
        root->SetDirtyAll(TRUE);
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr, CTovikView::kHintLayout);
    } catch (...) {
    }
}

// ---- answer visibility -----------------------------------------------------------------

void CTovikDoc::EditAnswerDisplay(CWnd* parent)
{
    CEditPrint* root = GetPrint();
    if (!root || root->m_nKind != kKindEditPrint)
        return;
    try {
        std::vector<ANSWER_VISIBILITY_ROW> rows;
        const int mains = root->CountMainQuestions();
        for (int j = 1; j <= mains; ++j) {
            rows.push_back({j, 0, VisibilityOf(root->FindMainPart(j, CEditSentence::kPartAnswerField)),
                            VisibilityOf(root->FindMainPart(j, CEditSentence::kPartAnswer)),
                            VisibilityOf(root->FindMainPart(j, CEditSentence::kPartExplanation))});
            const int subs = root->CountSubQuestions(j);
            for (int k = 1; k <= subs; ++k)
                rows.push_back({j, k, VisibilityOf(root->FindSubPart(j, k, CEditSentence::kPartAnswerField)),
                                VisibilityOf(root->FindSubPart(j, k, CEditSentence::kPartAnswer)),
                                VisibilityOf(root->FindSubPart(j, k, CEditSentence::kPartExplanation))});
        }
        CAnswerVisibilityDlg dialog(parent);
        dialog.SetRows(rows.data(), int(rows.size()));
        const std::vector<ANSWER_VISIBILITY_ROW> given = rows;
        if (dialog.DoModal() == IDOK && dialog.GetRows(rows.data(), int(rows.size()))) {
            // A choice may take away the page of the name box being edited:
            // that editing ends first. It ends as a step, which drops the
            // steps left to redo, so the dialog opened, cancelled or closed
            // with OK as it opened ends none.
            const bool chosen = ChoiceMade(given, rows, dialog);
            if (chosen)
                EndNameBoxEditing();
            bool changed = false;
            for (const ANSWER_VISIBILITY_ROW& row : rows) {
                auto part = [&](LONG kind) {
                    return row.subNo == 0 ? root->FindMainPart(row.mainNo, kind)
                                          : root->FindSubPart(row.mainNo, row.subNo, kind);
                };
                changed |= SetVisibility(part(CEditSentence::kPartAnswerField), row.fieldVisibility);
                changed |= SetVisibility(part(CEditSentence::kPartAnswer), row.answerVisibility);
                changed |= SetVisibility(part(CEditSentence::kPartExplanation), row.explanationVisibility);
            }
            // Questions the history holds out of the worksheet take the
            // new display when an undo or redo puts them back, also those
            // of a kind no question shows now. An OK on the dialog as it
            // opened sets nothing: the display in force (such as the
            // arrangement's, which its undo takes back) stays.
            if (changed || chosen) {
                root->AnswerDisplaySetting().SetByChoices(DisplayChoices(rows, dialog));
                GetUndoHistory().NoteAnswerDisplayChange();
            }
            root->SetDirtyAll(TRUE);
            SetModifiedFlag(TRUE);
            // Pages the display takes away keep their name boxes: the
            // layout hides a box whose page is not reached and shows it
            // when the page comes back (through another display or an
            // undo), as after any command that shortens the worksheet.
            // Taking them here would lose the teacher's choice for good,
            // since the display is no undo step.
            if (CTovikView* view = ActiveView())
                view->LayoutDocument();
        }
    } catch (...) {
    }
    UpdateAllViews(nullptr, CTovikView::kHintLayout);
}

// ---- name fields -----------------------------------------------------------------------

void CTovikDoc::EditNameFields(CWnd* parent)
{
    // The command replaces the page boxes: an edit in one ends first.
    EndNameBoxEditing();
    CEditPrint* root = GetPrint();
    if (!root || !GetFirstView() || root->m_nKind != kKindEditPrint)
        return;
    try {
        const int pages = std::clamp<int>(int(root->GetPageCount()), 0, CEditPrint::kMaxPages);
        CNameFieldDlg dialog(parent);
        dialog.m_grid.m_nPageCount = pages;
        dialog.m_grid.m_flags.assign(size_t(pages), 0);
        for (int i = 0; i < pages; ++i)
            dialog.m_grid.m_flags[size_t(i)] = root->GetPageNameBoxFlag(i + 1);
        if (dialog.DoModal() == IDOK) {
            // The template as it stands, to copy from.
            CMemFile file(kNameBoxFileGrowth);
            {
                CArchive store(&file, CArchive::store);
                root->GetNameBox().Serialize(store);
                store.Close();
            }
            ReplacePageNameBoxes(dialog.m_grid.m_flags, [&file] {
                auto box = std::make_unique<CEditKimeiran>();
                file.SeekToBegin();
                CArchive load(&file, CArchive::load);
                box->Serialize(load);
                load.Close();
                return box;
            });
        }
    } catch (...) {
    }
    UpdateAllViews(nullptr, CTovikView::kHintLayout);
}

BOOL CTovikDoc::ReplacePageNameBoxes(const std::vector<int>& flags,
                                    const std::function<std::unique_ptr<CEditKimeiran>()>& copyTemplate)
{
    CEditPrint* root = GetPrint();
    CTovikView* view = GetFirstView();
    if (!root || !view)
        return FALSE;
    const int pages = std::min<int>(int(flags.size()), CEditPrint::kMaxPages);
    auto step = std::make_unique<CEditUndoRecord>();
    try {
        // The pages whose boxes stand in the layer now, in order: the n-th
        // box belongs to the n-th page with the flag, also past the pages
        // the worksheet has now (it may have been longer).
        std::vector<LONG> oldPages;
        for (LONG page = 1; page <= CEditPrint::kMaxPages; ++page) {
            if (root->GetPageNameBoxFlag(page))
                oldPages.push_back(page - 1);
        }
        const auto pageOfBox = [&oldPages](int index) {
            return index < int(oldPages.size()) ? oldPages[size_t(index)] : LONG(index);
        };
        // 1. The new flags into the page table. Every box goes below and
        // only the dialog's pages get one again: a page past them keeps no
        // flag, which would stand for a box the layer no longer holds.
        for (int i = 0; i < CEditPrint::kMaxPages; ++i)
            root->SetPageNameBoxFlag(i + 1, i < pages && flags[size_t(i)] ? TRUE : FALSE);
        CEditNode& layer = root->GetNameBoxLayer();
        CEditNode* container = view->GetCaret().GetNode();
        // 2. Boxes beyond the pages go first.
        while (root->GetPageNameBoxCount() > pages) {
            const int last = root->GetPageNameBoxCount() - 1;
            CEditNode* box = root->GetPageNameBox(last);
            box->Detach();
            step->AddNodeMove(UndoId::RemovePageNameBox, box, container, last, &layer, pageOfBox(last), nullptr);
        }
        // 3. Every remaining box goes, always the first one. Each item
        // carries the place the box left (the front, so that undoing in
        // reverse order rebuilds the layer as it was) and the page it stood
        // on, so that undoing puts the flag back with the box.
        for (int index = 0; root->GetPageNameBoxCount() > 0; ++index) {
            CEditNode* box = root->GetPageNameBox(0);
            box->Detach();
            step->AddNodeMove(UndoId::RemovePageNameBox, box, container, 0, &layer, pageOfBox(index), nullptr);
        }
        // 4. A fresh copy of the template for every page with the flag.
        for (int j = 0; j < pages; ++j) {
            if (!root->GetPageNameBoxFlag(j + 1))
                continue;
            std::unique_ptr<CEditKimeiran> box = copyTemplate();
            const int index = root->GetPageNameBoxCount();
            CEditKimeiran* added = box.get();
            layer.AppendChild(box.release());
            step->AddNodeMove(UndoId::InsertPageNameBox, added, container, index, &layer, j, nullptr);
        }
    } catch (...) {
        // The boxes taken out so far are held by the step: it is kept, so
        // that undo can put them back and nothing is lost.
        if (step->GetCount() > 0) {
            m_undoHistory.PushUndoRecord(step.release());
            root->SetDirtyAll(TRUE);
            SetModifiedFlag(TRUE);
        }
        return FALSE;
    }
    if (step->GetCount() > 0)
        m_undoHistory.PushUndoRecord(step.release());
    root->SetDirtyAll(TRUE);
    SetModifiedFlag(TRUE);
    return TRUE;
}

// ---- field sizes -----------------------------------------------------------------------

void CTovikDoc::ResetFieldSizes()
{
    CEditPrint* root = GetPrint();
    if (!root)
        return;
    try {
        std::vector<CEditNode*> sized;
        for (int i = 0;; ++i) {
            auto* paragraph = dynamic_cast<CEditNode*>(root->GetChildAt(i));
            if (!paragraph)
                break;
            if (paragraph->m_nKind == kKindEditSentence && paragraph->Format().m_nAreaWidth != 0)
                sized.push_back(paragraph);
        }
        if (sized.empty())
            return;
        auto step = std::make_unique<CEditUndoRecord>();
        for (CEditNode* paragraph : sized)
            paragraph->SetAreaWidth(0, step.get());
        if (step->GetCount() > 0)
            m_undoHistory.PushUndoRecord(step.release());
        root->SetDirtyAll(TRUE);
        SetModifiedFlag(TRUE);
        UpdateAllViews(nullptr, CTovikView::kHintLayout);
    } catch (...) {
    }
}
