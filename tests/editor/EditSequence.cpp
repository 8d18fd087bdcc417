#include "EditSequence.h"
#include "QuestionSheets.h"
#include "StudentCopy.h"

#include "editor/CMainFrame.h"
#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CNameFieldDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "model/CEditCR.h"
#include "model/CEditContainer.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/EditKinds.h"
#include "platform/CodePage.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WinUser.h"
#include "tests/printfile/EditTreeDump.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace edit_sequence {

namespace fs = std::filesystem;

namespace {

struct KindInfo {
    StepKind kind;
    const char* name;
    int weight; // how often the generator picks it
    bool outsideHistory; // may change the worksheet without an undo step
};

// Clicks and typing are what a teacher does most; every command is there
// often enough to meet the others in a sequence of a few dozen steps.
const KindInfo kKinds[] = {
    {StepKind::Click, "click", 14, false},
    {StepKind::ShiftClick, "shift-click", 7, false},
    {StepKind::Type, "type", 12, false},
    {StepKind::Delete, "delete", 4, false},
    {StepKind::BackSpace, "backspace", 4, false},
    {StepKind::Enter, "enter", 3, false},
    {StepKind::ShiftRight, "shift-right", 4, false},
    {StepKind::Home, "home", 1, false},
    {StepKind::ShiftEnd, "shift-end", 2, false},
    {StepKind::Cut, "cut", 3, false},
    {StepKind::Copy, "copy", 3, false},
    {StepKind::Paste, "paste", 4, false},
    {StepKind::InsertMainQuestion, "insert-main-question", 2, false},
    {StepKind::InsertSubQuestion, "insert-sub-question", 2, false},
    {StepKind::DeleteMainQuestion, "delete-main-question", 2, false},
    {StepKind::DeleteSubQuestion, "delete-sub-question", 2, false},
    {StepKind::MoveQuestionBefore, "move-question-before", 2, false},
    {StepKind::MoveQuestionAfter, "move-question-after", 2, false},
    {StepKind::Furigana, "furigana", 3, false},
    {StepKind::ToggleAnswer, "answer", 2, false},
    {StepKind::WrapAnswer, "wrap-answer", 2, false},
    {StepKind::MainNumber, "main-number", 1, false},
    {StepKind::SubNumber, "sub-number", 2, false},
    {StepKind::InsertTable, "table", 1, false},
    {StepKind::NameFields, "name-fields", 1, false},
    {StepKind::NameBoxEdit, "name-box", 2, false},
    {StepKind::Undo, "undo", 6, false},
    {StepKind::Redo, "redo", 3, false},
    // The display and the arrangement change the whole worksheet at once,
    // and what the history holds must follow them.
    {StepKind::AnswerSheets, "answer-sheets", 3, true},
    {StepKind::AnswerDisplay, "display", 2, true},
    // Never drawn themselves: clicks become these (see GenerateSteps).
    {StepKind::ClickPage, "click-page", 0, false},
    {StepKind::ShiftClickPage, "shift-click-page", 0, false},
};

// One click in this many goes to any point of a page rather than to text.
constexpr uint64_t kClicksPerPageClick = 3;

const KindInfo& Info(StepKind kind)
{
    for (const KindInfo& info : kKinds) {
        if (info.kind == kind)
            return info;
    }
    throw std::logic_error("unknown step kind");
}

// The characters typed: ASCII through the key events, the rest through the
// input method as a Japanese keyboard gives them.
const char16_t* const kTyped[] = {u"a", u"Z", u"5", u" ", u"あ", u"漢", u"ル", u"。"};
constexpr uint32_t kTypedCount = sizeof kTyped / sizeof kTyped[0];

// splitmix64: the same numbers from a seed on every machine.
struct SplitMix {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two byte strings first differ, with a little of each around it.
// The print file is UTF-16 (little-endian): a piece of it as UTF-8.
std::string Readable(const std::string& bytes, size_t from, size_t length)
{
    from &= ~size_t(1);
    std::u16string units;
    for (size_t i = from; i + 1 < bytes.size() && i < from + length; i += 2)
        units += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return edit_tree_dump::Utf8(CStringW(units.c_str()));
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const size_t from = i > 120 ? i - 120 : 0;
    std::ostringstream out;
    out << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << i << "\n    saved: "
        << Readable(a, from, 400) << "\n    again: " << Readable(b, from, 400);
    return out.str();
}

// The file with the questions' modified marks of its identity list
// (MondaiID, MondaiID2) cleared: editing a question marks it modified for
// good, undo does not take the mark back.
std::string WithoutModifiedMarks(const std::string& bytes)
{
    std::string text = Readable(bytes, 0, bytes.size());
    for (const char* tag : {"<MondaiID>", "<MondaiID2>"}) {
        const size_t open = text.find(tag);
        if (open == std::string::npos)
            continue;
        const size_t close = text.find('<', open + 1);
        std::string list = text.substr(open, close - open);
        for (size_t at = 0; (at = list.find(",1", at)) != std::string::npos; ++at) {
            const size_t end = at + 2;
            if (end == list.size() || list[end] == ',')
                list[at + 1] = '0';
        }
        text.replace(open, close - open, list);
    }
    return text;
}

// Where two files differ once their modified marks are cleared (as text).
std::string MarksApart(const std::string& a, const std::string& b)
{
    const std::string x = WithoutModifiedMarks(a), y = WithoutModifiedMarks(b);
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
    const size_t from = i > 120 ? i - 120 : 0;
    return "first difference at character " + std::to_string(i) + " (modified marks cleared)\n    saved: " +
           x.substr(from, 300) + "\n    again: " + y.substr(from, 300);
}

// The tree as the screen shows it, node by node: kinds, characters, fonts,
// colours, frames, underlines, numbering and the question numbers. The file
// gives every question text a hidden points label, which is left out.
void OutlineNode(const CEditNode& node, int depth, std::ostringstream& out)
{
    const DWORD kind = node.m_nKind;
    if (kind == kKindEditHaiten && node.m_bHidden && !std::getenv("VAKO_EDIT_HIDDEN"))
        return;
    out << std::string(size_t(depth) * 2, ' ') << std::hex << kind << std::dec;
    if (kind == kKindEditChar) {
        const LOGFONTA font = node.GetLayoutLogFont();
        out << " '" << edit_tree_dump::Utf8(node.GetText()) << "' " << AnsiToUtf8(font.lfFaceName) << " " << font.lfHeight;
    }
    LONG mainNo = 0, subNo = 0, part = 0;
    if (node.GetQuestionPosition(mainNo, subNo, part))
        out << " " << mainNo << "/" << subNo << "/" << part;
    if (const auto* line = dynamic_cast<const CEditCR*>(&node))
        out << " align=" << line->m_nTextAlign;
    out << " color=" << node.Format().m_crColor << " bg=" << node.Format().m_crBackground
        << " frame=" << node.Format().m_nBorderKind << " underline=" << node.Format().m_nUnderlineKind
        << " numbering=" << node.Format().m_nKasenStyle << "\n";
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            OutlineNode(*child, depth + 1, out);
    }
}

// The pages and rows as laid out: for each paragraph of the root, the page
// and height of each of its boxes and the height of each row. (Where a row
// stands on the page follows from these.)
std::string LayoutOutline(const CEditPrint& root)
{
    std::ostringstream out;
    out << "pages " << root.GetPageCount() << "\n";
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* paragraph = root.GetEditChild(i);
        const CEditContainer* container = paragraph ? CEditContainer::FromNode(paragraph) : nullptr;
        if (!container || paragraph->m_bHidden)
            continue;
        LONG mainNo = 0, subNo = 0, part = 0;
        paragraph->GetQuestionPosition(mainNo, subNo, part);
        out << "paragraph " << i << " (" << mainNo << "/" << subNo << "/" << part << ")";
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            out << " | page " << box->m_nPage << " height " << box->m_nHeight << " rows";
            for (int l = 0; l < box->GetLineCount(); ++l)
                out << " " << box->GetLine(l)->m_nHeight;
        }
        out << "\n";
    }
    return out.str();
}


