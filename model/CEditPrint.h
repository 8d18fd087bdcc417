// CEditPrint: the root of the edit tree of one worksheet. A container whose
// direct children are the worksheet's paragraphs in document order
// (question paragraphs, gai paragraphs, manual page breaks and whatever
// other block the reader puts there). Besides the children it owns:
//   - the page geometry: paper size, margins (the block margins of its
//     container groups), one or more text columns and the column gap; the
//     size part is the same record the fo:simple-page-master carries
//     (CFoPageGeometry), copied whole by the print-file reader and writer;
//   - the page table (pages 1 to kMaxPages) with a name-box flag per page;
//   - the master name-entry box (never a child, never placed or drawn) and
//     the page name-box layer: a node of kind 0 whose children are the
//     per-page copies of the name box, the n-th belonging to the n-th page
//     whose flag is set;
//   - the arrangement mode of the separate answer sheet;
//   - the question identities (one record per question text, rebuilt by
//     UpdateQuestionIds), their header form and the stored question
//     template of the print file's stylesheet;
//   - the path of the document and the lists of loaded temporary files and
//     saved side files.
//
// Layout. Measure lays every paragraph out in the column width and steers
// its box breaking by the height left in the column; Place deals the
// layout boxes over columns and pages (name boxes at the top of the body of
// their pages, manual page breaks starting a new page) and sets the page
// count. PlacePage and DrawPage lay out and draw one page at the page's own
// origin for printing. All geometry is in hundredths of a millimetre.
//
// Incremental layout. The root remembers, per child, what it measured the
// child with and what came out (its boxes' heights and widths), and how it
// dealt every box. A measure pass walks these records instead of the
// paragraphs: a plain paragraph that is not dirty, has nothing changed
// below it (the change marks of CEditNode), keeps its hidden flag and
// question numbers and gets the same line top, page and column is not
// measured at all, nor is one that only moved up or down its column when
// its lines still stand in one box above both ends of the column. A Place
// that finds every box as it dealt it last time places again only the
// paragraphs measured anew with a change and those PlacePage put at a
// page's origin since. A window may have only the pages it shows placed at
// once (DeferPlacementOutside): the other paragraphs keep their old places
// until something reads them (see LeaveMovesWaiting), or a Place without a
// page range places them. Whatever the root cannot vouch
// for (its children changed, its geometry, mode or writing direction, the
// name boxes, or something laid out a container past it) makes it measure
// every child and deal every box as a full layout does; the results are
// always those of a full layout.
//
// The root adds nothing to the archive form: it is archived as a container.
// Its own fields travel only through the print file.
//
// Where the operations live: the page table, name boxes, hit tests, file
// lists and numbering styles in CEditPrint.cpp; measuring, placing and
// drawing in CEditPrintLayout.cpp; the question structure
// operations in CEditPrintQuestions.cpp; the identity and template
// operations in CEditPrintIdentities.cpp; HasTableWiderThanColumn beside
// the tables.
#pragma once

#include "model/AnswerDisplaySetting.h"
#include "model/AnswerSheetArrangement.h"
#include "model/CEditContainer.h"
#include "model/ParagraphMoveState.h"
#include "model/PartDisplayChange.h"
#include "elements/CFoNode.h"
#include "platform/AnsiString.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CEditCaret;
class CEditKimeiran;
class CEditSentence;
class CEditUndoHistory;
class CEditUndoRecord;
class CMondaiInfo;
class CQuestionLevelWatch;

class CEditPrint : public CEditContainer, public CFoPageGeometry, public CAnswerSheetArrangement {
    // An arrangement undone or redone puts the children back in an order
    // it kept, as ArrangeParts puts them in a new one.
    friend class CArrangementStep;

    DECLARE_SERIAL(CEditPrint)
public:
    // The page table holds pages 1 to kMaxPages. Place lays out no page
    // beyond it: the text that would run past the last page is left
    // unplaced and the page count stops at kMaxPages.
    static constexpr int kMaxPages = 1024;

    // One entry of the page table.
    struct PageEntry {
        LONG nameBoxFlag = 0; // nonzero: the page carries a copy of the name box
        LONG reserved1 = 0;
        LONG reserved2 = 0;
        bool operator==(const PageEntry&) const = default;
    };

    // Arrangement modes of the separate answer sheet.
    static constexpr LONG kArrangeNone = 0;
    static constexpr LONG kArrangePattern1 = 1;
    static constexpr LONG kArrangePattern2 = 2;
    static constexpr LONG kArrangePattern3 = 3;

    // Identity header forms of the print file.
    static constexpr LONG kIdHeaderThreeValues = 1; // MondaiID
    static constexpr LONG kIdHeaderNineValues = 2;  // MondaiID2

    // A4 portrait, one column, gap 500, page gaps 500, page count 1, empty
    // page table and layer, a default (empty) master name box, mode 0,
    // header form 1; not a caret stop.
    CEditPrint();
    // Deletes the identity records (from the last), the template, the file
    // lists, the master name box, the layer with its name boxes and the
    // rest, then the container part.
    ~CEditPrint() override;

