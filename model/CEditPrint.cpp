#include "model/CEditPrint.h"

#include "model/CEditFloat.h"
#include "model/CEditKimeiran.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditUndoHistory.h"
#include "model/CMondaiInfo.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CEditPrint, CEditContainer, 1)

namespace {

// The parts of a path as the framework's splitter gives them: a drive
// ("C:"), the directory with its trailing separator, the name and the
// extension with its dot. Both separators are understood.
void SplitPath(const std::string& path, std::string& drive, std::string& directory, std::string& name,
               std::string& extension)
{
    std::string rest = path;
    drive.clear();
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    // Shift-JIS trail bytes may equal '\\': find separators on whole
    // characters only.
    size_t lastSeparator = std::string::npos;
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/')
            lastSeparator = i;
    }
    const size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    directory = rest.substr(0, nameStart);
    const std::string file = rest.substr(nameStart);
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        name = file;
        extension.clear();
    } else {
        name = file.substr(0, dot);
        extension = file.substr(dot);
    }
}

} // namespace

CEditPrint::CEditPrint() : CEditContainer(kKindEditPrint), m_nameBoxLayer(0), m_pNameBox(std::make_unique<CEditKimeiran>())
{
    m_bCaretStop = 0;
    m_nameBoxLayer.m_bCaretStop = 0;
}

CEditPrint::~CEditPrint()
{
    ClearQuestionIds();
    m_pQuestionTemplate.reset();
    m_loadedTempFiles.clear();
    m_savedSideFiles.clear();
    m_pNameBox.reset();
    m_nameBoxLayer.DeleteAllChildren();
}

// ---------------------------------------------------------------- geometry

SIZE CEditPrint::GetPageSize() const
{
    return SIZE{m_nPageWidth, m_nPageHeight};
}

void CEditPrint::SetPageSize(LONG width, LONG height)
{
    m_nPageWidth = width;
    m_nPageHeight = height;
}

RECT CEditPrint::GetMargins() const
{
    return RECT{m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom};
}

