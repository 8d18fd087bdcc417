// One undo step (CEditUndoRecord) and its items (CEditUndoItem). An item
// names one changed property of one node, with the values before and after,
// or one node inserted into or removed from the tree. Items keep plain
// values and node pointers; no node is copied.
//
// The step owns its items, in the order they were added; deleting the step
// deletes them. The history that keeps the steps, and the replay, belong to
// the document.
#pragma once

#include "platform/CStringW.h"
#include "platform/AnsiString.h"
#include "platform/Gdi.h"
#include "platform/Object.h"
#include "model/PartDisplayChange.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class CEditNode;
class CQVXMLNode;

// Item identifiers: properties (old and new value of the field named) and
// structural operations (0x10000: an insertion, 0x20000: a removal).
namespace UndoId {
constexpr DWORD AreaWidth = 2;            // integer
constexpr DWORD FontCellSize = 3;         // pair (lfWidth, lfHeight)
constexpr DWORD Weight = 16;              // integer: lfWeight
constexpr DWORD Italic = 17;              // integer: lfItalic
constexpr DWORD Face = 20;                // block: the whole LOGFONTA
constexpr DWORD Color = 21;               // integer
constexpr DWORD Background = 22;          // integer
constexpr DWORD BackgroundPattern = 23;   // integer
constexpr DWORD StretchExpanded = 24;     // integer: stretch 2 or 0
constexpr DWORD StretchCondensed = 25;    // integer: stretch 1 or 0
constexpr DWORD BaselineSubscript = 26;   // integer: shift 1 or 0
constexpr DWORD BaselineSuperscript = 27; // integer: shift 2 or 0
constexpr DWORD LogFont = 31;             // block: the whole LOGFONTA
constexpr DWORD UnderlineKind = 33;
constexpr DWORD UnderlineWidth = 34;
constexpr DWORD LineThroughKind = 35;
constexpr DWORD LineThroughWidth = 36;
constexpr DWORD BorderKind = 65;
constexpr DWORD BorderWidth = 66;
constexpr DWORD BeforeEdgeKind = 67;
constexpr DWORD BeforeEdgeWidth = 68;
constexpr DWORD AfterEdgeKind = 69;
constexpr DWORD AfterEdgeWidth = 70;
constexpr DWORD TextAlign = 129;          // integer: alignment of a text line end
constexpr DWORD LeaveEditMode = 257;      // integer: the view's mode left for mode 0
constexpr DWORD EnterNameBoxMode = 258;   // integer: mode 4, node = the name-entry box
constexpr DWORD KanbunType = 272;         // integer
constexpr DWORD KasenStyle = 513;         // integer: numbering style
constexpr DWORD KasenFontSize = 514;      // integer: label size
constexpr DWORD KasenFaceName = 515;      // 8-bit text: label face
constexpr DWORD KasenForcedNumber = 516;  // integer
constexpr DWORD KasenLabel = 517;         // wide text: label string

constexpr DWORD InsertionBit = 0x10000;
constexpr DWORD RemovalBit = 0x20000;
constexpr DWORD InsertBefore = 0x10002;        // node inserted before the second node
constexpr DWORD InsertAtIndex = 0x10003;       // node inserted into a child array at an index
constexpr DWORD InsertPageNameBox = 0x10101;   // as 0x10003, a page name box; old value = page index
constexpr DWORD RemoveBefore = 0x20001;        // node removed; it stood before the second node
constexpr DWORD RemoveDeleted = 0x20002;       // removed by deleting a selection or a character
constexpr DWORD RemoveAtIndex = 0x20003;       // node removed from a child array at an index
constexpr DWORD RemovePageNameBox = 0x20101;   // as 0x20003, a page name box
} // namespace UndoId

// The values of a change of a font, a font cell or a label text, before and
// after. Only items of such changes hold them: the items of inserted and
// removed nodes, one per character pasted or typed, stay small without.
struct CEditUndoValues {
    LOGFONTA m_oldFont{};
    LOGFONTA m_newFont{};
    SIZE m_oldSize{}; // (width, height) of the font cell
    SIZE m_newSize{};
    CString m_strOld; // 8-bit texts
    CString m_strNew;
    CStringW m_wstrOld; // wide texts
    CStringW m_wstrNew;
};

class CEditUndoItem : public CObject {
public:
    DWORD m_nId = 0;
    CEditNode* m_pNode = nullptr;       // the node changed, inserted or removed
    CEditNode* m_pSecondNode = nullptr; // where an inserted node stands / a removed one stood
    // Index operations: the node whose child array the index refers to.
    CQVXMLNode* m_pParent = nullptr;
    int m_nIndex = -1;
    LONG m_nOldValue = 0; // structural items: the operation value
    LONG m_nNewValue = 0;
    void* m_pExtra = nullptr; // structural items: the caller's extra object (not read by replay)

    // The block, pair and text values; all empty for an item that holds none.
    const CEditUndoValues& Values() const;
    // The same, made for the item on first use.
    CEditUndoValues& ChangeValues();

