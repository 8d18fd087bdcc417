#include "editor/ui/ClipboardNodes.h"

#include "model/CEditCR.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditSentence.h"
#include "model/CMondaiInfo.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"
#include "model/WritingDirectionFaces.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/SlashPaths.h"
#include "platform/TempFiles.h"
#include "platform/XmlCharacters.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

namespace clipboard_nodes {

namespace {

// Every node of a pasted subtree is an edit node of a class of the tree:
// no document root, no bare node of the generic classes; and its text is
// text a print file can hold (a character, no control code).
bool IsPastableTree(const CQVXMLNode* node)
{
    const CEditNode* edit = node ? node->AsEditNode() : nullptr;
    if (!edit || !(edit->m_nKind & kKindFlagEditNode) || edit->m_nKind == kKindEditPrint ||
        edit->GetRuntimeClass() == RUNTIME_CLASS(CEditNode))
        return false;
    const std::u16string_view text = edit->TextView();
    const bool character = (edit->m_nKind & kKindFlagTextLeaf) && !(edit->m_nKind & kKindFlagLineEnd);
    if (!(character ? IsWorksheetText(text) : IsXmlText(text)))
        return false;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (!IsPastableTree(node->GetChildAt(i)))
            return false;
    }
    return true;
}

void DropPointsLabelsWithin(CQVXMLNode& node)
{
    for (int i = node.GetChildCount() - 1; i >= 0; --i) {
        CQVXMLNode* child = node.GetChildAt(i);
        if (edit_tree::IsPointsLabel(child))
            child->DetachAndDelete();
        else if (child)
            DropPointsLabelsWithin(*child);
    }
}

void MakePlainLineEnd(CEditNode& node, COLORREF textColor)
{
    if (node.m_nKind == kKindEditCR) {
        if (auto* lineEnd = dynamic_cast<CEditChar*>(&node); lineEnd && !lineEnd->GetText().IsEmpty())
            lineEnd->SetText(CStringW());
        if (node.Format().m_crColor != textColor)
            node.SetColor(textColor, nullptr);
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (CEditNode* child = node.GetEditChild(i))
            MakePlainLineEnd(*child, textColor);
    }
}

// What follows the node list: a tag, the count of the list's paragraphs,
// then per paragraph in order its part kind, main and sub numbers, its
// identity (kind and the nine values) and its points record.
constexpr DWORD kParagraphFieldsTag = 0x46505651; // "QVPF"

struct ParagraphFields {
    LONG partKind = 0, mainNo = 0, subNo = 0;
    CMondaiInfo identity;
    CHaiProperties points;
};

std::vector<CEditSentence*> ParagraphsOf(const std::vector<CEditNode*>& nodes)
{
    std::vector<CEditSentence*> paragraphs;
    for (CEditNode* node : nodes) {
        if (auto* paragraph = dynamic_cast<CEditSentence*>(node))
            paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

void StoreParagraphFields(CArchive& archive, const std::vector<CEditSentence*>& paragraphs)
{
    if (paragraphs.empty())
        return;
    archive << kParagraphFieldsTag;
    archive.WriteCount(DWORD(paragraphs.size()));
    for (const CEditSentence* paragraph : paragraphs) {
        archive << paragraph->m_nPartKind << paragraph->m_nMainQuestionNo << paragraph->m_nSubQuestionNo;
        int32_t values[CMondaiInfo::kValueCount];
        paragraph->m_identity.GetIdNode2(values);
        archive << paragraph->m_identity.m_nKind;
        for (int32_t value : values)
            archive << LONG(value);
        paragraph->PointsRecord().Store(archive);
    }
}

// The fields after the node list, when they are there whole and fit the
// list; the paragraphs keep the fields they were loaded with otherwise.
void LoadParagraphFields(CArchive& archive, const std::vector<CEditSentence*>& paragraphs)
{
    try {
        DWORD tag = 0;
        if (paragraphs.empty() || archive.GetRemaining() < LONGLONG(sizeof tag))
            return;
        archive >> tag;
        if (tag != kParagraphFieldsTag || archive.ReadCount() != paragraphs.size())
            return;
        std::vector<ParagraphFields> loaded(paragraphs.size());
        for (ParagraphFields& fields : loaded) {
            archive >> fields.partKind >> fields.mainNo >> fields.subNo >> fields.identity.m_nKind;
            int32_t values[CMondaiInfo::kValueCount];
            for (int32_t& value : values) {
                LONG read = 0;
                archive >> read;
                value = int32_t(read);
            }
            fields.identity.SetFromIdNode2(values);
            fields.points.Load(archive);
            // Only the label forms there are, shown or not.
            if (fields.points.m_nHaiType < 1 || fields.points.m_nHaiType > 4 ||
                (fields.points.m_nHaiVisibility != 0 && fields.points.m_nHaiVisibility != 1))
                return;
        }
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            CEditSentence& paragraph = *paragraphs[i];
            paragraph.m_nPartKind = loaded[i].partKind;
            paragraph.m_nMainQuestionNo = loaded[i].mainNo;
            paragraph.m_nSubQuestionNo = loaded[i].subNo;
            paragraph.m_identity.CopyFrom(loaded[i].identity);
            if (paragraph.m_nKind == kKindEditSentence && paragraph.m_nPartKind == CEditSentence::kPartQuestion)
                paragraph.SetPointsRecord(loaded[i].points);
        }
    } catch (...) {
        // Without them the paragraphs are pasted as text.
    }
}

bool IsQuestionPart(const CEditNode* node)
{
    const auto* paragraph = node && node->m_nKind == kKindEditSentence ? dynamic_cast<const CEditSentence*>(node) : nullptr;
    return paragraph && paragraph->m_nPartKind >= CEditSentence::kPartQuestion &&
           paragraph->m_nPartKind <= CEditSentence::kPartExplanation;
}

} // namespace

void DeleteNodes(std::vector<CEditNode*>& nodes)
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        delete *it;
    nodes.clear();
}