void CEditPrint::SetMargins(LONG left, LONG top, LONG right, LONG bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CEditPrint::SetColumns(LONG count, LONG gap)
{
    m_nColumnCount = count;
    m_nColumnGap = gap;
}

LONG CEditPrint::GetEffectiveColumnCount() const
{
    return std::max<LONG>(m_nColumnCount, 1);
}

SIZE CEditPrint::GetBodySize() const
{
    return SIZE{m_nPageWidth - m_nMarginLeft - m_nMarginRight, m_nPageHeight - m_nMarginTop - m_nMarginBottom};
}

LONG CEditPrint::GetColumnWidth() const
{
    const LONG bodyWidth = GetBodySize().cx;
    const LONG columns = GetEffectiveColumnCount();
    if (columns == 1)
        return bodyWidth;
    return (bodyWidth - (columns - 1) * m_nColumnGap) / columns;
}

SIZE CEditPrint::GetCanvasSize() const
{
    const_cast<CEditPrint*>(this)->FinishPendingLayout();
    return GetCanvasSizeSoFar();
}

SIZE CEditPrint::GetCanvasSizeSoFar() const
{
    return SIZE{m_nHorizontalPageGap + m_nPageWidth + 3000, (m_nVerticalPageGap + m_nPageHeight) * m_nPageCount + 3000};
}

RECT CEditPrint::GetPageRect(LONG page) const
{
    const LONG left = m_nHorizontalPageGap;
    const LONG top = (page - 1) * m_nPageHeight + page * m_nVerticalPageGap;
    return RECT{left, top, left + m_nPageWidth, top + m_nPageHeight};
}

// ---------------------------------------------------------------- page table

BOOL CEditPrint::GetPageNameBoxFlag(LONG page) const
{
    const PageEntry* entry = GetPageEntry(page);
    return entry && entry->nameBoxFlag != 0;
}

BOOL CEditPrint::SetPageNameBoxFlag(LONG page, BOOL flag)
{
    PageEntry* entry = GetPageEntry(page);
    if (!entry)
        return FALSE;
    entry->nameBoxFlag = flag ? 1 : 0;
    return TRUE;
}

CEditPrint::PageEntry* CEditPrint::GetPageEntry(LONG page)
{
    if (page < 1 || page > kMaxPages)
        return nullptr;
    return &m_pageTable[page - 1];
}

const CEditPrint::PageEntry* CEditPrint::GetPageEntry(LONG page) const
{
    if (page < 1 || page > kMaxPages)
        return nullptr;
    return &m_pageTable[page - 1];
}

CEditNode* CEditPrint::GetPageNameBox(int index) const
{
    return m_nameBoxLayer.GetEditChild(index);
}

CEditNode* CEditPrint::NameBoxOfPage(LONG page) const
{
    if (!GetPageNameBoxFlag(page))
        return nullptr;
    int index = 0;
    for (LONG before = 1; before < page; ++before) {
        if (GetPageNameBoxFlag(before))
            ++index;
    }
    return GetPageNameBox(index);
}

std::vector<CEditNode*> CEditPrint::PlacedNameBoxes() const
{
    std::vector<CEditNode*> boxes;
    // The measure may reach a page the dealing leaves empty and uncounted
    // (after a last page break): its box stays where it last stood.
    int index = 0;
    for (LONG page = 1; page <= m_nPageCount && page <= kMaxPages; ++page) {
        if (!GetPageNameBoxFlag(page))
            continue;
        CEditNode* box = GetPageNameBox(index++);
        if (!box)
            break;
        if (box->IsVisible() && box->m_nPage == page)
            boxes.push_back(box);
    }
    return boxes;
}

LONG CEditPrint::NameBoxReserveOf(LONG page, LONG nameBoxHeight) const
{
    return GetPageNameBoxFlag(page) ? nameBoxHeight : 0;
}

// ---------------------------------------------------------------- hit tests

CEditNode* CEditPrint::HitTest(int x, int y, int& side)
{
    const auto [first, last] = PlaceChildrenAroundHeight(y);
    try {
        for (int i = first; i <= last; ++i) {
            CEditNode* child = GetEditChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (CEditNode* hit = child->HitTest(x, y, side))
                return hit;
        }
        if (CEditNode* hit = HitTestLeftOfLine(x, y, first, last, side))
            return hit;
        return HitTestRightOfLine(x, y, first, last, side);
    } catch (...) {
        return nullptr;
    }
}

namespace {

BOOL BoxSpansY(const CEditBox* box, int y)
{
    return box && box->BoxRect().top < y && y < box->BoxRect().bottom;
}

} // namespace

// A click left of a line finds the line's first node: the first box (in
// child order) whose height holds y.
CEditNode* CEditPrint::HitTestLeftOfLine(int x, int y, int first, int last, int& side)
{
    for (int i = first; i <= last; ++i) {
        CEditContainer* container = CEditContainer::FromNode(GetChildAt(i));
        if (!container || !container->IsVisible())
            continue;
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            if (!BoxSpansY(box, y))
                continue;
            if (x < box->BoxRect().left)
                return container->HitTest(box->BoxRect().left + 1, y, side);
            return nullptr;
        }
    }
    return nullptr;
}

// A click right of a line finds the line's last node: the last box (from
// the last child back) whose height holds y.
CEditNode* CEditPrint::HitTestRightOfLine(int x, int y, int first, int last, int& side)
{
    for (int i = last; i >= first; --i) {
        CEditContainer* container = CEditContainer::FromNode(GetChildAt(i));
        if (!container || !container->IsVisible())
            continue;
        for (int b = container->GetBoxCount() - 1; b >= 0; --b) {
            const CEditBox* box = container->GetBox(b);
            if (!BoxSpansY(box, y))
                continue;
            if (box->BoxRect().right < x)
                return container->HitTest(box->BoxRect().right - 1, y, side);
            return nullptr;
        }
    }
    return nullptr;
}

