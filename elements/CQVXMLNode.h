// CQVXMLNode: the one node class under both trees of the program, the
// element tree that mirrors a print file's XML and the edit tree. A node has
// a kind code, a parent link, its own text, the attributes read for it and
// an ordered array of children that it owns.
//
// Ownership: a node owns its children and deletes them with itself. Removing
// or detaching a child hands it to the caller. Every child in a node's array
// has that node as its parent.
//
// Null receivers: the operations that callers may meet with a missing node
// have a static form taking the node as first argument
// (CQVXMLNode::GetRoot(node), CQVXMLNode::AppendChild(parent, child)); with
// a null node it does nothing and returns the value given in its comment.
//
// Archive form, all integers 32-bit little-endian: the text (CStringW form),
// kind, reserved flag, blank-text flag, id part type, part type, child count
// and each child written as an object. Parent and attributes are not stored.
// Element classes have no run-time class of their own: they are stored as
// CQVXMLNode and come back as plain CQVXMLNode objects.
#pragma once

#include "elements/CAttributeMap.h"
#include "elements/NarrowLong.h"
#include "elements/NodeChildArray.h"
#include "elements/NodeText.h"
#include "platform/CStringW.h"
#include "platform/Object.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CArchive;
class CEditNode;

class CQVXMLNode : public CObject {
    DECLARE_SERIAL(CQVXMLNode)
public:
    explicit CQVXMLNode(DWORD kind = 0);
    // Deletes the subtree. A node still held by a parent is taken out of the
    // parent's array first, so no dangling child pointer remains.
    ~CQVXMLNode() override;
    CQVXMLNode(const CQVXMLNode&) = delete;
    CQVXMLNode& operator=(const CQVXMLNode&) = delete;

    // --- Text
    // A copy; TextView reads it where it stands, valid until it changes.
    CStringW GetText() const { return CStringW(m_text.View()); }
    std::u16string_view TextView() const { return m_text.View(); }
    // Each setter recomputes the blank-text flag: 1 when the text is empty
    // or only U+0020 characters.
    void SetText(const CStringW& text);
    static void SetText(CQVXMLNode* node, const CStringW& text); // null: nothing
    // A null text sets the empty text. Returns the new blank-text flag.
    BOOL SetTextW(const WCHAR* text);
    static BOOL SetTextW(CQVXMLNode* node, const WCHAR* text); // null: 0
    void SetTextChar(WCHAR c);
    static void SetTextChar(CQVXMLNode* node, WCHAR c); // null: nothing
    // The text of the node and its descendants in document order; a text
    // line end (kind 0x11001002) gives CR LF instead of its text.
    void GetSubtreeText(CStringW& out) const;

    // --- Position in the tree
    CQVXMLNode* GetParent() const { return m_pParent; }
    // Index in the parent's array; 0 without a parent, -1 when the parent
    // does not hold this node.
    int GetIndexInParent() const;
    static int GetIndexInParent(const CQVXMLNode* node); // null: -1
    CQVXMLNode* GetRoot() const;
    static CQVXMLNode* GetRoot(const CQVXMLNode* node); // null: null
    // First node up the parent chain (from the parent, or from this node
    // when includeSelf is nonzero) whose kind equals kind / has a bit of mask.
    CQVXMLNode* FindAncestorByKind(DWORD kind, BOOL includeSelf) const;
    static CQVXMLNode* FindAncestorByKind(const CQVXMLNode* node, DWORD kind, BOOL includeSelf);
    CQVXMLNode* FindAncestorByMask(DWORD mask, BOOL includeSelf) const;
    static CQVXMLNode* FindAncestorByMask(const CQVXMLNode* node, DWORD mask, BOOL includeSelf);
    // 1 when child is a direct child of this node.
    BOOL HasChild(const CQVXMLNode* child) const;
    static BOOL HasChild(const CQVXMLNode* node, const CQVXMLNode* child); // null: 0
    // 1 when descendant lies anywhere below this node (not the node itself).
    BOOL IsAncestorOf(const CQVXMLNode* descendant) const;
    static BOOL IsAncestorOf(const CQVXMLNode* node, const CQVXMLNode* descendant); // null: 0

    // --- Children
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // The child at index; null outside the array.
    CQVXMLNode* GetChildAt(int index) const;
    CQVXMLNode* GetFirstChild() const;
    CQVXMLNode* GetLastChild() const;
    // Index by identity; -1 when absent.
    int IndexOfChild(const CQVXMLNode* child) const;
    CQVXMLNode* GetNextSibling() const;
    CQVXMLNode* GetPrevSibling() const;
    // The next sibling; else the first child of the parent's next sibling;
    // else null. GetPrevInOrder mirrors it.
    CQVXMLNode* GetNextInOrder() const;
    CQVXMLNode* GetPrevInOrder() const;
    // Pre-order search of the subtree, this node first.
    CQVXMLNode* FindDescendantByKind(DWORD kind) const;
    CQVXMLNode* FindDescendantByMask(DWORD mask) const;