    BOOL IsInsertion() const { return (m_nId & UndoId::InsertionBit) != 0; }
    BOOL IsRemoval() const { return (m_nId & UndoId::RemovalBit) != 0; }

private:
    std::unique_ptr<CEditUndoValues> m_pValues;
};

class CEditUndoRecord : public CObject {
public:
    CEditUndoRecord() = default;
    ~CEditUndoRecord() override = default;
    CEditUndoRecord(const CEditUndoRecord&) = delete;
    CEditUndoRecord& operator=(const CEditUndoRecord&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at index in the order of adding; null outside the list.
    CEditUndoItem* GetItem(int index) const;

    // Each adder appends one item and returns it.
    CEditUndoItem* AddValueChange(DWORD id, CEditNode* node, LONG oldValue, LONG newValue);
    CEditUndoItem* AddStringChange(DWORD id, CEditNode* node, const char* oldText, const char* newText);
    CEditUndoItem* AddWideStringChange(DWORD id, CEditNode* node, const CStringW& oldText,
                                       const CStringW& newText);
    CEditUndoItem* AddBlockChange(DWORD id, CEditNode* node, const LOGFONTA& oldFont, const LOGFONTA& newFont);
    CEditUndoItem* AddPairChange(DWORD id, CEditNode* node, SIZE oldSize, SIZE newSize);
    CEditUndoItem* AddNodeChange(DWORD operation, CEditNode* node, CEditNode* secondNode, LONG value,
                                 void* extra);
    // parent: the node whose child array index refers to.
    CEditUndoItem* AddNodeMove(DWORD operation, CEditNode* node, CEditNode* secondNode, int index,
                               CQVXMLNode* parent, LONG value, void* extra);

    // A tree the step owns and deletes with itself (the worksheet a
    // re-search replaced); null for a step of items alone.
    virtual const CEditNode* OwnedTree() const { return nullptr; }
    // Whether the step names node, or a node inside it, beside its items
    // (nodes it keeps out of the tree to put back).
    virtual bool HoldsNode(const CEditNode* /*node*/) const { return false; }
    // Whether undo and redo replay the step's items (CEditUndoReplay). A
    // step replayed whole answers false and takes no other step's items.
    virtual bool ReplaysItems() const { return true; }

    // The changed marks of question paragraphs (what the saved file flags
    // as edited) around the step: every paragraph holding a node an item
    // names, and every one marked through MarkParagraphOf, with the mark it
    // had before the step. Undo notes the mark the step left and gives the
    // one before back, redo the one the step left: each paragraph shows
    // the mark of the text the replay restores.
    //
    // Marks the question paragraph holding node (node itself included)
    // changed; nothing outside a paragraph.
    void MarkParagraphOf(CEditNode* node);
    // Sets the marks of the step's paragraphs as undo or redo leaves them.
    void ReplayParagraphMarks(bool undo);

    // The count of the worksheet's answer display changes when the step
    // last took nodes out of the tree or put them in (CEditUndoHistory).
    int AnswerDisplaySeen() const { return m_answerDisplaySeen; }
    void SetAnswerDisplaySeen(int changes) { m_answerDisplaySeen = changes; }
    // The parts whose answer display the step's last replay changed to
    // follow the worksheet's display (CEditUndoReplay): the next replay,
    // the other way, gives them back what they showed before, unless the
    // display changed in between.
    void SetReplayDisplayChanges(std::vector<CPartDisplayChange> changes) { m_displayChanges = std::move(changes); }
    // Parts whose answer display the command recording the step changed to
    // follow the display: an undo gives them back what they showed before,
    // as it does a replay's.
    void AddDisplayChanges(const std::vector<CPartDisplayChange>& changes)
    {
        m_displayChanges.insert(m_displayChanges.end(), changes.begin(), changes.end());
    }
    // Each of those parts still showing what the last replay gave it shows
    // again what it showed before, newest change first; the changes kept
    // are then this replay's, for the next one to take back in turn.
    void TakeBackReplayDisplayChanges();

private:
    struct ParagraphMark {
        CEditNode* paragraph = nullptr;
        BOOL before = FALSE;
        BOOL after = FALSE;
    };

    CEditUndoItem* Append(DWORD id, CEditNode* node);
    // The item, once the paragraph holding what it names has its mark noted.
    CEditUndoItem* Noted(CEditUndoItem* item);
    void NoteMark(CEditNode* paragraph, BOOL before);

    // Items stay where they were made (callers keep the pointer an adder
    // gives) and come a few to an allocation: a paste makes one per
    // character.
    std::deque<CEditUndoItem> m_items;
    std::vector<ParagraphMark> m_marks;
    // The place of each paragraph's mark (a paste of questions notes many).
    std::unordered_map<const CEditNode*, size_t> m_markIndex;
    int m_answerDisplaySeen = 0;
    std::vector<CPartDisplayChange> m_displayChanges;
};