// The leaves a click can land on: characters and line ends with a box,
// outside hidden nodes, in document order.
void CollectLeaves(CEditNode& node, std::vector<CEditNode*>& leaves)
{
    if (node.m_bHidden)
        return;
    if (node.m_nKind == kKindEditChar || HasKindFlag(node.m_nKind, kKindFlagLineEnd)) {
        const RECT box = node.CanvasBox();
        if (box.right > box.left && box.bottom > box.top)
            leaves.push_back(&node);
        return;
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (CEditNode* child = node.GetEditChild(i))
            CollectLeaves(*child, leaves);
    }
}

// The frames of what is laid out on a page, for clicks on and beside their
// edges: every visible node that is not a character or a line end (the
// name box and its cells, paragraphs, tables and cells, floating blocks,
// pictures, labels) whose box meets the paper.
void CollectFrames(const CEditNode& node, const RECT& paper, std::vector<RECT>& frames)
{
    if (node.m_bHidden)
        return;
    if (node.m_nKind != kKindEditChar && !HasKindFlag(node.m_nKind, kKindFlagLineEnd)) {
        const RECT box = node.CanvasBox();
        if (box.right > box.left && box.bottom > box.top && box.left < paper.right && paper.left < box.right &&
            box.top < paper.bottom && paper.top < box.bottom)
            frames.push_back(box);
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            CollectFrames(*child, paper, frames);
    }
}

// The paper of a page, its body and columns, and the frames of what is laid
// out on it.
std::vector<RECT> PageFrames(const CEditPrint& root, LONG page)
{
    const RECT paper = root.GetPageRect(page);
    const RECT margins = root.GetMargins();
    const RECT body{paper.left + margins.left, paper.top + margins.top, paper.right - margins.right,
                    paper.bottom - margins.bottom};
    std::vector<RECT> frames{paper, body};
    const LONG columns = root.GetEffectiveColumnCount();
    const LONG width = root.GetColumnWidth();
    for (LONG column = 0; columns > 1 && column < columns; ++column) {
        const LONG left = body.left + column * (width + root.m_nColumnGap);
        frames.push_back(RECT{left, body.top, left + width, body.bottom});
    }
    CollectFrames(root.GetNameBoxLayer(), paper, frames);
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (const CEditNode* child = root.GetEditChild(i))
            CollectFrames(*child, paper, frames);
    }
    return frames;
}

