#include "elements/CQVXMLNode.h"

#include "elements/NodeKind.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

IMPLEMENT_SERIAL(CQVXMLNode, CObject, 1)

namespace {

// Every stored object takes at least its two-byte tag.
constexpr LONGLONG kMinStoredChildBytes = 2;
constexpr UINT kCopyFileGrowth = 4096;

bool IsBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// The attributes of the nodes that have any. Never destroyed: nodes may be
// freed by destructors of static objects. A map's address stays while its
// node lives (the table's entries do not move).
struct AttributeTable {
    std::mutex mutex;
    std::unordered_map<const CQVXMLNode*, CAttributeMap> maps;
};

AttributeTable& TheAttributeTable()
{
    static auto* table = new AttributeTable;
    return *table;
}

} // namespace

CQVXMLNode::CQVXMLNode(DWORD kind) : m_nKind(kind) {}

void CQVXMLNode::SetAttribute(const CStringW& name, const CStringW& value)
{
    if (CAttributeMap* own = OwnAttributeMap()) {
        own->SetAt(name, value);
        return;
    }
    AttributeTable& table = TheAttributeTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    CAttributeMap& map = table.maps[this];
    m_bHasAttributes = true;
    map.SetAt(name, value);
}

const CAttributeMap& CQVXMLNode::Attributes() const
{
    static const CAttributeMap none;
    if (const CAttributeMap* own = const_cast<CQVXMLNode*>(this)->OwnAttributeMap())
        return *own;
    if (!m_bHasAttributes)
        return none;
    AttributeTable& table = TheAttributeTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.maps.find(this)->second;
}

// The node's own address stands for its reserved number in NarrowLong's
// table: no field of its own is at the node's start.
LONG CQVXMLNode::Reserved() const
{
    return m_bReservedKept ? narrow_long::Find(this) : 1;
}

void CQVXMLNode::SetReserved(LONG value)
{
    if (value != 1)
        narrow_long::Keep(this, value);
    else if (m_bReservedKept)
        narrow_long::Forget(this);
    m_bReservedKept = value != 1;
}

CQVXMLNode::~CQVXMLNode()
{
    if (m_bReservedKept)
        narrow_long::Forget(this);
    if (m_bHasAttributes) {
        AttributeTable& table = TheAttributeTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.maps.erase(this);
    }
    if (m_pParent) {
        auto& siblings = m_pParent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        CQVXMLNode* parent = m_pParent;
        m_pParent = nullptr;
        parent->OnChildrenChanged();
    }
    DeleteAllChildren();
}

// --- Text

void CQVXMLNode::SetTextAndFlag(std::u16string_view text)
{
    // text may view this node's own text: test it before replacing.
    const LONG blank = IsBlank(text) ? 1 : 0;
    m_text.Assign(text);
    m_bBlankText = blank;
}

void CQVXMLNode::SetText(const CStringW& text)
{
    SetTextAndFlag(text.View());
}

void CQVXMLNode::SetText(CQVXMLNode* node, const CStringW& text)
{
    if (node)
        node->SetText(text);
}

BOOL CQVXMLNode::SetTextW(const WCHAR* text)
{
    SetTextAndFlag(text ? std::u16string_view(text) : std::u16string_view());
    return m_bBlankText;
}

BOOL CQVXMLNode::SetTextW(CQVXMLNode* node, const WCHAR* text)
{
    return node ? node->SetTextW(text) : 0;
}

void CQVXMLNode::SetTextChar(WCHAR c)
{
    SetTextAndFlag(std::u16string_view(&c, 1));
}

void CQVXMLNode::SetTextChar(CQVXMLNode* node, WCHAR c)
{
    if (node)
        node->SetTextChar(c);
}

void CQVXMLNode::GetSubtreeText(CStringW& out) const
{
    out.Empty();
    if (m_nKind == kKindTextLineEnd)
        out += u"\r\n";
    else
        out += CStringW(m_text.View());
    for (const CQVXMLNode* child : m_children) {
        if (child->m_nKind == kKindTextLineEnd) {
            out += u"\r\n";
            continue;
        }
        CStringW childText;
        child->GetSubtreeText(childText);
        out += childText;
    }
}

// --- Position in the tree