    // ---- Page geometry
    // (width, height) of the paper.
    SIZE GetPageSize() const;
    void SetPageSize(LONG width, LONG height);
    // (left, top, right, bottom) margins: the root's block margins.
    RECT GetMargins() const;
    void SetMargins(LONG left, LONG top, LONG right, LONG bottom);
    // Column count as stored (0 counts as 1 in layout) and the gap.
    void SetColumns(LONG count, LONG gap);
    // The column count layout uses: at least 1.
    LONG GetEffectiveColumnCount() const;
    // (page width - left - right, page height - top - bottom).
    SIZE GetBodySize() const;
    // Body width with one column, else (body width - (columns - 1) x gap) /
    // columns, truncating.
    LONG GetColumnWidth() const;
    // (horizontal gap + page width + 3000, (vertical gap + page height) x
    // page count + 3000).
    SIZE GetCanvasSize() const;
    // The canvas as far as the layout has dealt the pages (see
    // SetLayoutResumer): what a window shows while the rest waits.
    SIZE GetCanvasSizeSoFar() const;
    // Page k (from 1) on the canvas: from (horizontal gap, (k - 1) x page
    // height + k x vertical gap), the page's width and height.
    RECT GetPageRect(LONG page) const;
    // The pages of the whole document: a layout left unfinished below the
    // pages in view is finished first.
    LONG GetPageCount() const;
    // The page count as far as the layout has dealt the pages; a window's
    // scroll bars and page pane show it until the rest is laid out.
    LONG GetPageCountSoFar() const { return m_nPageCount; }

    LONG m_nHorizontalPageGap = 500; // grey space left of each page on the canvas
    LONG m_nVerticalPageGap = 500;   // grey space above each page on the canvas

    // ---- Page table (pages from 1)
    // The name-box flag of a page; 0 for a page outside the table.
    BOOL GetPageNameBoxFlag(LONG page) const;
    // FALSE (and nothing changed) for a page outside 1..kMaxPages.
    BOOL SetPageNameBoxFlag(LONG page, BOOL flag);
    // Null outside the table.
    PageEntry* GetPageEntry(LONG page);
    const PageEntry* GetPageEntry(LONG page) const;

    // ---- Name boxes
    // The master copy; measured with the root, never placed or drawn.
    CEditKimeiran& GetNameBox() { return *m_pNameBox; }
    const CEditKimeiran& GetNameBox() const { return *m_pNameBox; }
    // The layer whose children are the page name boxes; not a caret stop.
    CEditNode& GetNameBoxLayer() { return m_nameBoxLayer; }
    const CEditNode& GetNameBoxLayer() const { return m_nameBoxLayer; }
    int GetPageNameBoxCount() const { return m_nameBoxLayer.GetChildCount(); }
    // The n-th page name box (from 0); null outside the layer.
    CEditNode* GetPageNameBox(int index) const;
    // The layer holds one box per page flagged to carry one, in the order
    // of those pages: the box of a page (null for a page that has none).
    CEditNode* NameBoxOfPage(LONG page) const;
    // The boxes of the layer the last layout placed on their own pages,
    // pages counted so far, and shows; not a box of a page the text no
    // longer reaches, nor one not laid out yet.
    std::vector<CEditNode*> PlacedNameBoxes() const;

    // ---- Arrangement of the separate answer sheet
    LONG GetArrangementMode() const override { return m_nArrangementMode; }
    LONG m_nArrangementMode = kArrangeNone;
    // How the answer display was last set (by the display command or an
    // arrangement); not saved: a worksheet opened has it untold.
    CAnswerDisplaySetting& AnswerDisplaySetting() { return m_answerDisplay; }
    const CAnswerDisplaySetting& AnswerDisplaySetting() const { return m_answerDisplay; }

    // ---- Layout and drawing (slots replaced)
    // A visible child's answer; else a click beside a line finds its first
    // or last node; null when none. Reads only the children dealt to the
    // point's page and the pages beside it (placed first when they wait).
    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // Every page name box, then every child.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Lay out and draw page params->m_nPage at the page's own origin (the
    // margins as origin), for printing. Valid after a Measure and Place.
    void PlacePage(CEditLayoutParams* params, BOOL vertical);
    void DrawPage(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params);

    // Sets the root's dirty flag, then marks every page name box and every
    // child (with their subtrees).
    void SetDirtyAll(BOOL flag);

    // What the last Place moved, for a window that repaints only that: the
    // children (by index) it placed, or all of them when it dealt every box
    // anew. Page name boxes are not reported.
    BOOL LastPlaceMovedAll() const { return m_bLastPlaceMovedAll; }
    const std::vector<int>& GetLastPlacedChildren() const { return m_lastPlaced; }
    // The first and last child with a box on page (from 1), by index, as the
    // last Place dealt them; the whole child list when that is not known.
    // (A page past those dealt finishes the layout first.)
    std::pair<int, int> GetChildRangeOfPage(LONG page) const
    {
        const_cast<CEditPrint*>(this)->FinishPendingLayoutForPages(page, page);
        return ChildRangeOfPage(page);
    }

