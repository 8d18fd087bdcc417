// CCompositionRun: the composition of an input method laid out as the text
// it becomes once committed. Its characters stand in the tree before the
// caret node, each in the font a typed character takes there, so that the
// lines break, turn and carry their ruby as they will with that text; they
// are put in and taken out without an undo step, mark nothing modified,
// and leave the tree before anything reads it for keeps (the owner ends the
// composition first). A selection the composition is typed over leaves the
// tree with the first characters and comes back, selected, when the
// composition ends without a commit; a commit's step begins with its
// removal.
#pragma once

#include "platform/CStringW.h"
#include "platform/Gdi.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CEditCaret;
class CEditNode;
class CEditUndoHistory;
class CEditUndoRecord;

class CCompositionRun {
public:
    // Puts one character in before the caret node as the commit will (in
    // the font a typed character takes there), without an undo step; TRUE
    // when the caret's container took it.
    using InsertCharacter = std::function<BOOL(CEditCaret& caret, const CStringW& character)>;

    CCompositionRun();
    ~CCompositionRun();
    CCompositionRun(const CCompositionRun&) = delete;
    CCompositionRun& operator=(const CCompositionRun&) = delete;

    // Characters in the tree or a selection taken out.
    BOOL Stands() const { return !m_characters.empty() || m_selection != nullptr; }

    // Shows text before the caret node instead of what was shown. TRUE
    // when the tree changed.
    BOOL Show(CEditCaret& caret, std::u16string_view text, const InsertCharacter& insert);
    // Takes the characters out and puts a selection taken out back,
    // selected again (its nodes come back through history's replay). TRUE
    // when the tree changed.
    BOOL Clear(CEditCaret& caret, CEditUndoHistory* history);
    // Takes the characters out for the commit and hands over the step that
    // took the selection out (null when none was): the commit's own step
    // goes on from it.
    std::unique_ptr<CEditUndoRecord> TakeOutForCommit(CEditCaret& caret);

    // For a tree that is gone: the characters and the selection are
    // forgotten, never touched.
    void Forget();

    // The characters shown, in order, and for each the index of its first
    // unit in the text.
    const std::vector<CEditNode*>& Characters() const { return m_characters; }
    const std::vector<size_t>& Starts() const { return m_starts; }
    // Whether node is one of the characters shown.
    BOOL Holds(const CEditNode* node) const;

private:
    // Takes the characters out of the tree; the caret stays before the
    // node they stood before.
    BOOL TakeCharactersOut(CEditCaret& caret);
    void DeleteSpent();

    std::vector<CEditNode*> m_characters;
    std::vector<size_t> m_starts;
    // Taken out by the last change: deleted at the next one, once the
    // owner has laid the tree out again without them.
    std::vector<CEditNode*> m_spent;
    std::unique_ptr<CEditUndoRecord> m_selection;
    CEditNode* m_pSelectionAnchor = nullptr;
    CEditNode* m_pSelectionCaret = nullptr;
};