int CQVXMLNode::GetIndexInParent() const
{
    return m_pParent ? m_pParent->IndexOfChild(this) : 0;
}

int CQVXMLNode::GetIndexInParent(const CQVXMLNode* node)
{
    return node ? node->GetIndexInParent() : -1;
}

CQVXMLNode* CQVXMLNode::GetRoot() const
{
    const CQVXMLNode* node = this;
    while (node->m_pParent)
        node = node->m_pParent;
    return const_cast<CQVXMLNode*>(node);
}

CQVXMLNode* CQVXMLNode::GetRoot(const CQVXMLNode* node)
{
    return node ? node->GetRoot() : nullptr;
}

CQVXMLNode* CQVXMLNode::FindAncestorByKind(DWORD kind, BOOL includeSelf) const
{
    for (const CQVXMLNode* node = includeSelf ? this : m_pParent; node; node = node->m_pParent) {
        if (node->m_nKind == kind)
            return const_cast<CQVXMLNode*>(node);
    }
    return nullptr;
}

CQVXMLNode* CQVXMLNode::FindAncestorByKind(const CQVXMLNode* node, DWORD kind, BOOL includeSelf)
{
    return node ? node->FindAncestorByKind(kind, includeSelf) : nullptr;
}

CQVXMLNode* CQVXMLNode::FindAncestorByMask(DWORD mask, BOOL includeSelf) const
{
    for (const CQVXMLNode* node = includeSelf ? this : m_pParent; node; node = node->m_pParent) {
        if (node->m_nKind & mask)
            return const_cast<CQVXMLNode*>(node);
    }
    return nullptr;
}

CQVXMLNode* CQVXMLNode::FindAncestorByMask(const CQVXMLNode* node, DWORD mask, BOOL includeSelf)
{
    return node ? node->FindAncestorByMask(mask, includeSelf) : nullptr;
}

BOOL CQVXMLNode::HasChild(const CQVXMLNode* child) const
{
    return child && IndexOfChild(child) >= 0;
}

BOOL CQVXMLNode::HasChild(const CQVXMLNode* node, const CQVXMLNode* child)
{
    return node ? node->HasChild(child) : 0;
}

BOOL CQVXMLNode::IsAncestorOf(const CQVXMLNode* descendant) const
{
    if (!descendant)
        return FALSE;
    for (const CQVXMLNode* node = descendant->m_pParent; node; node = node->m_pParent) {
        if (node == this)
            return TRUE;
    }
    return FALSE;
}

BOOL CQVXMLNode::IsAncestorOf(const CQVXMLNode* node, const CQVXMLNode* descendant)
{
    return node ? node->IsAncestorOf(descendant) : 0;
}

// --- Children