// The nodes of the own format's data: each a new object of an edit-node
// class. Anything else (data another program made up, or damaged) gives
// none.
bool LoadPastedNodes(const std::vector<BYTE>& bytes, std::vector<CEditNode*>& nodes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive archive(&file, CArchive::load);
        const DWORD count = archive.ReadCount();
        archive.CheckRemaining(count, 2);
        for (DWORD i = 0; i < count; ++i) {
            CObject* object = archive.ReadOwnedObject(RUNTIME_CLASS(CEditNode));
            auto* node = dynamic_cast<CEditNode*>(object);
            if (!node) {
                delete object;
                DeleteNodes(nodes);
                return false;
            }
            nodes.push_back(node);
            if (!IsPastableTree(node)) {
                DeleteNodes(nodes);
                return false;
            }
        }
        LoadParagraphFields(archive, ParagraphsOf(nodes));
        archive.Close();
        return true;
    } catch (...) {
        DeleteNodes(nodes);
        return false;
    }
}

bool HoldsWholeQuestions(const std::vector<CEditNode*>& nodes)
{
    // Every part with its question's text: a copy takes questions whole,
    // a part alone comes from data made up elsewhere.
    std::set<std::pair<LONG, LONG>> texts, parts;
    for (const CEditNode* node : nodes) {
        if (!IsQuestionPart(node))
            continue;
        const auto* paragraph = static_cast<const CEditSentence*>(node);
        const std::pair<LONG, LONG> numbers(paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo);
        (paragraph->m_nPartKind == CEditSentence::kPartQuestion ? texts : parts).insert(numbers);
    }
    return !texts.empty() && std::includes(texts.begin(), texts.end(), parts.begin(), parts.end());
}

void PrepareWholeBlocks(std::vector<CEditNode*>& nodes)
{
    const COLORREF textColor = CEditCR().Format().m_crColor;
    for (CEditNode* node : nodes) {
        if (auto* pageBreak = dynamic_cast<CEditKaiPage*>(node)) {
            pageBreak->DeleteAllChildren();
            pageBreak->InitContent();
            continue;
        }
        DropPointsLabelsWithin(*node);
        MakePlainLineEnd(*node, textColor);
        auto* paragraph = IsQuestionPart(node) ? static_cast<CEditSentence*>(node) : nullptr;
        if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion && paragraph->EnsurePointsLabel()) {
            if (auto* label = dynamic_cast<CEditHaiten*>(paragraph->FindDescendantByKind(kKindEditHaiten)))
                label->ShowByVisibility();
        }
    }
}

