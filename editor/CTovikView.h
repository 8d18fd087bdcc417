// CTovikView: the editing view. It shows the worksheet as a column of white
// pages on a grey desk, lays the document's edit tree out, keeps the caret
// and the selection, paints through an off-screen bitmap, scrolls and
// zooms, prints page by page and plays undo steps back and forth.
//
// Geometry: the tree is in hundredths of a millimetre; the view's mapper
// turns it into pixels at the screen's resolution and the zoom, its origin
// being the scroll position. Layout always measures at 96 dots per inch,
// so the zoom changes only drawing and scrolling.
//
// Repainting: edits and replayed undo steps repaint only the boxes of the
// paragraphs whose layout changed, before and after, with the old and new
// caret and selection (see InvalidateChanges); a paint draws only the pages
// and paragraphs that meet the area being painted.
//
// Where the operations live: construction, layout, painting, caret and
// update hints here; scrolling, zoom and the page pane in
// CTovikViewScroll.cpp; printing in CTovikViewPrint.cpp; undo and redo in
// CTovikViewUndo.cpp.
#pragma once

#include "editor/CTovikViewTrackers.h"
#include "model/CCompositionRun.h"
#include "model/CEditCaret.h"
#include "model/CEditMapper.h"
#include "model/CEditUndoReplay.h"
#include "platform/Collections.h"
#include "platform/GdiObject.h"
#include "platform/Imm.h"
#include "platform/ui/CView.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CCmdUI;
class CEditKan;
class CEditKimeiran;
class CEditNode;
class CEditFloat;
class CEditPrint;
class CEditSentence;
class CEditGraphic;
class CCharacterProperties;
class CKasenRenbanProperties;
class CEditUndoHistory;
class CEditUndoRecord;
class CArrangementStep;
class CResearchUndoStep;
class CStringW;
class COleDataObject;
class CTovikDoc;
struct CPrintInfo;

class CTovikView : public CView {
    DECLARE_DYNCREATE(CTovikView)
public:
    // Update hints of OnUpdate.
    static constexpr LPARAM kHintLayout = 0;
    static constexpr LPARAM kHintObjectFrame = 1;
    static constexpr LPARAM kHintReset = 2;
    static constexpr LPARAM kHintLayout3 = 3;
    static constexpr LPARAM kHintZoom = 4;
    static constexpr LPARAM kHintNode = 5;

    // Editing modes.
    static constexpr LONG kModeNormal = 0;
    static constexpr LONG kModePicture = 2;
    static constexpr LONG kModeFieldWidth = 3;
    static constexpr LONG kModeNameBox = 4;

    // Desk colour around the pages.
    static constexpr COLORREF kDeskColor = RGB(0xA0, 0xA0, 0xA0);
    // One line of a scroll bar, and one wheel notch, in hundredths of a
    // millimetre.
    static constexpr int kLineScroll = 1000;

    CTovikView();
    ~CTovikView() override;

    // The document whose worksheet the view shows.
    CTovikDoc* GetDocument() const;
    void SetTovikDocument(CTovikDoc* document) { m_pTovikDoc = document; }
    CEditPrint* GetRoot() const;
    // Shows a worksheet that no document holds (benchmarks), with the undo
    // history its steps go to.
    void ShowWorksheet(CEditPrint* root, CEditUndoHistory* history)
    {
        m_pStandaloneRoot = root;
        m_pStandaloneHistory = history;
    }
    CEditUndoHistory* GetUndoHistory() const;