// A point of a page (document units) from a step's value. Bit 0 picks how,
// bits 1-8 the page. Anywhere: bits 9-19 and 20-31 place it over the paper
// and the grey gap left of and above it. Near an edge: bits 9-16 pick a
// frame of the page (spread over them all), 17-18 its side, 19-25 where along it, 26-31 how far
// inside or outside it (up to 3.2 mm either way, on it at 32).
POINT PointOfPage(const CEditPrint& root, uint32_t value)
{
    const LONG pages = std::max<LONG>(root.GetPageCount(), 1);
    const LONG page = 1 + LONG((value >> 1 & 0xff) % uint32_t(pages));
    const RECT paper = root.GetPageRect(page);
    if (!(value & 1)) {
        const RECT area{paper.left - root.m_nHorizontalPageGap, paper.top - root.m_nVerticalPageGap, paper.right,
                        paper.bottom};
        return POINT{area.left + LONG(int64_t(value >> 9 & 0x7ff) * (area.right - area.left) / 0x800),
                     area.top + LONG(int64_t(value >> 20) * (area.bottom - area.top) / 0x1000)};
    }
    const std::vector<RECT> frames = PageFrames(root, page);
    const RECT frame = frames[size_t(value >> 9 & 0xff) * frames.size() / 0x100];
    const LONG along = LONG(value >> 19 & 0x7f);
    const LONG across = (LONG(value >> 26) - 32) * 10; // outward from the frame
    const LONG x = frame.left + along * (frame.right - frame.left) / 0x80;
    const LONG y = frame.top + along * (frame.bottom - frame.top) / 0x80;
    switch (value >> 17 & 3) {
    case 0: return POINT{x, frame.top - across};
    case 1: return POINT{frame.right + across, y};
    case 2: return POINT{x, frame.bottom + across};
    default: return POINT{frame.left - across, y};
    }
}

// Answers the dialogs the steps open in order; a dialog with no answer
// queued is cancelled, so nothing waits.
class AnsweringDialogs : public vako::ui::CDialogDriver {
public:
    AnsweringDialogs() { vako::ui::SetDialogDriver(this); }
    ~AnsweringDialogs() override { vako::ui::SetDialogDriver(nullptr); }
    void Queue(std::function<void(CDialog&)> answer) { m_answers.push_back(std::move(answer)); }
    void Clear() { m_answers.clear(); }
    void Drive(CDialog& dialog) override
    {
        if (m_answers.empty())
            return;
        auto answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(dialog);
    }

private:
    std::deque<std::function<void(CDialog&)>> m_answers;
};

// Where the history stands: a step pushed, undone, redone or dropped
// changes it.
struct HistoryMark {
    int count, index;
    const CEditUndoRecord* newest;
    bool operator==(const HistoryMark&) const = default;
};

HistoryMark Mark(const CEditUndoHistory& history)
{
    return {history.GetCount(), history.GetUndoIndex(), history.GetRecord(0)};
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

uint32_t ClickValueOn(CEditPrint& root, const CEditNode* leaf, bool laterHalf)
{
    std::vector<CEditNode*> leaves;
    CollectLeaves(root, leaves);
    const auto found = std::find(leaves.begin(), leaves.end(), leaf);
    if (found == leaves.end())
        return 0;
    return uint32_t(found - leaves.begin()) << 1 | (laterHalf ? 1u : 0u);
}

// The first line where the outlines differ, with the two lines before it.
std::string OutlineDifference(const std::string& shown, const std::string& read)
{
    std::istringstream a(shown), b(read);
    std::string lineA, lineB, before1, before2;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(a, lineA));
        const bool moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB)
            return {};
        if (!moreA || !moreB || lineA != lineB) {
            std::ostringstream out;
            out << "line " << line << " after\n    " << before2 << "\n    " << before1 << "\n    shown: "
                << (moreA ? lineA : "(end)") << "\n    read:  " << (moreB ? lineB : "(end)");
            return out.str();
        }
        before2 = before1;
        before1 = lineA;
    }
}

std::string ShownOutline(const CEditPrint& root, const CEditNode* editedNameBox)
{
    std::ostringstream out;
    OutlineNode(root, 0, out);
    // The worksheet's own name box is written only while a page carries a
    // copy of it; a file without one reads back the default box, so with no
    // page box it is no part of what the file holds.
    if (root.GetPageNameBoxCount() > 0)
        OutlineNode(editedNameBox ? *editedNameBox : root.GetNameBox(), 0, out);
    // The copies on the pages show what the page's box holds (while a box
    // is edited, every copy shows what it holds).
    for (int i = 0; i < root.GetPageNameBoxCount(); ++i) {
        std::string text;
        if (const CEditNode* box = root.GetPageNameBox(i))
            edit_tree_dump::CharactersOf(*box, text);
        out << "page name box " << i << ": " << text << "\n";
    }
    return out.str();
}

std::string StepText(const EditStep& step)
{
    return std::string(Info(step.kind).name) + " " + std::to_string(step.value);
}

std::string StepsText(const std::vector<EditStep>& steps)
{
    std::string text;
    for (size_t i = 0; i < steps.size(); ++i)
        text += "  " + std::to_string(i + 1) + ". " + StepText(steps[i]) + "\n";
    return text;
}

std::vector<EditStep> ParseSteps(const std::string& text)
{
    std::string normalised = text;
    std::replace(normalised.begin(), normalised.end(), ';', '\n');
    std::istringstream lines(normalised);
    std::vector<EditStep> steps;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        // A numbered line as StepsText writes it: "  3. click 1234".
        if (!word.empty() && word.back() == '.' && !(words >> word))
            continue;
        const KindInfo* found = nullptr;
        for (const KindInfo& info : kKinds) {
            if (word == info.name)
                found = &info;
        }
        if (!found)
            throw std::invalid_argument("unknown step: " + word);
        uint64_t value = 0;
        words >> value;
        steps.push_back({found->kind, uint32_t(value)});
    }
    return steps;
}

