// Re-search: the worksheet's search information and question identities go
// to the outside re-search library, which lets the user search again and
// returns a new print file; the file is loaded and merged with the
// worksheet by the version of the entry point start-up bound.
#include "editor/CTovikView.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "editor/HandOverFolder.h"
#include "editor/ResearchUndoStep.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditHaiten.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "model/SystemServices.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/MessageBox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSearchFailed = "検索処理でエラーが発生しました。";
const char* const kCopyFailed = "検索処理中にエラーが発生しました。\n\n保存できません。\n";

constexpr int kVersion10 = 10;
constexpr int kVersion11 = 11;
constexpr int kVersion20 = 20;

CString ViewResearchAppTitle()
{
    CTovikApp* app = GetTovikApp();
    return app ? app->m_strAppTitle : CString();
}

// A new empty file with the prefix "QVS" in the folder; its path, or empty
// (errno says why).
std::string MakeTempFile(const vako::CPrivateTempFolder& folder)
{
    std::string name = folder.FileUtf8("QVSXXXXXX");
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return {};
    ::close(descriptor);
    return name;
}

// The byte-order mark and the text as UTF-16LE, without a terminating NUL.
bool WriteSearchInfo(const std::string& path, const CStringW& info)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    std::string bytes = {'\xFF', '\xFE'};
    for (char16_t unit : std::u16string_view(info.GetString(), size_t(info.GetLength()))) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? size_t(n) : 0;
    }
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
    return written;
}

void ViewResearchShowSystemError(int error)
{
    CString text;
    FormatSystemMessage(DWORD(error), text);
    vako::ui::ShowMessageBox(text, ViewResearchAppTitle(), MB_OK);
}

void RemoveFiles(const std::vector<CString>& files)
{
    for (const CString& file : files) {
        std::error_code ignored;
        std::filesystem::remove(AnsiToUtf8(file.str()), ignored);
    }
}

// A copy of the document's worksheet in a new file of the folder (its
// path in copyPath, empty when none could be made), written as a save
// writes it, the document left as it was (path, file lists, modified
// flag); the side files it wrote go into sideFiles. False when it cannot
// be written.
bool WriteWorksheetCopy(CTovikDoc& document, const vako::CPrivateTempFolder& folder, std::string& copyPath,
                        std::vector<CString>& sideFiles)
{
    CEditPrint* root = document.GetPrint();
    copyPath = MakeTempFile(folder);
    if (!root || copyPath.empty())
        return false;
    const CString path = root->GetFilePath();
    std::vector<CString> loaded = root->GetLoadedTempFiles();
    std::vector<CString> saved = root->GetSavedSideFiles();
    const BOOL modified = document.IsModified();
    const int written = document.WritePrintFile(Utf8ToAnsiPath(copyPath).c_str());
    sideFiles = root->GetSavedSideFiles();
    root->SetFilePath(path);
    root->RestoreFileLists(std::move(loaded), std::move(saved));
    document.SetModifiedFlag(modified);
    return written != 0;
}

// The copy read back into a worksheet of its own that stands for the
// document's: its path and file lists, and the flags as they were.
std::unique_ptr<CEditPrint> ReadWorksheetCopy(CTovikDoc& document, const std::string& copyPath)
{
    const CEditPrint* root = document.GetPrint();
    auto copy = std::make_unique<CEditPrint>();
    const CResearchUndoStep::Flags flags = CResearchUndoStep::Flags::Current();
    const bool read = root && document.LoadPrintFile(copy.get(), Utf8ToAnsiPath(copyPath).c_str());
    flags.Apply();
    if (!read)
        return nullptr;
    copy->SetFilePath(root->GetFilePath());
    copy->RestoreFileLists(root->GetLoadedTempFiles(), root->GetSavedSideFiles());
    return copy;
}

void RemoveCopy(const std::string& copyPath, const std::vector<CString>& sideFiles)
{
    std::error_code ignored;
    std::filesystem::remove(copyPath, ignored);
    RemoveFiles(sideFiles);
}

void FreeResultNodes(void* list, int version)
{
    if (version == kVersion10) {
        for (auto* node = static_cast<MONDAI_ID_NODE*>(list); node;) {
            MONDAI_ID_NODE* next = node->next;
            std::free(node);
            node = next;
        }
        return;
    }
    for (auto* node = static_cast<MONDAI_ID_NODE2*>(list); node;) {
        MONDAI_ID_NODE2* next = node->next;
        std::free(node);
        node = next;
    }
}