    // --- Changing the tree
    // Appends child and makes this node its parent; returns the former child
    // count. A child held by another parent is taken out of it first. A null
    // child, this node itself or one of its ancestors is refused with -1, as
    // is a failure to grow the array.
    int AppendChild(CQVXMLNode* child);
    static int AppendChild(CQVXMLNode* node, CQVXMLNode* child); // null: -1
    // Inserts child at index (clamped to 0..child count, counted after the
    // child has left any former parent). Refuses what AppendChild refuses.
    void InsertChildAt(int index, CQVXMLNode* child);
    static void InsertChildAt(CQVXMLNode* node, int index, CQVXMLNode* child); // null: nothing
    // Inserts newNode into this node's parent just before this node; nothing
    // without a parent.
    void InsertBefore(CQVXMLNode* newNode);
    // Takes count children out from index, clearing their parent links. A
    // range not wholly inside the array changes nothing.
    void RemoveChildrenAt(int index, int count);
    static void RemoveChildrenAt(CQVXMLNode* node, int index, int count); // null: nothing
    // Takes that child out (by identity); nothing when it is no child.
    void RemoveChild(CQVXMLNode* child);
    static void RemoveChild(CQVXMLNode* node, CQVXMLNode* child); // null: nothing
    void RemoveAllChildren();
    static void RemoveAllChildren(CQVXMLNode* node); // null: nothing
    // Gives back the child array's room beyond its children, kept from
    // growing it: for a node built whole that will rarely grow again.
    void ReleaseSpareChildRoom() { m_children.shrink_to_fit(); }
    // Takes this node out of its parent's array; the caller owns it then.
    void Detach();
    static void Detach(CQVXMLNode* node); // null: nothing
    // Detaches and deletes this node with its subtree.
    void DetachAndDelete();
    static void DetachAndDelete(CQVXMLNode* node); // null: nothing
    void DeleteAllChildren();
    // Deletes the child at index; nothing outside the array.
    void DeleteChildAt(int index);
    // Copies this node's part type to every descendant.
    void SetPartTypeRecursive();

    // --- Class
    // This node as an edit node, answered by its real class and never by its
    // kind code; null for every node that is no CEditNode.
    virtual CEditNode* AsEditNode() { return nullptr; }
    virtual const CEditNode* AsEditNode() const { return nullptr; }
    static CEditNode* AsEditNode(CQVXMLNode* node) { return node ? node->AsEditNode() : nullptr; }
    // Whether a node of this class may carry kind. Code elsewhere takes a
    // node's family from its kind bits, so loading refuses any other kind: a
    // generic node never carries an edit-node kind, an edit node only its
    // own class's kind.
    virtual BOOL AcceptsKind(DWORD kind) const;

    // --- Copies and the archive form
    // Copies this node with its subtree into target (appending the copied
    // children after target's own) through the archive form. Returns TRUE on
    // success; on any failure target is left exactly as it was and FALSE is
    // returned.
    BOOL CopyTo(CQVXMLNode* target) const;
    // Loading checks what it reads and throws CArchiveException on
    // malformed data (badClass for a kind this class does not accept); a
    // failed load leaves this node's fields and children as they were.
    void Serialize(CArchive& ar) override;

    // --- Fields read and written directly by the readers and writers
    // One node is made per character of a worksheet: the small numbers
    // take a byte each (NarrowLong keeps a value that does not fit apart).
    DWORD m_nKind;                         // class and family of the node
    NarrowLong<std::int8_t> m_bBlankText;  // text empty or only U+0020
    NarrowLong<std::int8_t> m_nIdPartType; // part type taken from the element's id
    NarrowLong<std::int8_t> m_nPartType;   // part type code; 0 none, -1 looked up, not found

    // A number carried in the archive form only, nearly always 1: a node
    // holding another keeps it in NarrowLong's table.
    LONG Reserved() const;
    void SetReserved(LONG value);

    // The attributes read from XML for this node; not archived. Only the
    // element tree's nodes have any: the element classes keep them in
    // themselves, any other node in a table apart instead of a field of
    // every node.
    const CAttributeMap& Attributes() const;
    // A later value of a name replaces an earlier one. Throws
    // std::bad_alloc, the attributes unchanged, when memory runs out.
    void SetAttribute(const CStringW& name, const CStringW& value);

protected:
    // Called on a node after its array of children changed: a child was
    // added, removed, deleted or taken by another parent. Nothing here; the
    // edit tree notes the change for incremental layout. Not called while
    // the node itself is being destroyed.
    virtual void OnChildrenChanged() {}
    // The map of a node that keeps its attributes in itself; null for one
    // whose attributes go to the table apart.
    virtual CAttributeMap* OwnAttributeMap() { return nullptr; }

private:
    void StoreTo(CArchive& ar);
    void LoadFrom(CArchive& ar);
    void SetTextAndFlag(std::u16string_view text);
    // Checks that child may be put into this node's array and takes it out
    // of its former parent.
    bool PrepareToAdopt(CQVXMLNode* child);
    void ReleaseAt(size_t index);

    // The node has an entry in the attribute table.
    bool m_bHasAttributes : 1 = false;
    bool m_bReservedKept : 1 = false; // Reserved() is not 1
    CQVXMLNode* m_pParent = nullptr;
    NodeText m_text;
    NodeChildArray<CQVXMLNode*> m_children; // owned
};