    // Placement left for later. While a page range is set, Place places at
    // once only the children with a box on those pages (the pages a window
    // shows); the others keep their old positions until PlaceDeferred or
    // PlaceAllDeferred places them where they were dealt. Draw of the whole
    // tree places them first, a hit test those on the pages around its
    // point. The range (0, 0) places everything at once, as without a
    // range.
    void DeferPlacementOutside(LONG firstPage, LONG lastPage);
    // (A layout left unfinished below the pages in view counts too.)
    BOOL HasDeferredPlacement() const { return !m_deferred.empty() || m_nPendingFrom >= 0; }
    // Places the deferred children with a box on pages firstPage to lastPage.
    void PlaceDeferred(LONG firstPage, LONG lastPage);
    // Places the deferred child that holds node (at any depth), if any.
    void PlaceDeferredHolding(const CEditNode* node);
    // Places, when they wait, the child that holds node and its neighbours
    // out to the nearest shown child with a caret stop on either side: what
    // moving the caret from node by a character or a line reads.
    void PlaceDeferredNear(const CEditNode* node);
    // Places every child left for later, those that only moved among them.
    void PlaceAllDeferred();
    // Places the children left for later that stand, or are to stand, on a
    // page from firstPage to lastPage: what a point on those pages may hit.
    void PlaceDeferredStandingOn(LONG firstPage, LONG lastPage);
    // What a window does when its event loop is idle. A deferred child whose
    // new place is its old one moved as a whole (a line break far above it
    // moves it down a line, or onto the next page) is no longer deferred:
    // its nodes keep where they stand, and the move is applied to them when
    // they are first read: by PlaceDeferred, PlaceDeferredHolding,
    // PlaceDeferredNear and PlaceAllDeferred, hit tests (the pages around
    // their point), Draw of the whole tree, PlacePage and a Place without a
    // page range. A Place that deals such a child anew places it, or leaves
    // it for later, as any other; one that deals it where it was dealt
    // leaves it waiting. Every other deferred child stays deferred until the
    // same readers place it. An edit then costs what the paragraphs it
    // changed and the pages shown cost, not what the document after them
    // does.
    void LeaveMovesWaiting();
    // LeaveMovesWaiting, then every other deferred child placed now.
    void PlaceDeferredButMoves();
    // Children whose move may wait to be applied to their nodes.
    BOOL HasUnplacedMoves() const { return !m_movedUnplaced.empty(); }

    // The layout below the pages in view left for later. With a resumer
    // set, a Measure while a page range is set (DeferPlacementOutside
    // before Measure) stops once its pass is past every child a change was
    // noted in and a page beyond the range, and the Place after it deals
    // no further: the children from there on keep what the last layout
    // that reached them gave them. Every reader of what lies there (the
    // page count, the canvas size, the children of a page past the pages
    // dealt, hit tests and paint there, the placement of a child there,
    // Draw of the whole tree, a page laid out for printing, PlaceAllDeferred)
    // has the resumer lay the whole document out first, with no stop; so
    // does a Measure when the resumer is called. resume does Measure and
    // Place as the owner lays the document out (its device context and
    // mapping). Null: every layout runs to the end.
    void SetLayoutResumer(std::function<void()> resume) { m_resumeLayout = std::move(resume); }
    BOOL HasPendingLayout() const { return m_nPendingFrom >= 0; }
    // The first child the last layout left for later; -1 when none.
    int GetPendingLayoutFrom() const { return m_nPendingFrom; }
    // Lays the rest out now when a layout was left unfinished.
    void FinishPendingLayout();
    // The whole tree stored holds the boxes and places of every paragraph:
    // a layout left unfinished is finished and every node placed first.
    void Serialize(CArchive& ar) override;

protected:
    // The children changed: the next measure is a full one.
    void OnChildrenChanged() override;
    // Notes the child the next measure pass reads again; every other plain
    // paragraph is kept or moved from the root's records alone.
    void OnChangeNotedIn(CEditNode& child) override;

public:

    // ---- Hit tests and searches
    // The first visible direct child whose box contains the point; side 1
    // when x lies right of the box's centre. Null when none.
    CEditNode* ChildFromPoint(int x, int y, int& side);
    // The first page name box that answers the hit test (the box itself);
    // null when none.
    CEditNode* HitTestPageNameBoxes(int x, int y, int& side);
    // Over the paragraphs (kind 0x20001002), the first floating block with
    // at most one child in each; the one of the last such paragraph, or null.
    CEditNode* FindEmptyFloat();

    // ---- Undo support
    // The document's history, when it has one: nodes that layout must take
    // out of the tree (a page break keeps only its last child) go on its
    // deferred-deletion list instead of being deleted, since an undo step
    // may still refer to them. Not owned; null: such nodes are deleted.
    void SetUndoHistory(CEditUndoHistory* history) { m_pUndoHistory = history; }
    CEditUndoHistory* GetUndoHistory() const { return m_pUndoHistory; }
    // Takes node out of its parent and hands it to the history's deferred
    // list, or deletes it when there is no history.
    void DiscardNode(CEditNode* node);
    // The root above node (node itself when it is one), or null.
    static CEditPrint* RootOf(const CEditNode* node);