// The paragraphs (kind 0x20001002) of a root, in order.
std::vector<CEditSentence*> ParagraphsOf(const CEditPrint& root)
{
    std::vector<CEditSentence*> paragraphs;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CQVXMLNode* child = root.GetChildAt(i);
        if (child && child->m_nKind == kKindEditSentence) {
            if (auto* paragraph = dynamic_cast<CEditSentence*>(child))
                paragraphs.push_back(paragraph);
        }
    }
    return paragraphs;
}

// A points label of the worksheet before the search (version 1.1).
struct SavedPointsLabel {
    LONG partKind = 0;
    int index = 0;
    BOOL hidden = FALSE;
    CHaiProperties record;
    CMondaiInfo identity;
};

std::vector<SavedPointsLabel> SavePointsLabels(const CEditPrint& root)
{
    std::vector<SavedPointsLabel> labels;
    for (CEditSentence* paragraph : ParagraphsOf(root)) {
        for (int i = 0; i < paragraph->GetChildCount(); ++i) {
            auto* label = dynamic_cast<CEditHaiten*>(paragraph->GetChildAt(i));
            if (!label)
                continue;
            SavedPointsLabel saved;
            saved.partKind = paragraph->m_nPartKind;
            saved.index = i;
            saved.hidden = label->m_bHidden;
            saved.record = static_cast<const CHaiProperties&>(*label);
            saved.identity.CopyFrom(paragraph->m_identity);
            labels.push_back(std::move(saved));
            break;
        }
    }
    return labels;
}

// Puts the first saved label of the paragraph's question and part back.
void RestorePointsLabel(CEditSentence& paragraph, std::vector<SavedPointsLabel>& labels)
{
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        if (it->partKind != paragraph.m_nPartKind || !it->identity.HasSameIds(paragraph.m_identity))
            continue;
        if (it->index < paragraph.GetChildCount()) {
            paragraph.SetPointsRecord(it->record);
            auto* label = new CEditHaiten;
            static_cast<CHaiProperties&>(*label) = it->record;
            label->m_bHidden = it->hidden;
            paragraph.InsertChildAt(it->index, label);
        }
        labels.erase(it);
        return;
    }
}

// Version 1.0: the old worksheet stays; new questions join it.
void MergeKeepingOldWorksheet(CEditPrint& oldRoot, CEditPrint& newRoot)
{
    // 1.
    for (CEditSentence* paragraph : ParagraphsOf(oldRoot)) {
        if (paragraph->m_identity.m_nChanged == 0 &&
            !newRoot.FindPartByQuestionId(paragraph->m_identity, paragraph->m_nPartKind))
            paragraph->DetachAndDelete();
    }
    // 2.
    int insertAt = 0;
    for (CEditSentence* paragraph : ParagraphsOf(newRoot)) {
        if (CEditSentence* old = oldRoot.FindPartByQuestionId(paragraph->m_identity, paragraph->m_nPartKind)) {
            insertAt = old->GetIndexInParent();
            continue;
        }
        newRoot.RemoveChild(paragraph);
        oldRoot.InsertChildAt(insertAt++, paragraph);
    }
}

// Version 1.1: the new worksheet, with the user's edited questions and own
// questions taken from the old one.
void MergeKeepingEditedQuestions(CEditPrint& oldRoot, CEditPrint& newRoot, std::vector<SavedPointsLabel>& labels)
{
    // 1.
    std::vector<int> noted;
    const std::vector<CEditSentence*> paragraphs = ParagraphsOf(newRoot);
    for (CEditSentence* paragraph : paragraphs) {
        RestorePointsLabel(*paragraph, labels);
        const CEditSentence* old = oldRoot.FindPartByQuestionId(paragraph->m_identity, paragraph->m_nPartKind);
        if (old && (old->m_identity.m_nChanged != 0 || paragraph->m_identity.m_nCodes[0] == CMondaiInfo::kUnregisteredCode))
            noted.push_back(paragraph->GetIndexInParent());
    }
    // 2.
    for (int index : noted) {
        auto* paragraph = dynamic_cast<CEditSentence*>(newRoot.GetChildAt(index));
        if (!paragraph)
            continue;
        CEditSentence* old = oldRoot.FindPartByQuestionId(paragraph->m_identity, paragraph->m_nPartKind);
        if (!old)
            continue;
        oldRoot.RemoveChild(old);
        paragraph->DetachAndDelete();
        newRoot.InsertChildAt(index, old);
    }
}