    // ---- Window
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWindow) override;
    void OnKillFocus(CWnd* newWindow) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // Over the client area the text cursor of the writing direction (the
    // I-beam, or the vertical-text cursor); elsewhere the arrow.
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    // The off-screen bitmap again at the screen's new size.
    void OnDisplayChange(UINT bitsPerPixel, int width, int height) override;

    // ---- Document and view
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    void OnPrepareDC(CDC* dc) override { OnPrepareDC(dc, nullptr); }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;

    // (width, height) of the root's page, (0, 0) without a root; the root's
    // margins (left, top, right, bottom), empty without a root.
    SIZE GetPageSize() const;
    RECT GetPageMargins() const;

    // ---- Editing state
    void ResetEditState();
    // The layout pass; without dc a memory device context of the screen,
    // and then only the paragraphs on the pages in view are placed at once.
    void LayoutDocument(CDC* dc = nullptr);
    // Places what the last layout left for later (paragraphs off the pages
    // in view): before any command that may read where they are. When the
    // event loop is next idle the paragraphs that only moved are left to
    // wait for their move (CEditPrint::LeaveMovesWaiting); nothing else is
    // placed then. A paint places the pages it shows, a hit test those
    // around its point, the caret its paragraph and its neighbours.
    void PlaceDeferredNodes();
    // The idle message that leaves the moves waiting is posted and not yet
    // handled.
    BOOL IsPlacementPosted() const { return m_bDeferredPlacementPosted; }
    // The same, for the paragraph that holds node only (node may be null).
    void PlaceDeferredHolding(const CEditNode* node);
    // The same, for that paragraph and its neighbours (what caret movement
    // by a character or a line reads; see CEditPrint::PlaceDeferredNear).
    void PlaceDeferredNear(const CEditNode* node);
    // The wait cursor over the program's windows from now until the window
    // answers again: until the first paint after the work and what the work
    // posted before it are done (a work's own scope would end it before
    // then). Nothing without a window, and once while shown.
    void ShowBusyUntilAnswered();
    void EndBusyCursor();
    BOOL ShowsBusyCursor() const { return m_bBusyCursor; }
    // How many layout passes the view has run.
    int GetLayoutCount() const { return m_nLayoutCount; }
    // The caret rectangle from the caret node and, with takeFormat, the
    // format of new text from the character before it. 0 when there is no
    // caret node.
    int PlaceCaret(BOOL takeFormat);
    int UpdateCaret();
    int ShowSystemCaret();
    void UpdateImeWindow();
    // The composition font: the caret's font in pixels, turned in vertical
    // writing; the default text face in place of the external-character one.
    LOGFONTA CompositionFont() const;
    void SetImeOpen(BOOL open);
    // The composition the input method shows at the caret (empty when none).
    const CompositionStrings& GetComposition() const { return m_composition; }
    void DrawSelectionFrame(CDC* dc);
    void RedrawSelection();
    // Ends one editing command: modified flag, the caret's paragraph marked,
    // layout, the changed area repainted and the caret placed.
    void FinishEdit(BOOL takeFormat = TRUE);

    // ---- Typing (CTovikViewKeys.cpp)
    void OnChar(UINT code, UINT repeat, UINT flags) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam) override;
    // One byte of a typed character (lead bytes wait for their trail byte);
    // 8 and 13 are Backspace and Enter; other control codes type nothing.
    void InsertTypedChar(UINT code);
    void BackSpaceKey();
    void EnterKey();
    void OnEditClear();
    // WM_USER+10 of the palettes: one UTF-16 unit, a LOGFONTA* or null.
    LRESULT InsertPaletteChar(WPARAM unit, LPARAM font);
    // Pushes a step that holds items onto the history; deletes an empty one.
    void CommitUndoRecord(CEditUndoRecord* record);
    // Strings 254 and 255 when the input method lacks what the view needs,
    // then the input method opened.
    void CheckInputMethod();
    // The composition is laid out at the caret as the text it will become
    // (see CCompositionRun): reads it again, lays it out and repaints what
    // moved.
    void ReadComposition();
    // The result string of the input method typed at the caret, one undo
    // step (with the selection the composition stood over).
    void InsertImeResult();
    // The composition's characters put in (or taken out) before the caret
    // and laid out; what moved is repainted.
    void LayOutComposition();
    // One composed character before the caret, in the font a typed one
    // takes there, without an undo step.
    BOOL InsertComposedCharacter(CEditCaret& caret, const CStringW& character);
    // The composition's look over its characters in the paint's bitmap
    // (clip: client pixels): input underlined with dots, converted text
    // with a line, the segment being converted reversed, and its cursor.
    void DrawCompositionMarks(CDC& memory, const RECT& clip);
    // The composition's characters, client pixels.
    std::vector<RECT> CompositionCells() const;
    // Where the candidate list may open: clear of every composed character.
    void PlaceCandidateWindow(HIMC context);
    // A click, a command or a save ends a composition as a text field's
    // focus leaving does: the input method commits what it shows, or it is
    // dropped; either way the tree holds no composition afterwards.
    void CompleteComposition();
    // Whether the composition's characters stand in the tree.
    BOOL HoldsComposition() const { return m_compositionRun.Stands(); }
    const CCompositionRun& GetCompositionRun() const { return m_compositionRun; }

    // ---- Clipboard (CTovikViewClipboard.cpp)
    // The number of the program's own format, "QV_CF_LIST_CHAR".
    static UINT PrivateClipboardFormat();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnCopyPlainText();
    void OnCopyObject();

    // ---- Mouse (CTovikViewMouse.cpp)
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    // Caret placement and the rubber-band selection from a click.
    void ClickText(UINT flags, CPoint point);
    // The selection for a rubber band (client pixels), as it moves and
    // once more when it is let go.
    void SelectByRect(const RECT& rect);
    // The context menu of a caret node: the first of its ancestors (itself
    // included) that has a menu of its own decides.
    static UINT ContextMenuFor(const CEditNode* caretNode);
    // What a right click at the point does before its menu: the caret and
    // selection set, the menu chosen (0: none).
    UINT PrepareContextMenu(CPoint point);
    void SetSelection(void* item);
    BOOL IsSelected(const void* item) const;
    CPictureTracker& GetPictureTracker() { return m_pictureTracker; }
    CFieldTracker& GetFieldTracker() { return m_fieldTracker; }
    int GetCaretSide() const { return m_nCaretSide; }

    // ---- Name-entry box (CTovikViewNameBox.cpp)
    // 32933: into mode 4 on the box chosen before (m_viewMode.nameBox), or
    // out of it, copying the edits as EndNameBoxEdit does.
    void OnEditNameBox();
    // Leaves mode 4, the edited box copied into the worksheet's own box and
    // onto every page.
    void EndNameBoxEdit();
    // The end of editing a save forces (CTovikViewUndo.cpp): as
    // EndNameBoxEdit while no step is left to redo. With steps undone the
    // editing goes on (an end, a step of its own, would drop them), and
    // the file takes NameBoxAsEdited.
    void EndNameBoxEditForSave();
    // The worksheet's name box as the end of the editing would leave it: a
    // copy of it holding what the box being edited holds; null while no
    // box is edited.
    std::unique_ptr<CEditKimeiran> NameBoxAsEdited() const;

    // ---- Pictures
    // Puts the picture into a new floating block at the caret with the
    // step, which it pushes.
    void InsertPictureFloat(CEditNode* picture, CEditUndoRecord* record);

    // ---- Coordinates
    void DocToClient(LPPOINT point) const;
    void DocRectToClient(LPRECT rect) const;
    void ClientToDoc(LPPOINT point) const;
    void ClientRectToDoc(LPRECT rect) const;

    // ---- Scrolling and zoom (CTovikViewScroll.cpp)
    void UpdateScrollBars(const SIZE* clientSize = nullptr);
    void ScrollToCaret();
    void AutoScrollTo(POINT point);
    // The zoom combo's value (text or item, read as a number and kept in
    // 50..500) becomes the zoom and the default zoom.
    void OnZoomComboChange();
    // The zoom dialog: the mapper's zoom as it starts, the combo and the
    // view after OK; the remembered default stays.
    void OnZoomDialog();
    // New default full-width font: its face, character set, precisions,
    // quality and pitch become the input font's, at the size's magnitude.
    void TakeDefaultTextFont(const LOGFONTA& font, int size);
    void ApplyZoom(int zoom, BOOL remember);
    void OnUpdatePagePane(CCmdUI* cmdUI);
    // "%3dページ" of the caret node's page; empty without a caret node.
    CString PagePaneText() const;

    // ---- Undo and redo (CTovikViewUndo.cpp)
    void OnEditUndo();
    void OnEditRedo();

    // ---- Question structure, text boxes, page breaks and numbered
    // underlines (CTovikViewQuestions.cpp)
    void OnInsertMainQuestion();
    void OnInsertSubQuestion();
    void OnDeleteMainQuestion();
    void OnDeleteSubQuestion();
    void OnMoveQuestionBefore();
    void OnMoveQuestionAfter();
    void OnInsertTextBox();
    void OnDeleteTextBox();
    void OnInsertMainNumber();
    void OnInsertSubNumber();
    void OnInsertPageBreak();
    void OnDeletePageBreak();
    void OnInsertUnderlineSerial();
    void OnRemoveUnderlineSerial();
    // Puts numbering and underline on the selection; null records take the
    // application's defaults (and no forced number).
    void ApplyUnderlineSerial(const CKasenRenbanProperties* numbering, const CCharacterProperties* underline);
    // The paragraph (kind 0x20001002) holding the caret node; null when none.
    CEditSentence* GetCaretParagraph() const;

    // ---- In-sentence answers and furigana (CTovikViewAnswers.cpp)
    void OnToggleAnswer();
    void OnShowAnswers();
    void OnWrapAnswer();
    void OnRemoveAnswer();
    void OnAddFurigana();
    void OnRemoveFurigana();

    // ---- Character formats and alignment (CTovikViewFormat.cpp)
    void OnBold();
    void OnItalic();
    void OnUnderlineKind(UINT id);
    void OnLineThroughKind(UINT id);
    void OnTextColor(UINT id);
    void OnBackColor(UINT id);
    void OnHatch(UINT id);
    void OnFrameKind(UINT id);
    void OnCondensed();
    void OnExpanded();
    void OnSubscript();
    void OnSuperscript();
    void OnFontFaceChange();
    void OnFontSizeChange();
    void OnSyncFormatBar(LRESULT* result);
    void OnAlignLeft() { SetLineAlignment(0, TRUE); }
    void OnAlignRight() { SetLineAlignment(2, FALSE); }
    void OnAlignCenter() { SetLineAlignment(1, FALSE); }
    void OnAlignJustify() { SetLineAlignment(3, FALSE); }
    void OnAlignDistribute() { SetLineAlignment(4, FALSE); }
    void OnAlignBulleted() { SetLineAlignment(5, FALSE); }

    // ---- Small commands, fields, pictures and points (CTovikViewCommands.cpp)
    void OnToggleLineBreakMarks();
    void OnEditSelectAll();
    void OnFieldSizeMode();
    void OnPictureSizeMode();
    void OnFloatLeft() { SetFloatSide(1); }
    void OnFloatRight() { SetFloatSide(2); }
    void OnInsertPictureInline();

    // ---- Commands that run a dialog (CTovikViewDialogCommands.cpp)
    void OnSelectionFonts();
    void OnInsertTable();
    void OnFormatTable();
    void OnFormatQuestionNumbers();
    // The modal result of the underline numbering dialog.
    int OnUnderlineSerialSettings();
    // Runs the underline numbering dialog on the two records; on IDOK they
    // hold the choices. IDCANCEL also when it fails.
    static int RunUnderlineSerialDialog(CWnd* parent, BOOL isNew, CKasenRenbanProperties& numbering,
                                        CCharacterProperties& underline);
    void OnPointsSettings();
    void OnInsertPictureFloat();
    // ---- Kanbun blocks (CTovikViewKanbun.cpp)
    // The kanbun block that holds node (an ancestor of kind 0xa0001011).
    static CEditKan* KanbunBlockAround(const CEditNode* node);
    // A click puts the caret at a character of a block of the document,
    // whose parts are locked; what the kanbun commands do not do there is
    // done at the block's edge: the caret leaves the block, to before it
    // when it stood before the kanji, else to after it.
    void LeaveLockedKanbunBlock();
    // The kunten display command and the erase commands.
    static bool IsKanbunBlockCommand(UINT id);
    // The erase commands 32977-32983: the parts of the block at the caret,
    // or of every block of the selection, emptied as one undo step.
    void OnKanbunErase(UINT id);
    void OnUpdateKanbunErase(CCmdUI* cmdUI);
    // 32936: the kunten settings dialog on the block at the caret, run in
    // its own message loop; each block applied is one undo step.
    void OnKuntenDisplay();
    void OnUpdateKuntenDisplay(CCmdUI* cmdUI);
    // The dialog while 32936 runs, else null.
    class CKuntenSettingDlg* GetKuntenDialog() const { return m_pKuntenDialog; }

    // ---- Re-search (CTovikViewResearch.cpp)
    // 32884: the worksheet's search information and question identities
    // to the re-search library, its result merged into the worksheet.
    void OnResearch();
    void OnUpdateResearch(CCmdUI* cmdUI);

    // ---- Printing (CTovikViewPrint.cpp)
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview() override;
    // Print preview (ID_FILE_PRINT_PREVIEW); the preview, or null when it
    // could not start (after the framework's message).
    class CPreviewView* OnFilePrintPreview();
    // The command: the preview opens once the print system has answered,
    // asked away from the window's thread (the printer it draws for asks
    // it); reopened after its page setup, at once.
    void OnFilePrintPreviewCommand();
    // The preview's page setup: applied settings reopen the preview on the
    // page it showed.
    void OnPreviewPageSetup();
    class CPreviewView* GetPreview() const { return m_pPreview; }
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    // The paper size code and orientation (1 portrait, 2 landscape) of a
    // page size; (0, 0) for a size outside the paper table.
    static void PaperForPage(LONG width, LONG height, BOOL vertical, short& paper, short& orientation);
    // Gives the application's printer the paper and orientation of the
    // worksheet's page size; FALSE without a worksheet.
    BOOL HandPaperToPrinter();
    // ファイル → プリンタの設定, opened on the worksheet's paper; other paper
    // chosen there is said not to be printed on.
    void OnFilePrintSetup();

    // ---- State the commands and handlers share
    CEditMapper& GetMapper() { return m_mapper; }
    CEditCaret& GetCaret() { return m_caret; }
    CEditViewMode& GetViewMode() { return m_viewMode; }
    LONG GetMode() const { return m_viewMode.mode; }
    const RECT& GetCaretRect() const { return m_rcCaret; }
    POINT GetScreenOrigin() const { return m_ptScreenOrigin; }
    BOOL HasOffscreenBitmap() const { return m_bitmap.GetSafeHandle() != nullptr; }
    SIZE OffscreenBitmapSize() const { return SIZE{m_nBitmapWidth, m_nBitmapHeight}; }
    // The area the last paint of this view was asked to draw, client pixels.
    const RECT& GetLastPaintRect() const { return m_rcLastPaint; }

    // Preview restart: set while the preview closes and reopens after a
    // page setup from it.
    BOOL m_bPreviewRestart = FALSE;
    class CPreviewView* m_pPreview = nullptr;  // while the preview shows
    UINT m_nPreviewRestartPage = 1;
    UINT m_nPreviewRestartPages = 1;