    // ---- File paths
    // Keeps the path and splits it into drive, directory, name and extension.
    void SetFilePath(const CString& path);
    const CString& GetFilePath() const { return m_strPath; }
    const CString& GetDrive() const { return m_strDrive; }
    const CString& GetDirectory() const { return m_strDirectory; }
    const CString& GetFileTitle() const { return m_strFileName; }
    const CString& GetExtension() const { return m_strExtension; }

    // Deleting never empties a list; a file that cannot be deleted is
    // passed over.
    void AddLoadedTempFile(const CString& path);
    void DeleteLoadedTempFiles();
    const std::vector<CString>& GetLoadedTempFiles() const { return m_loadedTempFiles; }
    void AddSavedSideFile(const CString& path);
    void ClearSavedSideFiles();
    void DeleteSavedSideFiles();
    const std::vector<CString>& GetSavedSideFiles() const { return m_savedSideFiles; }
    // The pictures a read left out, each name once, in the order met: the
    // name the file gives the picture, and whether its file is there but
    // holds no picture that can be read.
    void AddPictureLeftOut(const CString& name, bool unreadable);
    const std::vector<std::pair<CString, bool>>& GetPicturesLeftOut() const { return m_picturesLeftOut; }
    // The embedded objects a read left out (a line end in each one's place;
    // each was named when it was met).
    void CountObjectLeftOut() { ++m_nObjectsLeftOut; }
    int GetObjectsLeftOut() const { return m_nObjectsLeftOut; }
    // Both lists as a caller kept them (a save that must leave no trace).
    void RestoreFileLists(std::vector<CString> loadedTempFiles, std::vector<CString> savedSideFiles)
    {
        m_loadedTempFiles = std::move(loadedTempFiles);
        m_savedSideFiles = std::move(savedSideFiles);
    }

    // ---- Print-file header and stylesheet data
    CStringW m_strSearchProgId; // SearchProgID header text
    CStringW m_strSearchInfo;   // SearchInfo header text
    LONG m_nIdHeaderForm = kIdHeaderThreeValues;

    // The xsl:template element whose children mirror the root's children;
    // owned (SetQuestionTemplate deletes the former one).
    CQVXMLNode* GetQuestionTemplate() const { return m_pQuestionTemplate.get(); }
    void SetQuestionTemplate(CQVXMLNode* templ);

    // The identity list: one owned record per question-text paragraph.
    std::vector<std::unique_ptr<CMondaiInfo>>& GetQuestionIds() { return m_questionIds; }
    const std::vector<std::unique_ptr<CMondaiInfo>>& GetQuestionIds() const { return m_questionIds; }
    // Appends an owned record (null is refused).
    void AddQuestionId(CMondaiInfo* info);
    // Deletes every record, the last first.
    void ClearQuestionIds();

