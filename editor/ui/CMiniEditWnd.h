// CMiniEditWnd: the small editing window of the kunten settings dialog. It
// holds a private edit tree (a CEditEditKan holding one kanbun block and a
// line end) with its own caret, mapping and undo history, independent of
// the document, and always shows the block in vertical writing magnified so
// that the kanji has a fixed size: zoom trunc(185500 / character size).
//
// Painting draws into an off-screen picture: the tree, the selection and a
// frame around every part of the block; the window shows the picture.
#pragma once

#include "formula/CEditEdit.h"
#include "model/CCompositionRun.h"
#include "model/CEditCaret.h"
#include "model/CEditMapper.h"
#include "model/CEditUndoHistory.h"
#include "platform/GdiObject.h"
#include "platform/Imm.h"
#include "platform/ui/CWnd.h"

#include <functional>
#include <memory>

class CEditKan;
class CEditUndoRecord;

class CMiniEditWnd : public CWnd {
public:
    static constexpr LONG kDefaultCharSize = 371;  // 10.5 pt
    static constexpr double kZoomNumerator = 185500.0;
    // Undo records held before a push drops the oldest.
    static constexpr int kUndoLimit = 32768;

    // The mark parts a text can be set into.
    enum class MarkPart { OpenBracket, CloseBracket, Punctuation, ReturnMarks };

    CMiniEditWnd();
    ~CMiniEditWnd() override;

    // A visible child in the tab order.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // ---- Size and mapping
    // Takes |size|: the zoom trunc(185500 / size) percent and the two layout
    // values MulDiv(size, 300, 371), MulDiv(size, 100, 371).
    void SetCharSize(LONG size);
    LONG GetCharSize() const { return m_nCharSize; }
    LONG GetLayoutValue1() const { return m_nLayoutValue1; }
    LONG GetLayoutValue2() const { return m_nLayoutValue2; }
    // The editing view's mapper, copied; the zoom stays the editor's.
    void CopyMapper(const CEditMapper& mapper);
    CEditMapper& GetMapper() { return m_mapper; }

    // ---- The block
    // Puts block in as the editing area's first child; the kanbun block
    // that was first before is taken out and returned (or null). The
    // selection is cleared and the caret goes to the first caret position.
    CEditKan* ReplaceBlock(CEditKan* block);
    // The editing area's first child when it is a kanbun block.
    CEditKan* GetBlock() const;
    CEditEditKan& GetRoot() { return m_root; }
    // Switches the block's type without an undo record.
    void SetType(LONG type);
    // A part's text in the installed face (the part's default when the
    // face is not installed); every call after the first moves the caret
    // to the part's first character.
    void SetPartText(MarkPart part, const CStringW& text, const char* face);
    // Anchor on the first and caret on the last caret position of the
    // kanji part.
    void BindKuntenNode();

    // ---- Layout, caret, painting
    void Layout(CDC* dc = nullptr);
    void UpdateCaret(BOOL copyFormat);
    CEditCaret& GetCaret() { return m_caret; }
    const RECT& GetCaretBox() const { return m_rcCaret; }
    // 1 when the window has painted since the flag was last cleared.
    BOOL HasPainted(BOOL clear);
    // Draws the editor's picture over a width x height area.
    void DrawPicture(CDC* dc, int width, int height);
    // A node's box in client pixels.
    RECT ClientBoxOf(const CEditNode& node) const { return LogicalToClient(node.CanvasBox(), ClientWidth()); }
    // The parts' frames of the last picture, client pixels.
    const std::vector<RECT>& GetPartFrames() const { return m_partFrames; }

    // ---- Editing
    // Selects the caret's kunten part from its first to its last caret
    // position.
    void SelectAll();
    // The palette insert message: the unit at the caret as one keystroke,
    // in face (its name looked up among the installed fonts, normal weight,
    // no italic, underline or strike-out) when one is given.
    LRESULT InsertPaletteChar(WCHAR unit, const LOGFONTA* face);
    // One editing step: the selection deleted first, then change, run on
    // the caret's container with a new record; the record is pushed when it
    // holds items.
    // begun: a step the change goes on from (taken over), or null.
    BOOL EditStep(const std::function<BOOL(CEditNode* holder, CEditUndoRecord* undo)>& change,
                  CEditUndoRecord* begun = nullptr);
    void Undo();
    void Redo();
    void PushUndo(CEditUndoRecord* record);
    void ClearUndo();
    CEditUndoHistory& GetUndoHistory() { return m_history; }
    int GetUndoIndex() const { return m_history.GetUndoIndex(); }