protected:
    // What an edit or a replay may have changed on the screen, taken
    // before the change.
    // One paragraph (or page name box) near the window as a layout left it:
    // its index among the root's children (-1 for a name box), the bounds
    // of its boxes, whether it shows, and for a name box whether it was
    // waiting to be measured again (the root does not report name boxes).
    struct ParagraphPlace {
        const CEditNode* node = nullptr;
        int index = -1;
        RECT bounds{};
        bool visible = true;
        bool changed = false;
    };
    struct ScreenState {
        RECT caret{};          // the system caret, client pixels
        BOOL caretShown = FALSE;
        std::vector<RECT> selection; // selected boxes and the caret's frame, document units
        std::vector<ParagraphPlace> layout;
    };
    ScreenState CaptureScreenState() const;
    ScreenState CaptureSelectionOnly() const;
    // The paragraphs and name boxes on the pages the window shows.
    std::vector<ParagraphPlace> SnapshotLayout() const;
    // The client area in document units.
    RECT ShownDocRect() const;
    // The pages (first and last, from 1) that meet the area (document
    // units) or the room decorations draw into around it.
    std::pair<LONG, LONG> PagesNear(const RECT& area) const;
    // The children (first and last index) with a box on a page that meets
    // the area (document units) or lies within the room decorations draw
    // into; first > last when none.
    std::pair<int, int> ChildrenNear(const RECT& area) const;