    // ---- Question structure (CEditPrintQuestions.cpp). An undo record may
    // be null: then nothing is recorded and removed paragraphs are deleted.
    void ArrangeParts(LONG mode, BOOL hideEmptyParts);
    // The insertions, deletions and exchanges below place the parts by the
    // arrangement mode only where the paragraphs stand in its regions, as
    // InsertWholeQuestions does; otherwise each question's parts stay
    // together in the plain order.
    void InsertMainQuestion(CEditCaret* caret, CEditUndoRecord* undo);
    void InsertSubQuestion(LONG mainNo, CEditCaret* caret, CEditUndoRecord* undo);
    // Removes the question's paragraphs with the page breaks a cut of it
    // takes (those of the pages it empties), the caret first put where a
    // cut of its rows leaves it. The number of children removed.
    int DeleteMainQuestion(LONG mainNo, CEditCaret* caret, CEditUndoRecord* undo);
    int DeleteSubQuestion(LONG mainNo, LONG subNo, CEditCaret* caret, CEditUndoRecord* undo);
    // Removes the children first..last of a selection made among the
    // root's children, together with the rest of every question they cut
    // into, as the question deletions do; a main question whose own parts
    // go leaves its sub-questions to the main question before it (or takes
    // them along when there is none). A page break goes with the question
    // paragraphs of the page it closes when none of them stays. Refused
    // when it would leave no main question. The caret goes to the first
    // caret stop of what follows (first > last: nothing is removed, the
    // caret goes into child first); the questions are renumbered. TRUE when something was removed.
    BOOL DeleteSelectedChildren(int first, int last, CEditCaret* caret, CEditUndoRecord* undo);
    // The children a selection of the children first..last stands for, in
    // document order: the selected ones and the rest of every question they
    // cut into, as DeleteSelectedChildren takes them (a copy takes what a
    // cut removes, but for the break before pages a cut empties up to a
    // break of the arrangement).
    std::vector<CEditNode*> SelectedQuestionChildren(int first, int last);
    // Pastes whole questions: blocks (owned from now on) are children of a
    // root in the order they stood there, question paragraphs carrying
    // their part kinds and numbers, text boxes and page breaks. They go in
    // at the level of the questions they make (main questions when one of
    // their paragraphs is a main question's own, else sub-questions) next
    // to the question of at (a child of this root, or null): before it when
    // atStart and at is that question's text, else after it (with all of a
    // main question's sub-questions at the main level). A sub-question
    // pasted with at in a main question's own parts becomes that main
    // question's first; with at outside any question, the question that
    // stands before at is taken (before the first one when there is none).
    // Each part kind goes into its own region of the arrangement mode when
    // the paragraphs stand in those regions (the worksheet's, else the
    // pasted ones'); otherwise the blocks stay in their order, each
    // question's parts and page breaks together. The questions are
    // renumbered. The last block inserted among the question texts'
    // region, null when none was. Main questions whose paste opens
    // with sub-questions of another are refused whole (nothing inserted)
    // where no question stands before the place to hold those.
    CEditSentence* InsertWholeQuestions(std::vector<CEditNode*> blocks, const CEditNode* at, BOOL atStart,
                                        CEditCaret* caret, CEditUndoRecord* undo);
    // Questions put into the worksheet again (by undo, redo or paste) show
    // what the worksheet shows now, not what they showed when they left it:
    // each answer field, answer and explanation among blocks takes what
    // the display was last set to for its kind (a main question's own
    // parts under which sub-questions stand, which the answer display's
    // presets keep hidden, apart from the others), also where no part of
    // its kind stayed: shown, hidden, or as the arrangement shows parts
    // (by their content, a main question's own as the heading of its
    // shown sub-questions). Where the display was set apart question by
    // question the part keeps its own; where it was not set since the
    // worksheet opened, it takes what every such part of the questions
    // that stayed shows, else (those differ, or none stayed) keeps its own.
    // A replay (undo or redo) also gives levels, the main questions whose
    // level it may change, watched from before it: the parts of a main
    // question it brought sub-questions to, or took its last ones from,
    // stand in another place of the display and take what the display was
    // last set to for that place, as parts put in do. The worksheet is
    // read only when there are parts to place. The questions must be
    // numbered. The parts changed, each with what it showed before.
    std::vector<CPartDisplayChange> ShowPartsAsTheWorksheetShows(const std::vector<CEditNode*>& blocks,
                                                                 const CQuestionLevelWatch* levels = nullptr);
    // The answer fields, answers and explanations of the main questions
    // under which sub-questions stand (the display's presets keep them
    // hidden).
    std::set<const CEditNode*> PartsOverSubQuestions() const;
    // After a command that put sub-questions in or took them out: the own
    // parts of a main question that came to stand over sub-questions, or
    // ceased to, take what the display was last set to for their new place,
    // as a replay of the same change gives them (overSubQuestionsBefore:
    // PartsOverSubQuestions before the command), and so do the parts among
    // blocks, as ShowPartsAsTheWorksheetShows gives them. The step, when
    // given, keeps the changes, so that its undo gives back what they
    // showed.
    void ShowPartsOfNewLevels(const std::set<const CEditNode*>& overSubQuestionsBefore, CEditUndoRecord* undo,
                              const std::vector<CEditNode*>& blocks = {});
    // Each question takes along the page breaks closing the pages it alone
    // fills, and lands as a paste lands questions: no page is left empty.
    // The moves are one step of the root's history.
    void SwapMainQuestions(LONG a, LONG b);
    void SwapSubQuestions(LONG mainNo, LONG a, LONG b);
    void RenumberQuestions();
    // The same after undo or redo put back the blocks putBack: a part put
    // back goes with a question text put back with it, a part that stayed
    // with one that stayed, where two texts carry the same numbers.
    void RenumberQuestions(const std::vector<CEditNode*>& putBack);
    void RenumberSubQuestions(LONG mainNo);
    int CountMainQuestions() const;
    int CountSubQuestions(LONG mainNo) const;
    // CountSubQuestions of every main question 1..mainCount in one walk of
    // the paragraphs (index 0 is unused and 0).
    std::vector<int> CountSubQuestionsOfEach(int mainCount) const;
    // partKind 0: any part.
    CEditSentence* FindMainPart(LONG mainNo, LONG partKind) const;
    CEditSentence* FindSubPart(LONG mainNo, LONG subNo, LONG partKind) const;
    // Every paragraph with the main and sub numbers of paragraph (itself
    // included); the count.
    int FindQuestionParagraphs(const CEditSentence* paragraph, std::vector<CEditSentence*>& list) const;

    // ---- Identities and the question template (CEditPrintIdentities.cpp);
    // each answers 1 on success, 0 on failure.
    BOOL UpdateQuestionIds();
    BOOL ApplyQuestionIds();
    CEditSentence* FindPartByQuestionId(const CMondaiInfo& info, LONG partKind) const;
    BOOL WriteQuestionTemplate();
    BOOL ReadQuestionTemplate();

    // ---- Tables (beside CEditTable): 1 when a visible table is wider than
    // one column of a layout with columns columns.
    BOOL HasTableWiderThanColumn(LONG columns) const;

    // ---- Numbering styles of the main-question and question numbers.
    void SetDmonnoStyle(LONG style);
    void SetMonnoStyle(LONG style);
    // The style of the first number in document order; -1 when none.
    LONG GetDmonnoStyle() const;
    LONG GetMonnoStyle() const;

private:
    // The parts (answer fields, answers, explanations) take what the last
    // arrangement gave such parts: shown with content, hidden without; in
    // the patterns a main question's own shown again as the heading of
    // its shown sub-questions' (CEditPrintQuestions.cpp). TRUE when one
    // changed.
    BOOL ShowAsArranged(const std::vector<CEditSentence*>& parts);
    // What ShowPartsAsTheWorksheetShows gives the parts placed anew.
    std::vector<CPartDisplayChange> ShowPlacedPartsAsTheWorksheetShows(const std::set<const CEditNode*>& placed);