void DropPointsLabels(std::vector<CEditNode*>& nodes)
{
    std::vector<CEditNode*> kept;
    for (CEditNode* node : nodes) {
        if (edit_tree::IsPointsLabel(node)) {
            delete node;
            continue;
        }
        DropPointsLabelsWithin(*node);
        kept.push_back(node);
    }
    nodes = kept;
}

void PlainLineEnds(std::vector<CEditNode*>& nodes)
{
    const COLORREF textColor = CEditCR().Format().m_crColor;
    for (CEditNode* node : nodes)
        MakePlainLineEnd(*node, textColor);
}

void TakeWritingDirection(std::vector<CEditNode*>& nodes, BOOL vertical)
{
    bool copiedVertically = false;
    for (const CEditNode* node : nodes)
        copiedVertically = copiedVertically || writing_direction_faces::HasVerticalFace(*node);
    if (copiedVertically == (vertical != FALSE))
        return;
    for (CEditNode* node : nodes)
        writing_direction_faces::TurnFacesTo(*node, vertical);
}

// Inside an in-sentence answer nothing pasted may hold another: answers
// give up their children (but their line ends and nested answers), other
// nodes that hold one are dropped.
void FilterForAnswer(std::vector<CEditNode*>& nodes)
{
    std::vector<CEditNode*> keep;
    std::vector<CEditNode*> drop;
    for (CEditNode* node : nodes) {
        if (node->m_nKind & kKindFlagNote) {
            drop.push_back(node);
            // Every node of a loaded tree is an edit node (IsPastableTree).
            while (node->GetChildCount() > 0) {
                CEditNode* child = node->GetEditChild(0);
                child->Detach();
                if ((child->m_nKind & kKindFlagLineEnd) || child->FindDescendantByMask(kKindFlagNote) ||
                    (child->m_nKind & kKindFlagNote))
                    drop.push_back(child);
                else
                    keep.push_back(child);
            }
        } else if (node->FindDescendantByMask(kKindFlagNote)) {
            drop.push_back(node);
        } else {
            keep.push_back(node);
        }
    }
    if (drop.empty())
        return;
    nodes = keep;
    DeleteNodes(drop);
}

int PutNodesOnClipboard(CObList& nodes, UINT format)
{
    // The suite's temporary folder: the standard library's throws where
    // $TMPDIR names no folder.
    std::string path = vako::PathInFolder(vako::TemporaryFolderBase(), "CLPXXXXXX");
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    std::vector<BYTE> bytes;
    {
        CFile file;
        if (!file.OpenUtf8(path, CFile::modeCreate | CFile::modeWrite)) {
            const int error = errno;
            ::unlink(path.c_str());
            return error ? error : EIO;
        }
        CArchive archive(&file, CArchive::store, 4096);
        nodes.Serialize(archive);
        std::vector<CEditNode*> listed;
        for (POSITION at = nodes.GetHeadPosition(); at;)
            listed.push_back(dynamic_cast<CEditNode*>(nodes.GetNext(at)));
        StoreParagraphFields(archive, ParagraphsOf(listed));
        archive.Close();
        file.Close();
        CFile reader;
        if (reader.OpenUtf8(path, CFile::modeRead)) {
            bytes.resize(size_t(reader.GetLength()));
            if (!bytes.empty())
                bytes.resize(reader.Read(bytes.data(), UINT(bytes.size())));
            reader.Close();
        }
    }
    ::unlink(path.c_str());
    HGLOBAL block = GlobalAllocCopy(bytes.data(), bytes.size());
    if (!block)
        return 0;
    COleDataSource source;
    source.CacheGlobalData(format, block);
    source.SetClipboard();
    return 0;
}

} // namespace clipboard_nodes