// The questions the re-search added, those no part of the worksheet
// before it shares identity and kind with, show as that worksheet's
// display was last set, else as its questions show: the library gives
// them a display of its own.
void ShowAddedQuestionsAsDisplayed(CEditPrint& merged, const CEditPrint& before)
{
    std::vector<CEditNode*> added;
    for (CEditSentence* paragraph : ParagraphsOf(merged)) {
        if (!before.FindPartByQuestionId(paragraph->m_identity, paragraph->m_nPartKind))
            added.push_back(paragraph);
    }
    merged.ShowPartsAsTheWorksheetShows(added);
}

} // namespace

void CTovikView::MapResearchCommands()
{
    MapCommand(ID_RESEARCH, [this] { OnResearch(); });
    MapUpdate(ID_RESEARCH, [this](CCmdUI* cmdUI) { OnUpdateResearch(cmdUI); });
    // Question registration belongs to editions that load a registration
    // library; this one loads none.
    MapCommand(ID_REGISTER_QUESTION, [] {});
}

void CTovikView::OnUpdateResearch(CCmdUI* cmdUI) { cmdUI->Enable(HasSearchProgId()); }

void CTovikView::OnResearch()
{
    CTovikApp* app = GetTovikApp();
    if (!app)
        return;
    const CResearchLibrary& library = app->GetResearchLibrary();
    const int version = library.GetSearchProc20() ? kVersion20
                        : library.GetSearchProc2() ? kVersion11
                        : library.GetSearchProc()  ? kVersion10
                                                   : 0;
    if (!version)
        return;
    try {
        RunResearch(version);
    } catch (...) {
    }
}