std::vector<EditStep> GenerateSteps(uint64_t seed, int count, const std::vector<std::string>& leftOut)
{
    const auto isLeftOut = [&](StepKind kind) {
        return std::find(leftOut.begin(), leftOut.end(), Info(kind).name) != leftOut.end();
    };
    const auto weight = [&](const KindInfo& info) { return isLeftOut(info.kind) ? 0 : info.weight; };
    SplitMix random{seed * 0x2545f4914f6cdd1dULL + 1};
    // Where clicks aim: a stream of its own, which the kinds and values
    // drawn above never see.
    SplitMix aim{seed * 0x9e3779b97f4a7c15ULL + 7};
    int total = 0;
    for (const KindInfo& info : kKinds)
        total += weight(info);
    if (total == 0)
        return {};
    std::vector<EditStep> steps;
    for (int i = 0; i < count; ++i) {
        int pick = int(random.Next() % uint64_t(total));
        StepKind kind = kKinds[0].kind;
        for (const KindInfo& info : kKinds) {
            if (pick < weight(info)) {
                kind = info.kind;
                break;
            }
            pick -= weight(info);
        }
        const uint32_t value = uint32_t(random.Next() >> 32);
        // Drawn for every click, whether taken or not, so that leaving
        // out page clicks keeps the others where they were.
        if (kind == StepKind::Click || kind == StepKind::ShiftClick) {
            const bool onPage = aim.Next() % kClicksPerPageClick == 0;
            const StepKind pageKind = kind == StepKind::Click ? StepKind::ClickPage : StepKind::ShiftClickPage;
            if (onPage && !isLeftOut(pageKind))
                kind = pageKind;
        }
        steps.push_back({kind, value});
    }
    return steps;
}

struct SequenceRunner::Impl {
    explicit Impl(EditorUnderTest under) : editor(under) {}

    EditorUnderTest editor;
    vako::ui::CScriptedMessageBox boxes;
    AnsweringDialogs dialogs;
    // The order the parts must keep: the one the worksheet opened in, or
    // the last arrangement made.
    question_sheets::Order order = question_sheets::Order::Unknown;
    // The order each arrangement step found, which its undo gives back.
    std::map<const CEditUndoRecord*, question_sheets::Order> orderBeforeArrangement;
    std::vector<EditStep> referenceSteps;
    std::string lastSaved;

    // The step changed the arrangement: an arrangement made (or made
    // again) orders the parts by its pattern; one undone gives back the
    // order it found.
    void FollowArrangement(StepKind kind, question_sheets::Order orderBefore)
    {
        const CEditUndoHistory& history = editor.document->GetUndoHistory();
        if (kind == StepKind::Undo) {
            const auto found = orderBeforeArrangement.find(history.GetRecord(history.GetUndoIndex() - 1));
            order = found != orderBeforeArrangement.end() ? found->second : question_sheets::OrderHeld(Root());
            return;
        }
        order = question_sheets::OrderArranged(Root());
        if (kind == StepKind::AnswerSheets && history.GetUndoIndex() == 0)
            orderBeforeArrangement[history.GetRecord(0)] = orderBefore;
    }