    // ---- Keys and the input method (CMiniEditWndInput.cpp)
    // WM_CHAR: one code page 932 byte; a lead byte waits for its trail.
    void OnChar(UINT code, UINT repeat, UINT flags) override;
    // Movement keys, turned in vertical writing; Delete.
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // A result string is inserted as one step; the composition is laid out
    // at the caret as the text it will become (see CCompositionRun).
    LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam) override;
    // The composition the input method shows at the caret, and its
    // characters in the tree.
    const CompositionStrings& GetComposition() const { return m_composition; }
    const CCompositionRun& GetCompositionRun() const { return m_compositionRun; }
    // Ends a composition before anything else reads or changes the block:
    // with commit the input method is asked to commit what it shows; what
    // stays is dropped.
    void EndComposition(BOOL commit);
    // A caret move; one that would leave the block is taken back.
    void MoveCaret(UINT key, BOOL extend);

    // ---- Clipboard (CMiniEditWndClipboard.cpp), in the program's own
    // format, and text from other programs.
    void Copy();
    void Cut();
    void Paste();

    UINT OnGetDlgCode() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
    void OnSetFocus(CWnd* oldWindow) override;
    void OnKillFocus(CWnd* newWindow) override;
    // ---- The mouse (CMiniEditWndMouse.cpp)
    // A rubber band from the point selects what its corners hit; a click
    // without a drag puts the caret on the node under the pointer.
    void OnLButtonDown(UINT flags, CPoint point) override;
    // On a character: the character at the caret selected.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // The caret to the node under the pointer (unless that is the first
    // child of the caret's container), then menu 308 at the pointer.
    void OnRButtonDown(UINT flags, CPoint point) override;
    // The vertical I-beam over the client area in vertical writing, the
    // I-beam otherwise.
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    // The node a client point hits; a hit in the second half of a
    // character with text gives the node after it (side 1).
    CEditNode* NodeAt(CPoint point, int* side = nullptr);
    // One rectangle of the band: its first corner where the drag started.
    void SelectByBand(const RECT& band);
    // The side of the last node the mouse put the caret on.
    int GetCaretSide() const { return m_nCaretSide; }

    // ---- Input method
    // The open state is remembered for text and for formulas apart.
    LRESULT OnImeNotify(WPARAM code, LPARAM lParam) override;
    BOOL GetTextImeOpen() const { return m_bTextImeOpen; }
    BOOL GetFormulaImeOpen() const { return m_bFormulaImeOpen; }
    // The composition window at the caret, in the caret's font (see
    // CompositionFontAt).
    void UpdateImeWindow();

private:
    void Repaint();
    // Reads the composition and lays it out at the caret.
    void ShowComposition();
    // The result string at the caret as one step.
    void InsertImeResult();
    // The composition's characters, client pixels.
    std::vector<RECT> CompositionCells() const;
    // Empties the undo history when a step names doomed or a node inside
    // it, which is about to be deleted without a step.
    void ForgetStepsNaming(const CEditNode* doomed);
    void PasteNodes(std::vector<CEditNode*>& nodes);
    void PasteText(const std::u16string& text);
    // A pasted node put at the caret as this editor takes it: in the
    // editing area characters become kanbun blocks, in a part characters
    // become kanbun characters; what is not taken is deleted.
    void InsertPastedNode(CEditNode* node, CEditUndoRecord* record);
    void ReplayStep(BOOL undo);
    void ShowSystemCaret();
    void PrepareDC(CDC* dc, int width) const;
    RECT LogicalToClient(RECT rect, int width) const;
    int ClientWidth() const;
    int ClientHeight() const;

    CEditEditKan m_root;
    CEditMapper m_mapper;
    CEditCaret m_caret;
    CEditCaret m_scratchCaret;
    CEditUndoHistory m_history;
    RECT m_rcCaret{};
    BOOL m_bPainted = FALSE;
    BOOL m_bPartTextSet = FALSE;
    LONG m_nCharSize = kDefaultCharSize;
    LONG m_nLayoutValue1 = 300;
    LONG m_nLayoutValue2 = 100;
    LOGFONTA m_defaultFont{};
    std::unique_ptr<CDC> m_layoutDC;
    std::vector<RECT> m_partFrames;
    BOOL m_bLeadBytePending = FALSE;
    BYTE m_nLeadByte = 0;
    int m_nCaretSide = 0;
    BOOL m_bTextImeOpen = TRUE;
    BOOL m_bFormulaImeOpen = FALSE;
    CompositionStrings m_composition;
    CCompositionRun m_compositionRun;
};