CEditNode* CEditPrint::ChildFromPoint(int x, int y, int& side)
{
    const auto [first, last] = PlaceChildrenAroundHeight(y);
    for (int i = first; i <= last; ++i) {
        CEditNode* child = GetEditChild(i);
        if (!child || !child->IsVisible())
            continue;
        const RECT& r = child->BoxRect();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            side = x > r.left + (r.right - r.left) / 2 ? 1 : 0;
            return child;
        }
    }
    return nullptr;
}

CEditNode* CEditPrint::HitTestPageNameBoxes(int x, int y, int& side)
{
    for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (box && box->HitTest(x, y, side))
            return box;
    }
    return nullptr;
}

CEditNode* CEditPrint::FindEmptyFloat()
{
    CEditNode* found = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* paragraph = GetEditChild(i);
        if (!paragraph || paragraph->m_nKind != kKindEditSentence)
            continue;
        for (int c = 0; c < paragraph->GetChildCount(); ++c) {
            CEditNode* node = paragraph->GetEditChild(c);
            if (node && node->m_nKind == kKindEditFloat && node->GetChildCount() <= 1) {
                found = node;
                break;
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------- undo support

void CEditPrint::DiscardNode(CEditNode* node)
{
    if (!node)
        return;
    node->Detach();
    if (m_pUndoHistory)
        m_pUndoHistory->DeferNodeDeletion(node);
    else
        delete node;
}

CEditPrint* CEditPrint::RootOf(const CEditNode* node)
{
    for (CQVXMLNode* n = const_cast<CEditNode*>(node); n; n = n->GetParent()) {
        if (auto* root = dynamic_cast<CEditPrint*>(n))
            return root;
    }
    return nullptr;
}

// ---------------------------------------------------------------- files

void CEditPrint::SetFilePath(const CString& path)
{
    m_strPath = path;
    std::string drive, directory, name, extension;
    SplitPath(std::string(static_cast<const char*>(path)), drive, directory, name, extension);
    m_strDrive = CString(drive.c_str());
    m_strDirectory = CString(directory.c_str());
    m_strFileName = CString(name.c_str());
    m_strExtension = CString(extension.c_str());
}

void CEditPrint::AddLoadedTempFile(const CString& path)
{
    m_loadedTempFiles.push_back(path);
}

void CEditPrint::AddPictureLeftOut(const CString& name, bool unreadable)
{
    for (const auto& [known, ignored] : m_picturesLeftOut)
        if (known == name)
            return;
    m_picturesLeftOut.emplace_back(name, unreadable);
}

void CEditPrint::DeleteLoadedTempFiles()
{
    DeleteListedFiles(m_loadedTempFiles);
}

void CEditPrint::AddSavedSideFile(const CString& path)
{
    m_savedSideFiles.push_back(path);
}

void CEditPrint::ClearSavedSideFiles()
{
    m_savedSideFiles.clear();
}

void CEditPrint::DeleteSavedSideFiles()
{
    DeleteListedFiles(m_savedSideFiles);
}

void CEditPrint::DeleteListedFiles(const std::vector<CString>& files)
{
    for (const CString& file : files) {
        std::error_code error; // a file that cannot be deleted is passed over
        std::filesystem::remove(std::filesystem::path(AnsiToUtf8(static_cast<const char*>(file))), error);
    }
}

// ---------------------------------------------------------------- template, identities

void CEditPrint::SetQuestionTemplate(CQVXMLNode* templ)
{
    m_pQuestionTemplate.reset(templ);
}

void CEditPrint::AddQuestionId(CMondaiInfo* info)
{
    if (info)
        m_questionIds.emplace_back(info);
}

void CEditPrint::ClearQuestionIds()
{
    while (!m_questionIds.empty())
        m_questionIds.pop_back();
}

// ---------------------------------------------------------------- numbering styles

void CEditPrint::SetDmonnoStyle(LONG style)
{
    CEditDmonno::SetStyleAll(*this, style);
}

void CEditPrint::SetMonnoStyle(LONG style)
{
    CEditMonno::SetStyleAll(*this, style);
}

LONG CEditPrint::GetDmonnoStyle() const
{
    return CEditDmonno::GetStyleOfFirst(*this);
}

LONG CEditPrint::GetMonnoStyle() const
{
    return CEditMonno::GetStyleOfFirst(*this);
}