public:
    // Lays the document out and invalidates only what changed since the
    // state was captured: the paragraphs the root's Place placed anew
    // (their bands across the canvas, before and after), those that hold
    // the touched nodes, and the caret and selection before and after. A
    // change of the page count, or a Place that dealt every box anew,
    // repaints the whole window.
    void LayoutAndInvalidate(const ScreenState& before, const std::vector<CEditNode*>& touched);
    void InvalidateDocRect(RECT rect, int growLeftTop = 1, int growRightBottom = 2);
    // The system caret as the last placement computed it, client pixels
    // (also when the view has no focus and shows none).
    const RECT& GetSystemCaretRect() const { return m_rcSystemCaret; }
    // The layout below the pages in view waits this long after the last
    // edit before it is finished unasked.
    static constexpr UINT kFinishLayoutDelayMs = 400;
protected:
    // The application's remembered default zoom and writing mode, and the
    // frame's zoom combo and bars.
    static int DefaultZoom();
    static void RememberDefaultZoom(int zoom);
    static int DefaultWritingMode();
    void ShowZoomInCombo(int zoom);
    // The main frame the view stands in, or null.
    class CMainFrame* GetMainFrame() const;
    void NotifyWritingDirection();

private:
    friend class CTovikViewTest;

    void CreateOffscreenBitmap();
    SIZE OffscreenBitmapSizeFor(int width, int height) const;
    BOOL MakeOffscreenBitmap(int width, int height);
    BOOL CoverClientWithBitmap();
    void PaintBand(CDC& window, CDC& memory, const RECT& band);
    // The rows of the off-screen bitmap: a paint is drawn band by band.
    static constexpr int kBandRows = 128;
    void SetupMapping(CDC* dc) const;
    void SetScreenOrigin(CDC* dc);
    void DrawTrackers(CDC* dc);
    void DrawPages(CDC* dc, const RECT& clipDoc);
    // The pages that meet clipDoc (document units), as the prepared
    // context's rectangles.
    std::vector<RECT> PageRectsNear(const RECT& clipDoc) const;
    void FillDeskAroundPages(CDC* dc, const RECT& clip);
    void DrawVisibleNodes(CDC* dc, const RECT& clipDoc);
    const CEditNode* FindFormatSource(const CEditNode* node, BOOL takeFormat, BOOL& useDefaultFont) const;
    // The clip box of the paint in progress, in document units; the whole
    // canvas outside painting.
    RECT ClipBoxInDoc(const RECT& clientClip) const;
    int ClientWidth() const;
    RECT SystemCaretRect() const;
    void ScrollByBar(int bar, UINT code, int trackPos);
    // Moves the origin coordinate of the bar by delta (clamped into
    // [0, maximum]), resets the bars and repaints.
    void ScrollBy(int bar, int delta, int maximum);
    // Scrolls so that the point (with the extent behind it) is in view.
    void BringIntoView(POINT point, LONG width, LONG height);
    void ReplayStep(BOOL undo);
    void ReturnCaretIntoNameBox(CEditNode* caretLeft);
    void PutCaretAtStartIfTakenOut(CEditPrint& root);
    // The worksheets before and after a re-search, swapped by undo or redo.
    void SwapResearchWorksheets(CResearchUndoStep& step);
    // Gives back the order, mode and display an arrangement left (undo)
    // or made (redo).
    void ReplayArrangement(CArrangementStep& step, BOOL undo);
    void MapKanbunCommands();
    void MapResearchCommands();
    // Puts edited in the place of current in the document as one undo step.
    void ApplyKanbunBlock(CEditKan* current, CEditKan* edited);
    // The nearest kanbun block before (-1) or after (+1) block among its
    // siblings, or null.
    static CEditKan* NeighbourKanbunBlock(CEditKan* block, int direction);
    void RunResearch(int version);
    // Typing helpers: the font class of a typed character applied to the
    // caret's font (FALSE for a formula operator, whose caret keeps the
    // current format); a selection deleted before input; characters
    // inserted as typed (all of them in one step and one layout, or just
    // the first); an editing operation at the caret as one step.
    BOOL ApplyTypedFont(CStringW& text);
    void DeleteSelectionForInput(CEditUndoRecord* record, BOOL layout);
    // begun: a step the insertion goes on from (taken over), or null.
    int InsertUnitsAsTyped(std::u16string_view units, BOOL all, CEditUndoRecord* begun = nullptr);
    void RunCaretEdit(BOOL (CEditNode::*operation)(CEditCaret*, CEditUndoRecord*), BOOL takeFormat);
    void MoveCaretByKey(UINT key, BOOL vertical);
    // Clipboard helpers: the selected siblings into the node list; the
    // three kinds of paste; one pasted node adapted to the container at
    // the caret (FALSE ends the paste); the floating block a pasted
    // picture or object goes into; text with its line ends as line breaks.
    void CollectSelection();
    // The selection deleted in record, which keeps the question marks it
    // sets (the paragraph the selection lay in, none for whole questions);
    // TRUE when something went.
    BOOL DeleteSelectionMarked(CEditUndoRecord* record);
    void PasteNodes(COleDataObject& data);
    // Questions pasted whole, next to the question the caret is in (the
    // root model's rule; the caret at the very start of a question's text
    // puts them before it), as one step; the caret goes to the end of the
    // last question pasted. FALSE, the nodes untouched, when the caret is
    // not in the worksheet's questions (a name box being edited).
    BOOL PasteWholeQuestions(std::vector<CEditNode*>& nodes);
    void PasteText(COleDataObject& data);
    void PastePicture(COleDataObject& data);
    BOOL InsertPastedNode(CEditNode* node, CEditUndoRecord* record);
    void KeepPointsLabelOnFirstLine(CEditUndoRecord* record);
    BOOL InsertPastedBlockContent(CEditNode* block, CEditUndoRecord* record, bool picturesStay);
    void OpenFloatForPaste(CEditUndoRecord* record);
    // A print file holds a floating block only where a line starts: a line
    // end goes before the caret node unless one stands there already or the
    // caret is at its container's start.
    void StartLineAtCaret(CEditUndoRecord* record);
    // An empty floating block as the view makes it for a picture or an
    // object: on the right, so that the text flows beside it.
    static CEditFloat* NewPictureFloat();
    BOOL InsertPlainText(std::u16string_view text, CEditUndoRecord* record);
    // Mouse helpers: the button down of each mode, a tracked frame's size
    // in document units, a node's frame in client pixels, the answer
    // field's limits, the hit test of a selection drag, whether a node is
    // selected or inside a selected node.
    void ButtonDownNormal(UINT flags, CPoint point);
    void ButtonDownPicture(CPoint point);
    void ButtonDownField(UINT flags, CPoint point);
    SIZE TrackedSize(const CRect& rect);
    RECT NodeFrame(const CEditNode* node) const;
    void SetFieldTrackerLimits();
    CEditNode* HitForSelection(POINT doc, int& side);
    // Whether a drag's end at doc stands for a whole row of the worksheet:
    // a point in the margin before a line (hit is the line's first node),
    // or one past the worksheet's last line (hit and side then become the
    // last shown paragraph's closing node).
    BOOL IsRowEnd(POINT doc, CEditNode*& hit, int& side);
    // Rows dragged over in the margin are selected whole, the row of each
    // end in the margin included (anchor and caret are the rows' paragraphs),
    // the worksheet's last row too.
    void TakeDraggedRows(CEditNode*& anchor, CEditNode*& caret, BOOL anchorRow, BOOL caretRow);
    // A paragraph answers a point in a kanbun block with the block; the
    // block's character under the point (and its side) instead, when there
    // is one.
    static CEditNode* KanbunCharacterAt(CEditNode* hit, POINT doc, int& side);
    BOOL IsInSelection(const CEditNode* node) const;
    BOOL CopyNameBoxToWorksheet(CEditUndoRecord* record);
    // While a box is edited, the copies on the other pages take what it
    // holds, when it changed since the last layout: the worksheet has one
    // name box, which a save writes as edited (the editing goes on over a
    // save that would drop steps left to redo), so every page shows the
    // box the file holds. Not recorded: no step edits those copies, and
    // they follow the box again after every step or replay in it.
    void MirrorEditedNameBox();

    // Command tables of the editing commands, one per group.
    void MapQuestionCommands();
    void MapAnswerCommands();
    void MapFormatCommands();
    void MapSmallCommands();
    void MapDialogCommands();
    // The whole worksheet laid out again (update hint 0).
    void Relayout() { OnUpdate(nullptr, kHintLayout, nullptr); }
    void MarkDocumentModified();
    // The caret before node (when given), without a selection.
    void MoveCaretTo(CEditNode* node);
    // Ends a structure command: the document marked modified, laid out
    // again and the caret placed.
    void FinishStructureCommand();
    // Ends a command that changed text at the caret: the document and the
    // caret's paragraph marked modified, laid out again, the caret placed.
    void FinishTextCommand();
    // Ends a format command: as FinishTextCommand, but the caret keeps its
    // typing format.
    void FinishFormatCommand();
    void DeleteQuestion(BOOL mainQuestion);
    void MoveQuestion(BOOL later);
    void InsertQuestionNumber(BOOL mainNumber);
    // A text box or page break inserted into the root at index (one undo
    // step), and the one holding the caret taken out.
    void InsertBlockParagraph(CEditNode* block, int index, BOOL caretInside);
    void DeleteBlockParagraph(DWORD kind);
    // Where numbered underlines may go, and the selection they would take.
    BOOL InSerialNumberingContext() const;
    BOOL GetSerialRange(int& first, int& last) const;
    BOOL CanInsertUnderlineSerial() const;
    BOOL CanRemoveUnderlineSerial() const;
    // The common walk of the character formats: apply on every selected
    // child, in one undo step.
    void ApplyToSelection(const std::function<void(CEditNode&, CEditUndoRecord*)>& apply);
    void ApplyFontSize(int height);
    void SetLineAlignment(LONG value, BOOL onlyInParagraph);
    void UpdateAlignment(CCmdUI* cmdUI, LONG value, const char* horizontal, const char* vertical);
    void SetFloatSide(LONG side);
    // The picture file the user chooses, read; null when cancelled or when
    // it could not be read (after a message).
    std::unique_ptr<CEditGraphic> ChoosePicture();

    // 1-4: the selected embedded item and the object tracker.
    void* m_pSelection = nullptr;
    CPictureTracker m_objectTracker;
    // 5-6: the off-screen bitmap and the desk brush.
    CBitmap m_bitmap;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    CBrush m_deskBrush;
    // 7-8: caret rectangle and input-method anchor, document units.
    RECT m_rcCaret{};
    POINT m_ptImeAnchor{};
    // 9: editing mode (with the name-entry box the undo items name).
    CEditViewMode m_viewMode;
    // 10-11: default fonts of new text and formulas.
    LOGFONTA m_defaultTextFont{};
    LOGFONTA m_defaultMathFont{};
    // 12-14: caret, vertical-move flag and remembered x, saved caret.
    CEditCaret m_caret;
    BOOL m_bVerticalMove = FALSE;
    LONG m_nRememberedX = 0;
    CEditCaret m_savedCaret;
    // 15: drag selection.
    BOOL m_bFreshDrag = FALSE;
    POINT m_ptDragStart{};
    BOOL m_bFirstDrag = TRUE;
    BOOL m_bExtendDrag = FALSE;
    POINT m_ptAnchor{};
    CEditNode* m_pLastDragNode = nullptr;
    // Sides of the anchor and the caret node the mouse chose (1: right half).
    int m_nAnchorSide = 0;
    int m_nCaretSide = 0;
    // 16: answer-field width mode.
    CEditNode* m_pFieldParagraph = nullptr;
    CObList m_fieldParagraphs;
    CFieldTracker m_fieldTracker;
    // 17: name-entry box mode.
    CRectTracker m_nameBoxTracker;
    // 18: picture mode.
    CEditNode* m_pPicture = nullptr;
    CPictureTracker m_pictureTracker;
    // 19: pending Shift-JIS lead byte.
    BOOL m_bLeadBytePending = FALSE;
    BYTE m_nLeadByte = 0;
    // 20: cached scroll-bar positions.
    POINT m_ptScrollCache{};
    // 21: clipboard node list.
    CObList m_clipboardNodes;
    // 22: the mapper, its origin the scroll position.
    CEditMapper m_mapper;
    // 23: the screen window origin, pixels.
    POINT m_ptScreenOrigin{};

    CTovikDoc* m_pTovikDoc = nullptr;
    CEditPrint* m_pStandaloneRoot = nullptr;
    CEditUndoHistory* m_pStandaloneHistory = nullptr;
    // The clip box of the paint in progress (client pixels); empty outside
    // painting: then everything is drawn.
    RECT m_rcPaintClip{};
    RECT m_rcLastPaint{};
    BOOL m_bPainting = FALSE;
    BOOL m_bDeferredPlacementPosted = FALSE;
    // The layout's resumer holds this weakly: a view gone resumes nothing.
    std::shared_ptr<CTovikView*> m_pSelf = std::make_shared<CTovikView*>(this);
    // The root given that resumer (compared, never read through).
    const CEditPrint* m_pResumedRoot = nullptr;
    static constexpr UINT_PTR kFinishLayoutTimer = 0x4C59;
    BOOL m_bOpenBurstEndPosted = FALSE;
    // The wait cursor shown until the window answers again (see
    // ShowBusyUntilAnswered), and the message that ends it posted.
    BOOL m_bBusyCursor = FALSE;
    BOOL m_bBusyEndPosted = FALSE;
    // The device context layouts measure on, kept for its measure cache.
    std::unique_ptr<CDC> m_layoutDC;
    RECT m_rcSystemCaret{};
    CompositionStrings m_composition;
    CCompositionRun m_compositionRun;
    BOOL m_bCaretHiddenForComposition = FALSE;
    RECT m_rcShownCaret{};
    BOOL m_bSystemCaretShown = FALSE;
    // Wheel movement not yet scrolled, in 1/120 of a scroll unit.
    int m_nWheelRemainder = 0;
    class CKuntenSettingDlg* m_pKuntenDialog = nullptr;
    int m_nLayoutCount = 0;
};