    // ---- Layout (CEditPrintLayout.cpp)
    struct PlaceState;
    class LaterColumnRooms;
    // What every child's measure depends on besides the child and its place.
    struct PassInputs {
        LONG bodyWidth = 0, bodyHeight = 0, columns = 0, columnWidth = 0;
        LONG lineSpacing = 0, letterSpacing = 0, vertical = 0, arrangementMode = 0;
        LONG nameBoxHeight = 0, rootVisible = 0;
        bool operator==(const PassInputs&) const = default;
    };
    // One child as the last measure pass left it.
    struct ChildSlot {
        CEditNode* node = nullptr;
        CEditContainer* container = nullptr;
        CEditSentence* paragraph = nullptr; // a plain paragraph (kind 0x20001002)
        DWORD kind = 0;
        BOOL visible = FALSE;
        // The varying part of the record it was measured with ...
        LONG page = 0, lineTop = 0, column = 0;
        // ... and, for a paragraph, the fields of its own it was measured with.
        LONG mainNo = 0, subNo = 0, partKind = 0;
        // What it measured to: extents and its boxes (in m_slotBoxes).
        LONG width = 0, height = 0;
        int firstBox = 0, boxCount = 0;
        // Its dealt boxes (in m_dealt), from the last full dealing.
        int firstDealt = 0, dealtCount = 0;
        // Placed again by the next Place: measured anew with a change, or
        // placed at its page's origin by PlacePage since.
        BOOL placeAgain = FALSE;
        // Left for later, and its records place it where its nodes stand,
        // moved as a whole (see PlaceDeferredButMoves).
        BOOL onlyMoved = FALSE;
        // Its records are where it stands, its nodes wait for the move
        // there (listed in m_movedUnplaced; placeAgain is not set).
        BOOL movedUnplaced = FALSE;
        // The canvas pages its nodes stand on now; 0 when not known.
        LONG placedFirst = 0, placedLast = 0;
        // A plain paragraph's move state as it was last read from it.
        ParagraphMoveState move;
    };
    struct BoxFigures {
        LONG height = 0, width = 0;
        bool operator==(const BoxFigures&) const = default;
    };
    // One box as the last full dealing placed it: the record it was given.
    struct DealtBox {
        int child = 0; // index among the children; -1 - n for the n-th page name box
        LONG box = 0, availWidth = 0, childAvailWidth = 0, bodyHeight = 0, columnWidth = 0, column = 0;
        LONG page = 0, penX = 0, lineTop = 0;
        bool operator==(const DealtBox&) const = default;
    };
    // What the dealing depends on besides the boxes.
    struct DealInputs {
        LONG vertical = 0, marginLeft = 0, marginTop = 0, pageHeight = 0, horizontalGap = 0, verticalGap = 0;
        LONG bodyWidth = 0, bodyHeight = 0, columns = 0, columnWidth = 0, columnGap = 0;
        LONG lineSpacing = 0, letterSpacing = 0;
        bool operator==(const DealInputs&) const = default;
    };
    // A page name box as the dealing saw it.
    struct NameBoxState {
        const CEditNode* node = nullptr;
        LONG hidden = 0, height = 0, width = 0, hasBox = 0;
        bool operator==(const NameBoxState&) const = default;
    };