void CTovikView::RunResearch(int version)
{
    CTovikDoc* document = GetDocument();
    CEditPrint* root = document ? document->GetPrint() : nullptr;
    if (!root)
        return;
    const CResearchLibrary& library = GetTovikApp()->GetResearchLibrary();
    std::vector<SavedPointsLabel> labels;
    if (version == kVersion11)
        labels = SavePointsLabels(*root);
    // 1.
    if (!root->UpdateQuestionIds())
        return;
    // 2. The exchanged files live in a folder of this command's own.
    vako::CPrivateTempFolder folder;
    const std::string infoPath = folder.IsValid() ? MakeTempFile(folder) : std::string();
    if (infoPath.empty() || !WriteSearchInfo(infoPath, root->m_strSearchInfo)) {
        ViewResearchShowSystemError(errno ? errno : EIO);
        return;
    }
    // 3.
    const std::string searchId = Utf16ToAnsi(std::u16string_view(root->m_strSearchProgId.GetString(),
                                                                  size_t(root->m_strSearchProgId.GetLength())));
    // 4.
    if (!root->UpdateQuestionIds() || root->GetQuestionIds().empty())
        return;
    const auto& ids = root->GetQuestionIds();
    std::vector<MONDAI_ID_NODE> nodes(version == kVersion10 ? ids.size() : 0);
    std::vector<MONDAI_ID_NODE2> nodes2(version == kVersion10 ? 0 : ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (version == kVersion10) {
            ids[i]->GetIdNode(nodes[i]);
            nodes[i].next = i + 1 < ids.size() ? &nodes[i + 1] : nullptr;
        } else {
            ids[i]->GetIdNode2(nodes2[i].values);
            nodes2[i].next = i + 1 < ids.size() ? &nodes2[i + 1] : nullptr;
        }
    }
    // 5. A copy of the worksheet, written as a save would write it: the
    // 2.0 library merges into it; the older protocols merge into it read
    // back. Either way the worksheet itself stays whole, for undo.
    std::string copyPath;
    std::vector<CString> copySideFiles;
    const bool written = WriteWorksheetCopy(*document, folder, copyPath, copySideFiles);
    std::unique_ptr<CEditPrint> copy;
    if (written && version != kVersion20) {
        copy = ReadWorksheetCopy(*document, copyPath);
        RemoveCopy(copyPath, copySideFiles);
    }
    if (!written || (version != kVersion20 && !copy)) {
        const std::string text = std::string(kCopyFailed) + Utf8ToAnsiPath(copyPath);
        vako::ui::ShowMessageBox(text.c_str(), ViewResearchAppTitle(), MB_OK);
        return;
    }
    // 6.
    const std::string infoAnsi = Utf8ToAnsiPath(infoPath);
    const std::string copyAnsi = Utf8ToAnsiPath(copyPath);
    CResearchLibrary::SEARCH_PROC_OUTPUT output{};
    int result = 0;
    if (version == kVersion10) {
        CResearchLibrary::SEARCH_PROC_INPUT input{searchId.c_str(), infoAnsi.c_str(), nodes.data()};
        result = library.GetSearchProc()(&input, &output);
    } else if (version == kVersion11) {
        CResearchLibrary::SEARCH_PROC_INPUT2 input{searchId.c_str(), infoAnsi.c_str(), nodes2.data()};
        result = library.GetSearchProc2()(&input, &output);
    } else {
        CResearchLibrary::SEARCH_PROC_INPUT20 input{searchId.c_str(), infoAnsi.c_str(), copyAnsi.c_str(),
                                                    nodes2.data()};
        result = library.GetSearchProc20()(&input, &output);
    }
    // 7.
    if (result == 0)
        vako::ui::ShowMessageBox(kSearchFailed, ViewResearchAppTitle(), MB_OK);
    std::string resultPath;
    if (output.resultPath) {
        resultPath = output.resultPath;
        std::free(output.resultPath);
    }
    FreeResultNodes(output.list, version);
    if (version == kVersion20) {
        std::error_code ignored;
        std::filesystem::remove(copyPath, ignored);
        if (result != 1)
            RemoveFiles(copySideFiles);
    }
    // 8.
    if (result != 1 || resultPath.empty())
        return;
    // 9. The flags the import sets describe the loaded file: a refused file
    // must leave them as they were, and the history goes only once the new
    // worksheet is there.
    const BOOL hadSearchProgId = HasSearchProgId();
    const BOOL wasVertical = IsVerticalWriting();
    const LONG arrangement = root->GetArrangementMode();
    std::unique_ptr<CEditPrint> oldRoot = document->ReleaseRoot();
    if (!document->LoadDocumentFile(resultPath.c_str(), FALSE)) {
        document->ReleaseRoot();
        document->AdoptRoot(std::move(oldRoot));
        SetHasSearchProgId(hadSearchProgId);
        SetVerticalWriting(wasVertical);
        if (version == kVersion20)
            RemoveFiles(copySideFiles);
        return;
    }
    m_caret.Reset();
    std::unique_ptr<CEditPrint> newRoot = document->ReleaseRoot();
    newRoot->DeleteLoadedTempFiles();
    vako::RemoveHandedOverFile(AnsiToUtf8(resultPath));
    std::unique_ptr<CEditPrint> merged;
    if (version == kVersion10) {
        MergeKeepingOldWorksheet(*copy, *newRoot);
        merged = std::move(copy);
    } else if (version == kVersion11) {
        MergeKeepingEditedQuestions(*copy, *newRoot, labels);
        merged = std::move(newRoot);
    } else {
        RemoveFiles(copySideFiles);
        merged = std::move(newRoot);
    }
    // The display the teacher set stays the worksheet's.
    merged->AnswerDisplaySetting() = oldRoot->AnswerDisplaySetting();
    document->AdoptRoot(std::move(merged));
    root = document->GetPrint();
    root->RenumberQuestions();
    if (version != kVersion20)
        root->ArrangeParts(arrangement, 1);
    ShowAddedQuestionsAsDisplayed(*root, *oldRoot);
    // The merge left the worksheet before it whole: one undo gives it back,
    // and the steps before it stay valid.
    document->GetUndoHistory().PushUndoRecord(
        new CResearchUndoStep(std::move(oldRoot), CResearchUndoStep::Flags{hadSearchProgId, wasVertical}));
    OnInitialUpdate();
    document->SetModifiedFlag(TRUE);
}