    CTovikView* View() const { return editor.document->GetFirstView(); }
    CEditPrint& Root() const { return *editor.document->GetPrint(); }
    // The page box the view edits; null when it edits none.
    const CEditNode* EditedNameBox() const
    {
        return View()->GetMode() == CTovikView::kModeNameBox ? View()->GetViewMode().nameBox : nullptr;
    }
    QWidget* Widget() const { return View()->GetWidget(); }
    void Send(UINT id) { editor.frame->SendMessage(WM_COMMAND, id, 0); }
    // A command as a menu item or a tool-bar button gives it: only while
    // its update handler enables it.
    bool Enabled(UINT id)
    {
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(editor.frame, TRUE);
        return state.IsEnabled();
    }
    bool Command(UINT id)
    {
        if (!Enabled(id))
            return false;
        Send(id);
        return true;
    }

    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Widget(), &release);
    }
    void Commit(const std::u16string& text)
    {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf16(text.data(), qsizetype(text.size())));
        QApplication::sendEvent(Widget(), &event);
    }
    void TypeText(const std::u16string& text)
    {
        if (text.size() == 1 && text[0] < 0x80) {
            const char c = char(text[0]);
            const int key = c == ' ' ? int(Qt::Key_Space) : int(QChar(c).toUpper().unicode());
            Key(key, QString(QChar(c)));
        } else {
            Commit(text);
        }
    }
    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers)
    {
        return new QMouseEvent(type, QPointF(at), Widget()->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    }
    // The press runs the view's tracking loop until the button comes up:
    // the release is posted first, for that loop to take.
    void Press(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers)
    {
        QCoreApplication::postEvent(Widget(), Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers));
        std::unique_ptr<QMouseEvent> press(Mouse(type, at, Qt::LeftButton, Qt::LeftButton, modifiers));
        QApplication::sendEvent(Widget(), press.get());
        vako::ui::ProcessPendingEvents();
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers, bool twice)
    {
        Press(QEvent::MouseButtonPress, at, modifiers);
        if (twice)
            Press(QEvent::MouseButtonDblClick, at, modifiers);
    }
    // A point of box (document units) brought into view, in the window's
    // pixels: in its earlier or later half along the line (the document's
    // x runs down the page in vertical writing). False when it cannot be
    // shown.
    bool PointOn(const RECT& box, bool later, QPoint& at)
    {
        const LONG quarter = std::max<LONG>((box.right - box.left) / 4, 1);
        POINT doc{later ? box.right - quarter : box.left + quarter, (box.top + box.bottom) / 2};
        View()->AutoScrollTo(POINT{box.left, box.top});
        View()->AutoScrollTo(POINT{box.right, box.bottom});
        vako::ui::ProcessPendingEvents();
        View()->DocToClient(&doc);
        RECT client{};
        View()->GetClientRect(&client);
        if (doc.x < client.left || doc.x >= client.right || doc.y < client.top || doc.y >= client.bottom)
            return false;
        at = QPoint(doc.x, doc.y);
        return true;
    }
    // Where the caret stands after a step and in which font: what typing
    // there would take.
    void TraceCaret()
    {
        const CEditNode* at = View()->GetCaret().GetNode();
        if (!at)
            return;
        const LOGFONTA font = at->GetLayoutLogFont();
        std::cerr << "  caret before " << std::hex << at->m_nKind << std::dec << " '" << edit_tree_dump::Utf8(at->GetText())
                  << "' " << AnsiToUtf8(font.lfFaceName) << " " << font.lfHeight;
        // A selection's other end, and the parents of both: a selection
        // keeps both ends in one parent.
        const auto parentKind = [](const CEditNode* node) {
            const CEditNode* parent = node->GetEditParent();
            return parent ? parent->m_nKind : 0;
        };
        if (const CEditNode* anchor = View()->GetCaret().m_pAnchor)
            std::cerr << " in " << std::hex << parentKind(at) << ", anchor " << anchor->m_nKind << " in "
                      << parentKind(anchor) << std::dec;
        std::cerr << std::endl;
    }
    void ClickLeaf(uint32_t value, Qt::KeyboardModifiers modifiers)
    {
        std::vector<CEditNode*> leaves;
        CollectLeaves(Root(), leaves);
        if (leaves.empty())
            return;
        const CEditNode* leaf = leaves[(value >> 1) % leaves.size()];
        QPoint at;
        if (PointOn(leaf->CanvasBox(), value & 1, at))
            Click(at, modifiers, false);
    }
    // A click at a point of a page that need not hold text (see
    // PointOfPage), brought into view first.
    void ClickOnPage(uint32_t value, Qt::KeyboardModifiers modifiers)
    {
        POINT doc = PointOfPage(Root(), value);
        View()->AutoScrollTo(doc);
        vako::ui::ProcessPendingEvents();
        if (std::getenv("VAKO_EDIT_TRACE"))
            std::cerr << "  at (" << doc.x << ", " << doc.y << ")" << std::endl;
        View()->DocToClient(&doc);
        RECT client{};
        View()->GetClientRect(&client);
        if (doc.x >= client.left && doc.x < client.right && doc.y >= client.top && doc.y < client.bottom)
            Click(QPoint(doc.x, doc.y), modifiers, false);
    }
    // A double click on a character of a page's name box, a click there,
    // two characters typed and a click on the text outside, which ends the editing
    // (a save would end it too, so it is all one step).
    void EditNameBox(uint32_t value)
    {
        const int count = Root().GetPageNameBoxCount();
        CEditNode* box = count > 0 ? Root().GetPageNameBox(int(value % uint32_t(count))) : nullptr;
        if (!box)
            return;
        std::vector<CEditNode*> leaves;
        CollectLeaves(*box, leaves);
        if (leaves.empty())
            return;
        QPoint at;
        if (!PointOn(leaves[(value >> 4) % leaves.size()]->CanvasBox(), false, at))
            return;
        Click(at, Qt::NoModifier, true);
        // Editing starts without a caret in the box: a click puts it there.
        Click(at, Qt::NoModifier, false);
        if (std::getenv("VAKO_EDIT_TRACE"))
            std::cerr << "  name box editing: " << (View()->GetMode() == CTovikView::kModeNameBox ? "yes" : "no") << std::endl;
        TypeText(kTyped[(value >> 8) % kTypedCount]);
        TypeText(kTyped[(value >> 12) % kTypedCount]);
        ClickLeaf(value >> 16, Qt::NoModifier);
    }

    void Play(const EditStep& step)
    {
        switch (step.kind) {
        case StepKind::Click: ClickLeaf(step.value, Qt::NoModifier); break;
        case StepKind::ShiftClick: ClickLeaf(step.value, Qt::ShiftModifier); break;
        case StepKind::Type: TypeText(kTyped[step.value % kTypedCount]); break;
        case StepKind::Delete: Key(Qt::Key_Delete); break;
        case StepKind::BackSpace: Key(Qt::Key_Backspace, "\b"); break;
        case StepKind::Enter: Key(Qt::Key_Return, "\r"); break;
        case StepKind::ShiftRight: Key(Qt::Key_Right, QString(), Qt::ShiftModifier); break;
        case StepKind::Home: Key(Qt::Key_Home); break;
        case StepKind::ShiftEnd: Key(Qt::Key_End, QString(), Qt::ShiftModifier); break;
        case StepKind::Cut: Command(ID_EDIT_CUT); break;
        case StepKind::Copy: Command(ID_EDIT_COPY); break;
        case StepKind::Paste: Command(ID_EDIT_PASTE); break;
        case StepKind::InsertMainQuestion: Command(ID_INSERT_MAIN_QUESTION); break;
        case StepKind::InsertSubQuestion: Command(ID_INSERT_SUB_QUESTION); break;
        case StepKind::DeleteMainQuestion:
            boxes.QueueAnswer(IDYES);
            Command(ID_DELETE_MAIN_QUESTION);
            break;
        case StepKind::DeleteSubQuestion:
            boxes.QueueAnswer(IDYES);
            Command(ID_DELETE_SUB_QUESTION);
            break;
        case StepKind::MoveQuestionBefore: Command(ID_MOVE_QUESTION_BEFORE); break;
        case StepKind::MoveQuestionAfter: Command(ID_MOVE_QUESTION_AFTER); break;
        case StepKind::Furigana:
            if (Command(ID_ADD_FURIGANA))
                Commit(step.value & 1 ? u"よみ" : u"かな");
            break;
        case StepKind::ToggleAnswer: Command(ID_TOGGLE_ANSWER); break;
        case StepKind::WrapAnswer: Command(ID_WRAP_ANSWER); break;
        case StepKind::MainNumber: Command(ID_INSERT_MAIN_NUMBER); break;
        case StepKind::SubNumber: Command(ID_INSERT_SUB_NUMBER); break;
        case StepKind::InsertTable:
            dialogs.Queue([](CDialog& dialog) { vako::ui::ClickDlgItem(dialog, IDOK); });
            Command(ID_INSERT_TABLE);
            break;
        case StepKind::NameFields: {
            const uint32_t value = step.value;
            dialogs.Queue([value](CDialog& dialog) {
                if (auto* fields = dynamic_cast<CNameFieldDlg*>(&dialog)) {
                    const int rows = fields->m_grid.GetRowCount();
                    if (rows > 0)
                        fields->m_grid.OnSideHdgDblClick(-1, int(value % uint32_t(rows)), RECT{}, CPoint(), 0);
                }
                vako::ui::ClickDlgItem(dialog, IDOK);
            });
            Command(ID_NAME_FIELDS);
            break;
        }
        case StepKind::NameBoxEdit: EditNameBox(step.value); break;
        case StepKind::Undo: Command(ID_EDIT_UNDO); break;
        case StepKind::Redo: Command(ID_EDIT_REDO); break;
        case StepKind::ClickPage: ClickOnPage(step.value, Qt::NoModifier); break;
        case StepKind::ShiftClickPage: ClickOnPage(step.value, Qt::ShiftModifier); break;
        case StepKind::AnswerSheets: {
            const int pattern = int(step.value % 4);
            dialogs.Queue([pattern](CDialog& dialog) {
                if (auto* sheet = dynamic_cast<CPageSetupSheet*>(&dialog)) {
                    if (auto* patterns = dynamic_cast<CComboBox*>(sheet->m_fieldPage.GetDlgItem(IDC_PATTERN)))
                        patterns->SetCurSel(pattern);
                }
                vako::ui::ClickDlgItem(dialog, IDOK);
            });
            Command(ID_SEPARATE_ANSWER_SHEET);
            break;
        }
        case StepKind::AnswerDisplay: {
            static const UINT kPresets[] = {IDC_PRESET_FIELDS, IDC_PRESET_ANSWERS, IDC_PRESET_EXPLANATIONS};
            const UINT preset = kPresets[step.value % 3];
            dialogs.Queue([preset](CDialog& dialog) {
                vako::ui::ClickDlgItem(dialog, preset);
                vako::ui::ClickDlgItem(dialog, IDOK);
            });
            Command(ID_ANSWER_VISIBILITY);
            break;
        }
        }
        vako::ui::ProcessPendingEvents();
        dialogs.Clear();
    }

    // Ctrl+S, then the file read back and saved again from what was read,
    // and, when asked, printed. The bytes saved, or a failure.
    SequenceFailure SaveAndReadBack(int step, std::string& saved, bool print = false)
    {
        const fs::path path = editor.document->GetPathName().str();
        boxes.Clear();
        Send(ID_FILE_SAVE);
        vako::ui::ProcessPendingEvents();
        if (!boxes.Shown().empty()) {
            const std::string text = AnsiToUtf8(boxes.Shown().front().text);
            boxes.Clear();
            return {step, "save refused", "the save showed 「" + text + "」"};
        }
        saved = Bytes(path);
        if (saved.empty())
            return {step, "save refused", "the saved file is empty"};
        // Read back as the editor opens a file: laid out in a view of its
        // own, which gives the pages the file's page masters are made for.
        CTovikDoc reopened;
        if (!reopened.OnOpenDocument(path.string().c_str()))
            return {step, "read-back refused", "the saved file could not be opened again"};
        CTovikView readView;
        readView.SetTovikDocument(&reopened);
        if (!readView.Create(nullptr, "read-back", 0, RECT{0, 0, 800, 600}, nullptr, 1))
            return {step, "read-back refused", "no view for the file read back"};
        readView.OnInitialUpdate();
        const fs::path again = fs::path(editor.folder) / "read-back" / path.filename();
        fs::create_directories(again.parent_path());
        if (!reopened.OnSaveDocument(again.string().c_str())) {
            boxes.Clear();
            return {step, "read-back save refused", "the worksheet read back could not be saved"};
        }
        if (std::getenv("VAKO_EDIT_KEEP")) {
            // Each step's file and its read-back's for a closer look (UTF-16:
            // iconv -f UTF-16LE).
            const fs::path keep = std::getenv("VAKO_EDIT_KEEP");
            fs::create_directories(keep);
            const std::string number = std::to_string(step);
            fs::copy_file(path, keep / ("saved-" + number + ".qvp"), fs::copy_options::overwrite_existing);
            fs::copy_file(again, keep / ("again-" + number + ".qvp"), fs::copy_options::overwrite_existing);
            std::ofstream(keep / ("shown-" + number + ".txt")) << ShownOutline(Root(), EditedNameBox());
            std::ofstream(keep / ("read-" + number + ".txt")) << ShownOutline(*reopened.GetPrint());
            // The rows and every node's formats, for what the outline
            // leaves out (hidden labels, spacing, the whole format).
            View()->PlaceDeferredNodes();
            std::ofstream(keep / ("rows-shown-" + number + ".txt")) << LayoutOutline(Root());
            std::ofstream(keep / ("rows-read-" + number + ".txt")) << LayoutOutline(*reopened.GetPrint());
            std::ofstream(keep / ("dump-shown-" + number + ".txt")) << DumpEditTree(Root());
            std::ofstream(keep / ("dump-read-" + number + ".txt")) << DumpEditTree(*reopened.GetPrint());
        }
        const std::string difference =
            OutlineDifference(ShownOutline(Root(), EditedNameBox()), ShownOutline(*reopened.GetPrint()));
        if (!difference.empty())
            return {step, "screen differs", "the file read back is not what the editor holds: " + difference};
        View()->PlaceDeferredNodes();
        const std::string rows = OutlineDifference(LayoutOutline(Root()), LayoutOutline(*reopened.GetPrint()));
        if (!rows.empty()) {
            // Whether the screen's own layout is behind its tree: laid out
            // whole, does the editor agree with the file?
            Root().SetDirtyAll(TRUE);
            View()->LayoutDocument();
            View()->PlaceDeferredNodes();
            const bool stale = LayoutOutline(Root()) == LayoutOutline(*reopened.GetPrint());
            return {step, stale ? "layout stale" : "layout differs",
                    std::string(stale ? "the screen's rows are not those of its tree (a full layout gives the file's): "
                                      : "the file read back is laid out otherwise than the screen: ") +
                        rows};
        }
        const std::string second = Bytes(again);
        if (second != saved)
            return {step, "read-back differs", "the read-back saves other bytes: " + FirstDifference(saved, second)};
        lastSaved = saved;
        const std::string misplaced = question_sheets::PlaceProblems(*reopened.GetPrint(), order);
        if (!misplaced.empty())
            return {step, "part misplaced", "in the file read back, " + misplaced};
        return print ? PrintedAsShown(step, readView, *reopened.GetPrint()) : SequenceFailure{};
    }

    // Whether the save after the step is printed too: after the steps that
    // move, remove, put back or show parts (a print takes longer than the
    // rest of a step's checks), after every step with VAKO_EDIT_PRINT=all,
    // never with VAKO_EDIT_PRINT=0.
    static bool PrintsAfter(StepKind kind)
    {
        const std::string print = Environment("VAKO_EDIT_PRINT");
        if (print == "0" || print == "all")
            return print == "all";
        switch (kind) {
        case StepKind::Cut:
        case StepKind::Paste:
        case StepKind::InsertMainQuestion:
        case StepKind::InsertSubQuestion:
        case StepKind::DeleteMainQuestion:
        case StepKind::DeleteSubQuestion:
        case StepKind::MoveQuestionBefore:
        case StepKind::MoveQuestionAfter:
        case StepKind::Undo:
        case StepKind::Redo:
        case StepKind::AnswerSheets:
        case StepKind::AnswerDisplay: return true;
        default: return false;
        }
    }

    // Whether a step played the changes it made outside the history.
    static bool OutsideTheHistory(StepKind kind, bool historyKept, bool arrangementChanged)
    {
        // The display is never a step: the step it may push is the end of
        // a name-box editing it starts with, and an undo of that end leaves
        // the display in place.
        if (kind == StepKind::AnswerDisplay)
            return true;
        // (A pattern chosen again changes nothing; played on the opened
        // worksheet it could.)
        return historyKept && (kind != StepKind::AnswerSheets || arrangementChanged);
    }

    // The file read back printed as the student's copy.
    SequenceFailure PrintedAsShown(int step, CTovikView& view, const CEditPrint& root)
    {
        const fs::path pdf = fs::path(editor.folder) / "read-back" / "student.pdf";
        const int printed = student_copy::PrintToPdf(view, pdf.string());
        const std::string problem = student_copy::PrintProblems(root, printed, student_copy::PrintedPages(pdf.string()));
        if (!problem.empty())
            return {step, "print differs", "the student's copy of the file read back: " + problem};
        return {};
    }

    SequenceFailure Run(const std::vector<EditStep>& steps, bool checkUndoToStart)
    {
        // What an earlier sequence copied would make a paste differ from
        // its replay.
        QGuiApplication::clipboard()->clear();
        order = question_sheets::OrderHeld(Root());
        referenceSteps.clear();
        std::string first;
        SequenceFailure failure = SaveAndReadBack(0, first);
        if (failure.failed())
            return failure;
        CEditUndoHistory& history = editor.document->GetUndoHistory();
        // The steps that ended the history, with those before them, and
        // the changes the history does not hold since.
        size_t historyEnd = 0;
        std::vector<EditStep> outside;
        for (size_t i = 0; i < steps.size(); ++i) {
            const LONG arrangement = Root().m_nArrangementMode;
            const HistoryMark before = Mark(history);
            order = question_sheets::OrderKept(Root(), order);
            const question_sheets::Order orderBefore = order;
            const int number = int(i) + 1;
            if (std::getenv("VAKO_EDIT_TRACE"))
                std::cerr << "step " << number << ": " << StepText(steps[i]) << std::endl;
            try {
                Play(steps[i]);
            } catch (const std::exception& error) {
                return {number, "step threw", error.what()};
            } catch (...) {
                return {number, "step threw", "an exception"};
            }
            if (std::getenv("VAKO_EDIT_TRACE"))
                TraceCaret();
            if (Root().m_nArrangementMode != arrangement)
                FollowArrangement(steps[i].kind, orderBefore);
            if (Info(steps[i].kind).outsideHistory) {
                if (history.GetCount() == 0) {
                    historyEnd = i + 1;
                    outside.clear();
                } else if (OutsideTheHistory(steps[i].kind, Mark(history) == before,
                                             Root().m_nArrangementMode != arrangement)) {
                    outside.push_back(steps[i]);
                }
            }
            std::string saved;
            failure = SaveAndReadBack(number, saved, PrintsAfter(steps[i].kind));
            if (failure.failed())
                return failure;
        }
        if (!checkUndoToStart)
            return {};
        // Undone one step at a time with a save after each, as a teacher
        // pressing Ctrl+Z and Ctrl+S in turn: every save holds what the
        // screen shows, and no save keeps an undo from reaching the start.
        const int number = int(steps.size()) + 1;
        // The worksheet every step undone is printed.
        const auto printsNow = [&] { return !history.CanUndo() && Environment("VAKO_EDIT_PRINT") != "0"; };
        std::string last;
        failure = SaveAndReadBack(number, last, printsNow());
        if (failure.failed())
            return failure;
        const int done = history.GetCount() - std::max(history.GetUndoIndex(), 0);
        for (int undone = 0; history.CanUndo(); ++undone) {
            if (undone == done)
                return {number, "undo never reaches the start",
                        "after " + std::to_string(done) + " undos, each followed by a save, there is still a step to undo"};
            order = question_sheets::OrderKept(Root(), order);
            const LONG arrangement = Root().m_nArrangementMode;
            Command(ID_EDIT_UNDO);
            if (Root().m_nArrangementMode != arrangement)
                FollowArrangement(StepKind::Undo, order);
            failure = SaveAndReadBack(number, last, printsNow());
            if (failure.failed())
                return failure;
        }
        if (historyEnd > 0 || !outside.empty()) {
            referenceSteps.assign(steps.begin(), steps.begin() + long(historyEnd));
            referenceSteps.insert(referenceSteps.end(), outside.begin(), outside.end());
            return {};
        }
        if (WithoutModifiedMarks(last) != WithoutModifiedMarks(first))
            return {number, "undo to start differs",
                    "every step undone, the save differs from the one after opening: " + MarksApart(first, last)};
        return {};
    }
};