    void MeasureNameBoxes(CDC* dc, CEditMapper* mapper, LONG& nameBoxHeight);
    BOOL MeasurePass(CDC* dc, CEditMapper* mapper, BOOL mayKeep);
    // Where a measure pass stands: the page and column (from 1), the height
    // used in the column, the width of the row of boxes side by side and
    // the height the row started at.
    struct PassPlace {
        LONG page = 1, column = 1, y = 0, runWidth = 0, rowY = 0;
        bool breakPending = false;  // a page break was passed
        bool pageHoldsText = false; // as in DealRunningPlace
    };
    PassInputs PassInputsOf(const CEditMapper* mapper, LONG nameBoxHeight) const;
    BOOL CanKeepChild(const ChildSlot& last, CEditNode& child, LONG page, LONG lineTop, LONG column,
                      BOOL recheckParts) const;
    BOOL IsUnchangedParagraph(const ChildSlot& last, CEditNode& child, BOOL recheckParts) const;
    BOOL CanMoveChild(const ChildSlot& last, CEditNode& child, LONG lineTop, LONG bodyHeight, LONG vertical,
                      BOOL recheckParts) const;
    void TakeMeasuredChild(ChildSlot& slot, const ChildSlot* last, std::vector<BoxFigures>& boxes);
    void AdvanceOverChild(const ChildSlot& slot, const std::vector<BoxFigures>& boxes, const PassInputs& inputs,
                          PassPlace& at);
    BOOL UpdateNameBoxVisibility(LONG pagesReached);
    void ForgetRootLayout();
    void PlaceAll(BOOL vertical);
    BOOL CanKeepDealing(const DealInputs& inputs) const;
    DealInputs DealInputsOf(BOOL vertical) const;
    std::vector<NameBoxState> NameBoxStates() const;
    void PlaceAgainWhatChanged(BOOL vertical);
    void PlaceDealt(const DealtBox& dealt, BOOL vertical);
    BOOL DealAll(BOOL vertical);
    // stopAt >= 0: the dealing stops before that child (see SetLayoutResumer).
    void DealFromSlots(BOOL vertical, BOOL placedAsDealt, int stopAt);
    // The last resume point a dealing may start from: at or before the
    // first child whose boxes changed since the last dealing, every child
    // that must be placed again and the stop; null when the dealing starts
    // at the top.
    struct DealResumePoint;
    const DealResumePoint* DealResumeFor(BOOL placedAsDealt, int stopAt) const;
    void NoteDealingStop(int stopAt, LONG page, std::vector<DealtBox>& dealt);
    // Places the child's boxes now or leaves them for later: records is
    // what it was dealt, needed the boxes whose placement changed.
    // onlyMoved: records place the child where its nodes stand, moved as a
    // whole.
    void PlaceOrDefer(int childIndex, const DealtBox* records, int count, const std::vector<int>& needed,
                      BOOL onlyMoved, BOOL vertical);
    BOOL DefersPlacementOn(LONG page) const;
    // The pages the child's nodes stand on, from its slot or else from its
    // boxes as last placed.
    std::pair<LONG, LONG> PlacedPagesOf(const ChildSlot& slot) const;
    void PlaceDeferredChild(int childIndex);
    BOOL CanPlaceDeferred() const;
    // withMoved: the children that only moved are placed too.
    template <typename Pick>
    void PlaceDeferredWhere(Pick picked, BOOL withMoved = TRUE);
    void ClearPlaceAgainButDeferred();
    // The pass stops at child i: nothing was noted past it and it lies on a
    // page beyond the range.
    BOOL MayStopPassAt(int i, size_t notedLeft, const PassPlace& at, BOOL readEvery, BOOL recheckParts) const;
    // Keeps the records of the children from the pass's stop on: their
    // boxes (old) appended to the pass's (boxes), the indices moved.
    void KeepBoxesFrom(int first, std::vector<BoxFigures>& boxes);
    // The same for the dealt records of a dealing that stops at first.
    void KeepDealtFrom(int first, std::vector<DealtBox>& dealt);
    // Finishes the layout when a reader of pages firstPage to lastPage reads
    // at or past the first page the last dealing did not complete.
    void FinishPendingLayoutForPages(LONG firstPage, LONG lastPage)
    {
        if (m_nPendingFrom >= 0 && firstPage <= lastPage && lastPage >= m_nPendingPage)
            FinishPendingLayout();
    }
    // Finishes the layout when a reader of child index reads past the stop.
    void FinishPendingLayoutFor(int childIndex)
    {
        if (m_nPendingFrom >= 0 && childIndex >= m_nPendingFrom)
            FinishPendingLayout();
    }
    // Drops the list of children whose move waits (every one is being
    // placed, or the records no longer hold).
    void ForgetUnplacedMoves();
    DealtBox DealtBoxOf(const PlaceState& state, int child, LONG boxIndex, LONG availWidth) const;
    void NoteDealt(const PlaceState& state, int child, LONG boxIndex, LONG availWidth);
    void PlaceOnePage(LONG page, BOOL vertical);
    void PlaceNode(PlaceState& state, CEditNode& node, LONG boxIndex, LONG availWidth, BOOL onPage, BOOL vertical);
    LONG NameBoxReserveOf(LONG page, LONG nameBoxHeight) const;
    void DrawOnePage(CDC* dc, CEditMapper* mapper, LONG page);
    // The children that have a box on page (from 1): [first, last] by index.
    // From the last Place; the whole child list when it has none for page.
    std::pair<int, int> ChildRangeOfPage(LONG page) const;
    void NoteBoxOnPage(LONG page, int childIndex);
    // The children a point at canvas height y may hit, [first, last] by
    // index: those dealt to its page and the pages beside it. What stands,
    // or is to stand, on those pages and waits is placed first, so that
    // nothing else stands there.
    std::pair<int, int> PlaceChildrenAroundHeight(LONG y);
    // Question numbers, parts or the hidden flags of paragraphs changed:
    // answer parts look for their question text again in the next measure
    // passes, and the next pass reads every child again.
    void NoteQuestionsChanged()
    {
        m_nPartRecheckPasses = 2;
        NoteEveryChildChanged();
    }
    void NoteEveryChildChanged()
    {
        m_bEveryChildNoted = TRUE;
        m_notedChildren.clear();
    }
    // The indices of the children noted since the last pass, ascending;
    // empties the list.
    void TakeNotedChildren(std::vector<int>& indices);

    // Over the children first to last.
    CEditNode* HitTestLeftOfLine(int x, int y, int first, int last, int& side);
    CEditNode* HitTestRightOfLine(int x, int y, int first, int last, int& side);
    static void DeleteListedFiles(const std::vector<CString>& files);

