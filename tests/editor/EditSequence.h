// Seeded random sequences of a teacher's editing steps on the editor's real
// view, and the runner that plays them and checks, after every step, that
// the worksheet saves and that what is read back is what was saved.
//
// A step holds its kind and one number; the number picks its target in the
// worksheet as it stands when the step is played (the n-th leaf modulo the
// leaves there are), so any sub-list of a sequence is still a sequence: a
// failing one can be shrunk and replayed from its text form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CTovikDoc;
class CTovikView;
class CEditNode;
class CEditPrint;

namespace edit_sequence {

enum class StepKind {
    Click,        // a click on a leaf of the worksheet's text
    ShiftClick,   // the same with Shift held
    Type,         // a character typed (ASCII by key, Japanese by the input method)
    Delete,
    BackSpace,
    Enter,
    ShiftRight,   // Shift+→
    Home,
    ShiftEnd,     // Shift+End
    Cut,
    Copy,
    Paste,
    InsertMainQuestion,
    InsertSubQuestion,
    DeleteMainQuestion,  // answered はい
    DeleteSubQuestion,   // answered はい
    MoveQuestionBefore,
    MoveQuestionAfter,
    Furigana,     // ふりがな, then a two-character reading
    ToggleAnswer, // 答
    WrapAnswer,   // （）
    MainNumber,   // 1
    SubNumber,    // (1)
    InsertTable,  // 表 and Return
    NameFields,   // 記名欄...: one page's box ticked or cleared, OK
    NameBoxEdit,  // a page's name box edited: double click, click, two characters, a click outside
    Undo,
    Redo,
    ClickPage,      // a click at any point of a page or the grey around it: margins, frames, gaps
    ShiftClickPage, // the same with Shift held
    AnswerSheets,   // 別紙解答...: しない or パターン1 to 3, OK
    AnswerDisplay,  // 解答・解説　表示・非表示...: one of the presets, OK
};

struct EditStep {
    StepKind kind;
    uint32_t value = 0;
};

// The worksheet as the screen shows it, one node a line: kinds,
// characters with their faces and sizes, line ends' alignment, colours,
// frames, underlines, numbering, question numbers and the page name boxes'
// text. A file read back must give the same. While a page's box is
// edited (editedNameBox), the worksheet's box is taken as holding what it
// holds, as the end of the editing, or a save, gives it; the pages' copies
// are read as they stand.
std::string ShownOutline(const CEditPrint& root, const CEditNode* editedNameBox = nullptr);
// The first line where two outlines differ, with the two lines before it;
// empty when they are the same.
std::string OutlineDifference(const std::string& shown, const std::string& read);

// The step's text form, "click 1234", read back by ParseSteps.
std::string StepText(const EditStep& step);
// Steps from their text forms, separated by new lines or ';'. Throws
// std::invalid_argument on a name it does not know.
std::vector<EditStep> ParseSteps(const std::string& text);
std::string StepsText(const std::vector<EditStep>& steps);

// The value of a click step that lands on the earlier half of leaf (a
// character or line end of root's text), or its later half: for writing a
// sequence aimed at chosen text. 0 when leaf is no place a click lands on.
uint32_t ClickValueOn(CEditPrint& root, const CEditNode* leaf, bool laterHalf = false);

// The steps of a seed: the same list for the same seed and count on every
// machine (its own generator, no library distribution). Kinds named in
// leftOut (by their text names) are never picked, to look past a known
// fault; the other steps of a seed then change too. Some clicks are aimed
// at any point of a page instead of at text, drawn apart from the rest: a
// seed's other steps are those it gave before such clicks were made.
std::vector<EditStep> GenerateSteps(uint64_t seed, int count, const std::vector<std::string>& leftOut = {});

// Where a played sequence went wrong: the 1-based number of the step after
// which a check failed (0: right after opening; count + 1: the undo to the
// start), and what failed.
struct SequenceFailure {
    int step = -1;
    std::string check; // which check failed, e.g. "save refused"
    std::string what;
    bool failed() const { return step >= 0; }
};

// What the runner is given: the started editor, its document and view, and
// a folder it may write into.
struct EditorUnderTest {
    CMainFrame* frame = nullptr;
    CTovikDoc* document = nullptr;
    std::string folder;
};

// Plays the steps one by one on the editor, saving with the frame's Save
// command after each and reading the file back, which must hold every part
// on its sheet and under its own main question, and print, as the
// student's copy, nothing the worksheet hides. Dialogs the steps open are
// answered (unexpected ones cancelled), message boxes answered as planned.
class SequenceRunner {
public:
    explicit SequenceRunner(EditorUnderTest editor);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // The first failure; with checkUndoToStart, after the last step every
    // step is undone, each undo saved and read back as a step is, within
    // as many undos as there are steps, and the last save must give the
    // bytes saved right after opening. Where a step changed the worksheet
    // outside its history (the display or the arrangement, which no undo
    // takes back) the last save is left to be compared with the worksheet
    // opened and given only those steps: ReferenceSteps.
    SequenceFailure Run(const std::vector<EditStep>& steps, bool checkUndoToStart = true);
    // After a Run: the steps that give the worksheet every step undone
    // must equal, played on the worksheet as opened (those of a step that
    // ended the history and the steps before it, then the display and
    // arrangement changes the history does not hold); empty when the Run
    // compared with the opened worksheet itself.
    const std::vector<EditStep>& ReferenceSteps() const;
    // The bytes of the last save of the Run.
    const std::string& LastSaved() const;

private:
    struct Impl;
    Impl* m_impl;
};

// Starts a fresh editor on the worksheet (the callback's job), plays the
// steps and tears the editor down again; then, when the steps changed the
// worksheet outside its history, plays the reference steps on another
// fresh editor, whose save must equal the one with every step undone.
// The first failure.
using EditorStarter = std::function<EditorUnderTest()>;
using EditorStopper = std::function<void()>;
SequenceFailure PlayOnFreshEditor(const EditorStarter& start, const EditorStopper& stop,
                                  const std::vector<EditStep>& steps);

// A shorter list of steps that still fails (removing runs of steps while
// the failure's check stays the same), within the given number of plays.
std::vector<EditStep> ShrinkSteps(const EditorStarter& start, const EditorStopper& stop,
                                  std::vector<EditStep> steps, const SequenceFailure& failure, int maxPlays);

} // namespace edit_sequence