SequenceRunner::SequenceRunner(EditorUnderTest editor) : m_impl(new Impl(editor)) {}

const std::vector<EditStep>& SequenceRunner::ReferenceSteps() const { return m_impl->referenceSteps; }

const std::string& SequenceRunner::LastSaved() const { return m_impl->lastSaved; }

SequenceRunner::~SequenceRunner() { delete m_impl; }

SequenceFailure SequenceRunner::Run(const std::vector<EditStep>& steps, bool checkUndoToStart)
{
    return m_impl->Run(steps, checkUndoToStart);
}

SequenceFailure PlayOnFreshEditor(const EditorStarter& start, const EditorStopper& stop,
                                  const std::vector<EditStep>& steps)
{
    SequenceFailure failure;
    std::vector<EditStep> reference;
    std::string undone;
    {
        const EditorUnderTest editor = start();
        if (!editor.frame || !editor.document) {
            failure = {0, "start refused", "the editor did not start on the worksheet"};
        } else {
            SequenceRunner runner(editor);
            failure = runner.Run(steps);
            reference = runner.ReferenceSteps();
            undone = runner.LastSaved();
        }
    }
    stop();
    if (failure.failed() || reference.empty())
        return failure;
    // The worksheet as opened, given only what the history does not hold.
    const int number = int(steps.size()) + 1;
    std::string expected;
    {
        const EditorUnderTest editor = start();
        if (!editor.frame || !editor.document) {
            failure = {number, "start refused", "the editor did not start on the worksheet again"};
        } else {
            SequenceRunner runner(editor);
            const SequenceFailure again = runner.Run(reference, false);
            if (again.failed())
                failure = {number, "reference " + again.check,
                           "the worksheet opened and given the steps the history does not hold (" +
                               std::to_string(reference.size()) + "), after its step " + std::to_string(again.step) +
                               ": " + again.what};
            expected = runner.LastSaved();
        }
    }
    stop();
    if (!failure.failed() && WithoutModifiedMarks(undone) != WithoutModifiedMarks(expected))
        failure = {number, "undo to start differs",
                   "every step undone, the save differs from the worksheet opened and given only the changes the "
                   "history does not hold:\n steps:\n" + StepsText(reference) + " " + MarksApart(expected, undone)};
    return failure;
}