    std::array<PageEntry, kMaxPages> m_pageTable{};
    LONG m_nPageCount = 1;
    // Per page, the first and last child with a box there, as the last
    // Place dealt them; emptied when a measure changes what is dealt.
    // Printing walks only these.
    std::vector<std::pair<int, int>> m_pageChildRanges;

    // Incremental layout (see the file comment).
    std::vector<ChildSlot> m_slots;
    std::vector<BoxFigures> m_slotBoxes;
    // The storage of the boxes before (reused, not to allocate per pass).
    std::vector<BoxFigures> m_lastSlotBoxes;
    std::vector<DealtBox> m_lastDealt;
    BOOL m_bSlotsValid = FALSE;       // m_slots describe the children
    BOOL m_bNullBoxes = FALSE;        // a child has a null box among its boxes
    BOOL m_bChildrenChanged = TRUE;   // since the last measure pass
    PassInputs m_lastPassInputs;
    CAnswerDisplaySetting m_answerDisplay;
    int m_nPartRecheckPasses = 0;     // passes in which answer parts are measured
    // The children a change was noted in since the last measure pass (see
    // OnChangeNotedIn), or every child; a pass reads only these of the
    // plain paragraphs it keeps or moves.
    std::vector<CEditNode*> m_notedChildren;
    BOOL m_bEveryChildNoted = TRUE;
    std::vector<int> m_notedIndices; // storage of the pass, not to allocate per pass
    std::vector<int> m_placeAgain;    // children whose placeAgain is set
    BOOL m_bDealChanged = TRUE;       // a box or a visibility changed since the dealing
    BOOL m_bDealValid = FALSE;
    DealInputs m_lastDeal;
    std::vector<DealtBox> m_dealt;              // the children's boxes, in dealing order
    std::vector<DealtBox> m_dealtNameBoxPlaces; // the page name boxes
    std::vector<NameBoxState> m_nameBoxStates;
    std::array<PageEntry, kMaxPages> m_dealtPageTable{};
    unsigned long m_nSeenGeneration = 0; // LayoutGeneration() after the root's own layout
    // Children whose placement waits (see DeferPlacementOutside), by index;
    // each has placeAgain set, and its dealt records say where it goes.
    std::vector<int> m_deferred;
    // Children taken off m_deferred because they only moved. An entry
    // counts while its slot's movedUnplaced is set; the others are dropped
    // as the list is walked.
    std::vector<int> m_movedUnplaced;
    LONG m_nPlaceFirstPage = 0;
    LONG m_nPlaceLastPage = 0;
    // The layout left for later (see SetLayoutResumer): the first child and
    // the first page not laid out as a full layout would; -1 when none.
    int m_nPendingFrom = -1;
    LONG m_nPendingPage = 0;
    // The child index the running measure pass stopped at; -1 when it ran
    // to the end.
    int m_nPassStop = -1;
    // That stop was the tree's first layout's: no child past it was ever
    // measured or placed.
    BOOL m_bPassStopFirst = FALSE;
    BOOL m_bResuming = FALSE;
    std::function<void()> m_resumeLayout;
    // Where the dealing stands between two boxes (the running part of its
    // PlaceState).
    struct DealRunningPlace {
        LONG page = 1;
        LONG column = 0;
        LONG columnX = 0;
        LONG runX = 0;
        LONG previousBoxWidth = 0;
        LONG rowHeight = 0;
        LONG y = 0;
        LONG nameBoxReserve = 0;
        int nameBoxIndex = 0;
        BOOL breakPending = FALSE;
        // Something other than a page break stands on the page: only then
        // does a page break close it (a break at a page's top, or one
        // after another, would leave the page empty).
        BOOL pageHoldsText = FALSE;
    };
    // The running place of the last dealing where a child's first box
    // started a page: a dealing whose children before that child deal as
    // they did starts there, with the records before it kept, instead of
    // dealing every page before the change again.
    struct DealResumePoint {
        int child = 0;
        int dealtBefore = 0;         // records dealt before it
        int nameBoxPlacesBefore = 0; // page name boxes dealt before it
        DealRunningPlace place;
    };
    std::vector<DealResumePoint> m_dealResumePoints;
    // The leading children whose boxes and visibility are those the last
    // dealing dealt (the measure passes lower it).
    int m_nDealtAsBefore = 0;
    // What the last Place placed (see LastPlaceMovedAll).
    std::vector<int> m_lastPlaced;
    BOOL m_bLastPlaceMovedAll = TRUE;

    CEditNode m_nameBoxLayer;
    std::unique_ptr<CEditKimeiran> m_pNameBox;

    std::unique_ptr<CQVXMLNode> m_pQuestionTemplate;
    std::vector<std::unique_ptr<CMondaiInfo>> m_questionIds;

    CString m_strPath;
    CString m_strDrive;
    CString m_strDirectory;
    CString m_strFileName;
    CString m_strExtension;
    std::vector<CString> m_loadedTempFiles;
    std::vector<std::pair<CString, bool>> m_picturesLeftOut;
    int m_nObjectsLeftOut = 0;
    std::vector<CString> m_savedSideFiles;

    CEditUndoHistory* m_pUndoHistory = nullptr;
};