CQVXMLNode* CQVXMLNode::GetChildAt(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

CQVXMLNode* CQVXMLNode::GetFirstChild() const
{
    return m_children.empty() ? nullptr : m_children.front();
}

CQVXMLNode* CQVXMLNode::GetLastChild() const
{
    return m_children.empty() ? nullptr : m_children.back();
}

int CQVXMLNode::IndexOfChild(const CQVXMLNode* child) const
{
    return static_cast<int>(m_children.find(const_cast<CQVXMLNode*>(child)));
}

CQVXMLNode* CQVXMLNode::GetNextSibling() const
{
    if (!m_pParent)
        return nullptr;
    const int index = m_pParent->IndexOfChild(this);
    return index < 0 ? nullptr : m_pParent->GetChildAt(index + 1);
}

CQVXMLNode* CQVXMLNode::GetPrevSibling() const
{
    if (!m_pParent)
        return nullptr;
    const int index = m_pParent->IndexOfChild(this);
    return index <= 0 ? nullptr : m_pParent->GetChildAt(index - 1);
}

CQVXMLNode* CQVXMLNode::GetNextInOrder() const
{
    if (CQVXMLNode* next = GetNextSibling())
        return next;
    if (!m_pParent)
        return nullptr;
    const CQVXMLNode* parentNext = m_pParent->GetNextSibling();
    return parentNext ? parentNext->GetFirstChild() : nullptr;
}

CQVXMLNode* CQVXMLNode::GetPrevInOrder() const
{
    if (CQVXMLNode* prev = GetPrevSibling())
        return prev;
    if (!m_pParent)
        return nullptr;
    const CQVXMLNode* parentPrev = m_pParent->GetPrevSibling();
    return parentPrev ? parentPrev->GetLastChild() : nullptr;
}

CQVXMLNode* CQVXMLNode::FindDescendantByKind(DWORD kind) const
{
    if (m_nKind == kind)
        return const_cast<CQVXMLNode*>(this);
    for (const CQVXMLNode* child : m_children) {
        if (CQVXMLNode* found = child->FindDescendantByKind(kind))
            return found;
    }
    return nullptr;
}

CQVXMLNode* CQVXMLNode::FindDescendantByMask(DWORD mask) const
{
    if (m_nKind & mask)
        return const_cast<CQVXMLNode*>(this);
    for (const CQVXMLNode* child : m_children) {
        if (CQVXMLNode* found = child->FindDescendantByMask(mask))
            return found;
    }
    return nullptr;
}

// --- Changing the tree

bool CQVXMLNode::PrepareToAdopt(CQVXMLNode* child)
{
    if (!child || child == this || child->IsAncestorOf(this))
        return false;
    // Room for one more first, so that a failure changes nothing. The room
    // doubles when it runs out: appending n children one at a time copies
    // the list O(log n) times, not n times.
    if (m_children.size() == m_children.capacity())
        m_children.reserve(std::max<size_t>(8, m_children.capacity() * 2));
    child->Detach();
    return true;
}

int CQVXMLNode::AppendChild(CQVXMLNode* child)
{
    try {
        if (!PrepareToAdopt(child))
            return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const int index = GetChildCount();
    m_children.push_back(child);
    child->m_pParent = this;
    OnChildrenChanged();
    return index;
}

int CQVXMLNode::AppendChild(CQVXMLNode* node, CQVXMLNode* child)
{
    return node ? node->AppendChild(child) : -1;
}

void CQVXMLNode::InsertChildAt(int index, CQVXMLNode* child)
{
    try {
        if (!PrepareToAdopt(child))
            return;
    } catch (const std::bad_alloc&) {
        return;
    }
    const int at = std::clamp(index, 0, GetChildCount());
    m_children.insert(m_children.begin() + at, child);
    child->m_pParent = this;
    OnChildrenChanged();
}

void CQVXMLNode::InsertChildAt(CQVXMLNode* node, int index, CQVXMLNode* child)
{
    if (node)
        node->InsertChildAt(index, child);
}

void CQVXMLNode::InsertBefore(CQVXMLNode* newNode)
{
    if (!m_pParent || !newNode || newNode == this)
        return;
    CQVXMLNode* parent = m_pParent;
    // Taking newNode out of the same parent first keeps the index right.
    if (newNode->m_pParent == parent)
        newNode->Detach();
    parent->InsertChildAt(std::max(parent->IndexOfChild(this), 0), newNode);
}

void CQVXMLNode::ReleaseAt(size_t index)
{
    m_children[index]->m_pParent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    OnChildrenChanged();
}

void CQVXMLNode::RemoveChildrenAt(int index, int count)
{
    if (index < 0 || count <= 0 || count > GetChildCount() - index)
        return;
    const auto first = m_children.begin() + index;
    const auto last = first + count;
    for (auto it = first; it != last; ++it)
        (*it)->m_pParent = nullptr;
    m_children.erase(first, last);
    OnChildrenChanged();
}

void CQVXMLNode::RemoveChildrenAt(CQVXMLNode* node, int index, int count)
{
    if (node)
        node->RemoveChildrenAt(index, count);
}

void CQVXMLNode::RemoveChild(CQVXMLNode* child)
{
    const int index = IndexOfChild(child);
    if (child && index >= 0)
        ReleaseAt(static_cast<size_t>(index));
}

void CQVXMLNode::RemoveChild(CQVXMLNode* node, CQVXMLNode* child)
{
    if (node)
        node->RemoveChild(child);
}

void CQVXMLNode::RemoveAllChildren()
{
    if (m_children.empty())
        return;
    for (CQVXMLNode* child : m_children)
        child->m_pParent = nullptr;
    m_children.clear();
    OnChildrenChanged();
}

void CQVXMLNode::RemoveAllChildren(CQVXMLNode* node)
{
    if (node)
        node->RemoveAllChildren();
}

void CQVXMLNode::Detach()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_pParent = nullptr;
}

void CQVXMLNode::Detach(CQVXMLNode* node)
{
    if (node)
        node->Detach();
}

void CQVXMLNode::DetachAndDelete()
{
    Detach();
    delete this;
}

void CQVXMLNode::DetachAndDelete(CQVXMLNode* node)
{
    if (node)
        node->DetachAndDelete();
}

void CQVXMLNode::DeleteAllChildren()
{
    NodeChildArray<CQVXMLNode*> children;
    children.swap(m_children);
    for (CQVXMLNode* child : children) {
        child->m_pParent = nullptr;
        delete child;
    }
    if (!children.empty())
        OnChildrenChanged();
}

void CQVXMLNode::DeleteChildAt(int index)
{
    CQVXMLNode* child = GetChildAt(index);
    if (!child)
        return;
    ReleaseAt(static_cast<size_t>(index));
    delete child;
}

void CQVXMLNode::SetPartTypeRecursive()
{
    for (CQVXMLNode* child : m_children) {
        child->m_nPartType = m_nPartType;
        child->SetPartTypeRecursive();
    }
}

// --- Copies and the archive form

BOOL CQVXMLNode::CopyTo(CQVXMLNode* target) const
{
    if (!target)
        return FALSE;
    try {
        CMemFile file(kCopyFileGrowth);
        {
            CArchive store(&file, CArchive::store);
            const_cast<CQVXMLNode*>(this)->Serialize(store);
            store.Close();
        }
        // Load once into a fresh object of the target's class: only when the
        // whole copy reads back cleanly is the target itself touched.
        std::unique_ptr<CObject> trial(target->GetRuntimeClass()->CreateObject());
        if (!trial)
            return FALSE;
        file.SeekToBegin();
        {
            CArchive load(&file, CArchive::load);
            trial->Serialize(load);
            if (load.GetRemaining() != 0)
                return FALSE;
            load.Close();
        }
        file.SeekToBegin();
        CArchive load(&file, CArchive::load);
        target->Serialize(load);
        load.Close();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

void CQVXMLNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

BOOL CQVXMLNode::AcceptsKind(DWORD kind) const
{
    return !HasKindFlag(kind, kKindFlagEditNode);
}

void CQVXMLNode::StoreTo(CArchive& ar)
{
    CStringW text(m_text.View());
    text.Serialize(ar);
    ar << m_nKind;
    ar << Reserved();
    ar << m_bBlankText;
    ar << m_nIdPartType;
    ar << m_nPartType;
    ar << static_cast<DWORD>(m_children.size());
    for (const CQVXMLNode* child : m_children)
        ar.WriteObject(child);
}

void CQVXMLNode::LoadFrom(CArchive& ar)
{
    CStringW text;
    text.Serialize(ar);
    DWORD kind;
    LONG reserved, blankText, idPartType, partType;
    ar >> kind >> reserved >> blankText >> idPartType >> partType;
    if (!AcceptsKind(kind))
        throw CArchiveException(CArchiveException::badClass);
    DWORD count;
    ar >> count;
    ar.CheckRemaining(count, kMinStoredChildBytes);

    // Children are collected apart and owned here until everything has been
    // read; an exception destroys them and leaves this node untouched.
    std::vector<std::unique_ptr<CQVXMLNode>> loaded;
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<CQVXMLNode> child(
            static_cast<CQVXMLNode*>(ar.ReadOwnedObject(RUNTIME_CLASS(CQVXMLNode))));
        // The writer never stores a null child.
        if (!child)
            throw CArchiveException(CArchiveException::badIndex);
        loaded.push_back(std::move(child));
    }

    m_children.reserve(m_children.size() + loaded.size());
    m_text.Assign(text.View());
    m_nKind = kind;
    SetReserved(reserved);
    m_bBlankText = blankText;
    m_nIdPartType = idPartType;
    m_nPartType = partType;
    for (auto& child : loaded) {
        child->m_pParent = this;
        m_children.push_back(child.release());
    }
    if (count > 0)
        OnChildrenChanged();
}