std::vector<EditStep> ShrinkSteps(const EditorStarter& start, const EditorStopper& stop,
                                  std::vector<EditStep> steps, const SequenceFailure& failure, int maxPlays)
{
    // Only the steps up to the failing one matter.
    if (failure.step >= 0 && size_t(failure.step) < steps.size())
        steps.resize(size_t(failure.step));
    int plays = 0;
    const auto stillFails = [&](const std::vector<EditStep>& candidate) {
        ++plays;
        const SequenceFailure again = PlayOnFreshEditor(start, stop, candidate);
        return again.failed() && again.check == failure.check;
    };
    // Runs of steps taken away, the run halved each round down to single
    // steps, which are tried until none can go.
    size_t run = std::max<size_t>(steps.size() / 2, 1);
    while (plays < maxPlays) {
        bool removed = false;
        for (size_t from = 0; from < steps.size() && plays < maxPlays;) {
            std::vector<EditStep> candidate = steps;
            candidate.erase(candidate.begin() + long(from),
                            candidate.begin() + long(std::min(from + run, candidate.size())));
            if (stillFails(candidate)) {
                steps = std::move(candidate);
                removed = true;
            } else {
                from += run;
            }
        }
        if (run > 1)
            run /= 2;
        else if (!removed)
            break;
    }
    return steps;
}

} // namespace edit_sequence
