// Seeded random editing on worksheets opened from files: after every step
// the worksheet saves, the file read back saves the same bytes, holds what
// the editor holds and keeps every part with its question and on its
// sheet, and undoing every step, with a save after each undo, gives the
// bytes saved right after opening (given the display changes the history
// does not hold).
//
// The environment narrows or widens the run (the campaign script uses it):
//   VAKO_EDIT_SEEDS   seeds, "7" or "1-200" (default: a few per worksheet)
//   VAKO_EDIT_STEPS   steps per sequence (default 30)
//   VAKO_EDIT_REPLAY  a list of steps to play instead of seeds, as a
//                     failure prints it (or "@file" holding it)
//   VAKO_EDIT_SHRINK  how many plays a failure may take to be shrunk
//                     (default 0: no shrinking)
//   VAKO_EDIT_LEAVE_OUT  step names never generated, "enter,furigana"
//   VAKO_EDIT_PRINT   "all": the student's copy printed after every step,
//                     "0": never (default: after the steps that move,
//                     remove, put back or show parts, and every step undone)
// and --gtest_filter picks the worksheet: EditSequences/Worksheets.Play/course
#include "EditSequence.h"
#include "EditorShellFixture.h"
#include "OpenedWorksheets.h"
#include "QuestionSheets.h"
#include "StudentCopy.h"

#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "tests/printfile/EditTreeDump.h"
#include "tests/support/PdfWords.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace edit_sequences_tests {

using namespace editor_test;
using namespace edit_sequence;

namespace {

struct Worksheet {
    const char* name;
    const char* file; // from the top of the source tree
    uint64_t firstSeed, seeds; // the short run's seeds
};

const Worksheet kWorksheets[] = {
    {"course", "tests/officeexport/wizard/course-worksheet.qvp", 1, 8},
    {"vertical", "samples/prints/vertical.qvp", 1, 8},
    {"name_box", "tests/officeexport/vertical/vertical-name-box.qvp", 1, 8},
    {"editor", "samples/prints/editor.qvp", 1, 8},
};

// The worksheet's name in gtest's messages.
void PrintTo(const Worksheet& worksheet, std::ostream* out) { *out << worksheet.name; }

std::string Environment(const char* name, const std::string& otherwise = {})
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : otherwise;
}

const CEditSentence* QuestionParagraph(const CEditPrint& root, int index)
{
    const auto* paragraph = dynamic_cast<const CEditSentence*>(root.GetEditChild(index));
    return paragraph && paragraph->m_nKind == kKindEditSentence ? paragraph : nullptr;
}

// The question texts, in order: of the main questions' own (mainNo 0), or
// of one main question's sub-questions.
std::vector<std::u16string> QuestionTexts(const CEditPrint& root, LONG mainNo)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CEditSentence* paragraph = QuestionParagraph(root, i);
        if (!paragraph || paragraph->m_nPartKind != CEditSentence::kPartQuestion ||
            (mainNo == 0) != (paragraph->m_nSubQuestionNo == 0) ||
            (mainNo != 0 && paragraph->m_nMainQuestionNo != mainNo))
            continue;
        texts.emplace_back();
        opened_worksheets::CollectText(*paragraph, texts.back());
    }
    return texts;
}

// Every question, its numbers left out: the text of each of its parts by
// kind. A question lost, or a part of one, changes the set.
std::multiset<std::string> QuestionContents(const CEditPrint& root)
{
    std::map<std::pair<LONG, LONG>, std::u16string> byQuestion;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CEditSentence* paragraph = QuestionParagraph(root, i);
        if (!paragraph)
            continue;
        std::u16string& text = byQuestion[{paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo}];
        text += u"[" + std::u16string(1, char16_t(u'0' + paragraph->m_nPartKind)) + u"]";
        opened_worksheets::CollectText(*paragraph, text);
    }
    std::multiset<std::string> contents;
    for (const auto& [numbers, text] : byQuestion)
        contents.insert(edit_tree_dump::Utf8(CStringW(text)));
    return contents;
}

// The editor started on a copy of a worksheet of the source tree.
class EditorOnFile : public EditorShell {
protected:
    EditorUnderTest StartEditorOn(const char* file)
    {
        const std::string copy = CopyPrint(opened_worksheets::ProjectFile(file));
        if (!Start({copy}) || !Frame() || !Document() || !Document()->GetFirstView())
            return {};
        Frame()->ShowWindow(SW_SHOW);
        vako::ui::ProcessPendingEvents();
        m_boxes.Clear();
        return {Frame(), Document(), m_home.string()};
    }
    void StopEditor()
    {
        TearDownApp();
        SetVerticalWriting(FALSE);
    }
};

class Worksheets : public EditorOnFile, public ::testing::WithParamInterface<Worksheet> {
protected:
    EditorUnderTest StartEditor() { return StartEditorOn(GetParam().file); }

    // Plays the steps; on a failure reports it with the steps and, when
    // asked, a shorter list that fails the same way.
    bool Play(const std::string& label, const std::vector<EditStep>& steps, int& played)
    {
        const SequenceFailure failure = PlayOnFreshEditor([this] { return StartEditor(); }, [this] { StopEditor(); }, steps);
        played = failure.failed() ? std::min<int>(failure.step, int(steps.size())) : int(steps.size());
        std::cout << "EDIT-SEQUENCE " << GetParam().name << " " << label << " steps=" << played << " result="
                  << (failure.failed() ? failure.check : "ok") << " at=" << failure.step << std::endl;
        if (!failure.failed())
            return true;
        std::ostringstream report;
        report << GetParam().file << ", " << label << ": after step " << failure.step << ", " << failure.check << ": "
               << failure.what << "\n steps:\n"
               << StepsText(steps);
        const int shrinkPlays = std::atoi(Environment("VAKO_EDIT_SHRINK", "0").c_str());
        if (shrinkPlays > 0) {
            const std::vector<EditStep> shorter =
                ShrinkSteps([this] { return StartEditor(); }, [this] { StopEditor(); }, steps, failure, shrinkPlays);
            report << " shrunk to " << shorter.size() << " steps:\n" << StepsText(shorter);
            std::cout << "EDIT-SHRUNK " << GetParam().name << " " << label << " " << failure.check << " :";
            for (const EditStep& step : shorter)
                std::cout << " " << StepText(step) << ";";
            std::cout << std::endl;
        }
        ADD_FAILURE() << report.str();
        return false;
    }
};

// The seeds of the run: VAKO_EDIT_SEEDS as "a" or "a-b", else the
// worksheet's own few.
std::pair<uint64_t, uint64_t> SeedRange(const Worksheet& worksheet)
{
    const std::string seeds = Environment("VAKO_EDIT_SEEDS");
    if (seeds.empty())
        return {worksheet.firstSeed, worksheet.firstSeed + worksheet.seeds - 1};
    const size_t dash = seeds.find('-');
    const uint64_t first = std::stoull(seeds.substr(0, dash));
    return {first, dash == std::string::npos ? first : std::stoull(seeds.substr(dash + 1))};
}

TEST_P(Worksheets, Play)
{
    std::string replay = Environment("VAKO_EDIT_REPLAY");
    if (!replay.empty()) {
        if (replay[0] == '@') {
            std::ifstream in(replay.substr(1));
            replay.assign(std::istreambuf_iterator<char>(in), {});
        }
        int played = 0;
        Play("replay", ParseSteps(replay), played);
        return;
    }
    const int count = std::atoi(Environment("VAKO_EDIT_STEPS", "30").c_str());
    std::vector<std::string> leftOut;
    std::istringstream names(Environment("VAKO_EDIT_LEAVE_OUT"));
    for (std::string name; std::getline(names, name, ',');)
        leftOut.push_back(name);
    const auto [first, last] = SeedRange(GetParam());
    int sequences = 0, failures = 0, steps = 0;
    for (uint64_t seed = first; seed <= last; ++seed) {
        int played = 0;
        ++sequences;
        if (!Play("seed " + std::to_string(seed), GenerateSteps(seed, count, leftOut), played))
            ++failures;
        steps += played;
    }
    std::cout << "EDIT-TOTAL " << GetParam().name << " sequences=" << sequences << " steps=" << steps
              << " failures=" << failures << std::endl;
}

// Sequences the random runs found failing, shrunk, played on the worksheet
// they failed on; each must now save and read back after every step.
struct KnownSequence {
    const char* worksheet;
    const char* steps;
};

const KnownSequence kKnownSequences[] = {
    // A selection across questions dropped by Home, then a letter typed.
    {"vertical", "click 3158128607; shift-click 1738453877; home 2018307173; type 143725400"},
    {"editor", "click 3158128607; shift-click 1738453877; home 2018307173; type 143725400"},
    // ... dropped by a name-box edit.
    {"editor", "click 1008211652; shift-click 1354731401; name-box 2707394666; type 14096078"},
    // A question's first line, hidden points label and all, typed over,
    // then broken after the letter typed.
    {"vertical", "shift-end 1186203597; type 1952754465; enter 2372743131"},
    // A selection holding a picture pasted, then undone: the picture's
    // floating block must not stay behind empty.
    {"course", "shift-click 2559932792; shift-click 2212084440; copy 1111926366; paste 1737403413"},
    // A new question text, then a character smaller than its line end typed
    // in it: the row read back is as high as the hidden points label a file
    // read back gives every question text.
    {"editor", "click 1955649937; backspace 1463298211; insert-sub-question 2558292582; click 3975019127; "
               "delete-sub-question 1200140853; insert-main-question 4144583758; click 3441489198; undo 1296185685; "
               "type 3852762111"},
    // A name box edited, then taken off its only page: the file keeps no box.
    {"course", "name-box 3436448950; name-fields 1190511510"},
    // A line's last character and the hidden points label after it
    // selected, then （）変換, or copied and pasted: the label stays out of
    // the answer and out of the paste.
    {"editor", "type 1293209270; click 3699446208; delete 2351711934; shift-right 3776664490; "
               "shift-right 1147648339; wrap-answer 3921976885"},
    {"editor", "type 1293209270; click 3699446208; delete 2351711934; shift-right 3776664490; "
               "shift-right 1147648339; copy 1; click 12345; paste 1"},
    // Paragraphs copied across a page break and pasted into a paragraph:
    // the break's grey labelled line end stays out of the paste.
    {"editor", "shift-click 3996651161; shift-click 3577080672; copy 621684049; paste 2453657072"},
    // The line end before a floating block selected, then typed over or
    // deleted: the block keeps the start of its line, where the file holds it.
    {"editor", "enter 2400087034; insert-main-question 2417897313; click 90275714; delete 2275972230; "
               "shift-right 2198971044; type 1285044814"},
    {"editor", "enter 2400087034; insert-main-question 2417897313; click 90275714; delete 2275972230; "
               "shift-right 2198971044; delete 1"},
    // A floating block copied and pasted into a table cell: the file keeps
    // no block in a cell, so its content goes into the cell.
    {"editor", "delete 2464580154; shift-click 3375634106; shift-click 2212084440; copy 1111926366; "
               "delete-main-question 4007989605; table 707573844; paste 2931664662"},
    // ... and paragraphs holding one pasted into another floating block.
    {"editor", "shift-click 3884217034; shift-click 3679593063; cut 2746764509; undo 620774918; click 2000864625; "
               "paste 7426593; paste 93349881"},
    // A table's cells selected whole (from an answer in one cell to the
    // cell before it), then typed over, deleted or put in （）: the cells
    // stay, the letter goes into a cell and no answer wraps cells.
    {"editor", "click 1095921521; answer 3127650211; shift-click 365392122; type 3831025421"},
    {"editor", "click 1095921521; answer 3127650211; shift-click 365392122; backspace 1"},
    {"editor", "click 1095921521; answer 3127650211; shift-click 365392122; wrap-answer 1"},
    // Lines pasted before a question's hidden points label, twice: the label
    // stays at the end of the question's first line, where a file read back
    // puts it.
    {"course", "click 1412749848; shift-click 2952261893; copy 1224128056; paste 1602068806; paste 340528911"},
    // Selections cut and pasted: a table's cells give their lines (only a
    // table holds cells), a page break's labelled line end gives nothing.
    {"editor", "insert-main-question 3499462629; shift-click 2068363705; shift-click 3383267132; type 1487192603; "
               "shift-end 3334199359; cut 882282121; click 3047739967; paste 3710114668"},
    {"editor", "click 3265854404; enter 2878810473; shift-click 807601706; cut 1059842145; paste 263446045"},
    // A page break's grey labelled line end copied alone and pasted into a
    // paragraph: it comes as a plain line end in the colour of text.
    {"name_box", "move-question-after 680363020; shift-right 1651382878; copy 3088310217; shift-right 2030470699; "
                 "paste 1121041422"},
    {"name_box", "delete-main-question 4028129536; shift-right 240187971; copy 2036936200; click 1208443381; "
                 "paste 176756344"},
    {"editor", "click 2643040491; shift-click 574793032; type 4255356122; shift-right 240187971; copy 761396496; "
               "click 1208443381; paste 176756344"},
    // A selection from a ruby's base to its reading, then typed over
    // (after ふりがな), deleted or put in （）: the ruby keeps its base and
    // its reading. Copied and pasted elsewhere, the base gives its text.
    {"vertical", "click 2515804329; shift-click 1723821846; type 843372404; click 3699930171; shift-click 719389672; "
                 "furigana 179089380"},
    {"vertical", "click 2515804329; shift-click 1723821846; type 843372404; click 3699930171; shift-click 719389672; "
                 "backspace 1"},
    {"vertical", "click 2515804329; shift-click 1723821846; type 843372404; click 3699930171; shift-click 719389672; "
                 "wrap-answer 1"},
    {"vertical", "click 2515804329; shift-click 1723821846; type 843372404; click 3699930171; shift-click 719389672; "
                 "copy 1; click 5; paste 1"},
    // A ruby's reading given a second line by a pasted line end: the file
    // holds one line for each part, so the line end stays out.
    {"course", "click 48036024; shift-right 2397669566; furigana 773110629; shift-right 2699243531; copy 3721012934; "
               "paste 667989488"},
    // A name box put on a second page, then the text shortened to one
    // page: the first page makes room for its box as a file read back does.
    {"course", "name-fields 3175247001; type 542162565; click 2131803020; shift-click 3286540586; type 2629111504"},
    {"course", "delete-main-question 3620947627; click 491991209; answer 3609067046; name-fields 4243332087; "
               "shift-click 577610742; type 2514137689"},
    {"course", "type 382377954; click 2271490408; answer 3262451559; name-fields 1733404017; shift-click 1061895335; "
               "type 3246103489"},
    // The name fields set while a page with a box lies past the worksheet's
    // end, then undone: no page keeps a flag without its box, and undo puts
    // each box back on its own page.
    {"editor", "shift-click 506770846; delete-main-question 615041406; name-fields 2667886527"},
    {"editor", "click 1201333065; shift-click 2368699634; type 794723661; name-fields 2366196723"},
    {"editor", "insert-main-question 441768159; click 1241751090; type 2812630549; shift-click 3851668954; "
               "move-question-after 1659987850; cut 424369311; name-fields 189043276; undo 2535152777; undo 265918931"},
    // A question's first line, hidden points label and all, cut so that a
    // full stop hangs past the edge before the first line end: the label a
    // file read back puts there opens no line of its own.
    {"name_box", "type 3462326809; type 2904686708; insert-sub-question 2106775809; answer 1982150044; "
                 "click 3179993998; type 4215262212; click 443088501; delete 1092242745; type 339360693; "
                 "undo 424647599; delete 1698604623; home 2981321661; shift-right 2814542211; cut 2588553270"},
    // A selection of whole questions, then a click where no text is: the
    // letter typed goes into a question, not between the questions.
    {"editor", "click 3016669712; shift-click 2887529312; click-page 2447924330; type 2346068345"},
    {"editor", "insert-main-question 970446292; click 4008952868; shift-click-page 3158128607; click-page 1738453877; "
               "type 2948572838"},
    // Questions cut from a floating block on, then pasted after the last
    // character of a line: the pasted block starts its own line.
    {"course", "shift-right 934973865; type 3108152944; click 4244018181; shift-click-page 3642520057; copy 4115214847; "
               "type 2605593716; insert-main-question 4049760208; type 284202092; click 341216801; delete 1549666382; "
               "click 1459846095; paste 44663700; click 2397621613; enter 3936409449; type 1142586938; "
               "shift-click 2532429324; cut 1625732385; click-page 1122574966; paste 870793235"},
    // The caret brought onto a floating block that opens a line (by
    // Shift+→ or Shift+click), then an in-sentence answer, a table, a
    // question number or a paste made there: what is made goes after the
    // block, which keeps the start of its line, where the file holds it.
    {"editor", "click 1017887247; shift-right 2541898376; answer 2630974877"},
    {"editor", "delete 2586722690; type 2631762416; type 1242394397; shift-end 1699901770; enter 3225462389; "
               "click 1727333560; sub-number 2571161606; click 4214759825; type 4217338394; "
               "insert-main-question 3015247569; click 2912515701; shift-right 3695960367; shift-right 885722395; "
               "table 2037202311"},
    {"course", "shift-click 74707283; insert-main-question 1635498986; sub-number 1816496010; click 1082869217; "
               "shift-click 39422599; insert-main-question 2438466980; cut 1929027367; shift-right 502095946; "
               "shift-right 697286242; shift-right 3697953753; paste 550334964; shift-click 3608968695; "
               "delete 237378457; undo 3708449503; shift-click 1809955809; table 229845426"},
    {"editor", "click 1017887247; shift-right 2541898376; main-number 1"},
    {"editor", "click 1017887246; shift-right 1; copy 1; click 1017887247; shift-right 2541898376; paste 1"},
    // A selection of a table's cells kept by a command that inserts a
    // question, the insertion undone, then a letter typed: the caret undo
    // leaves before a cell goes into it, so the letter goes into the cell,
    // never between the cells.
    {"name_box", "delete-main-question 1496304012; type 1417135257; type 2317331085; shift-click 3733480338; "
                 "shift-right 1307173130; answer 1219674966; insert-main-question 740250201; shift-click 994585227; "
                 "type 970918085; table 935944260; click 1444793679; main-number 2135940266; enter 963687421; "
                 "shift-click 1774270030; insert-main-question 2693996145; undo 3950284227; type 4044390220"},
    // A line broken ahead of a question's hidden points label, after a
    // small letter that starts the paragraph: the label goes to the second
    // line, a file read back puts it at the end of the first, and the rows
    // are the same, since a hidden label gives its line no height.
    {"vertical", "insert-main-question 3899424650; type 464851635; undo 921541790; click 2378005825; "
                 "shift-right 3079706552; furigana 2156006137; type 1031921776; shift-click 4293050358; "
                 "type 2104782426; enter 2846010941"},
    // A selection of a table's cells dropped by a Shift+click where no
    // text is: the caret it leaves before a cell goes into the cell, so the
    // character typed stands in the cell, never between the cells.
    {"vertical", "delete-main-question 4112888998; insert-main-question 3767173740; delete-main-question 2303852882; "
                 "click-page 254236567; type 2631430986; table 4062270809; shift-click 1104348805; "
                 "shift-click-page 1297750564; type 3742578431"},
    // Questions with a floating block cut, then pasted into a ruby's
    // reading: the block gives its characters to the reading's one line.
    {"editor", "click 1398794941; insert-sub-question 2842117999; shift-right 2124444199; table 684545022; "
               "move-question-after 3067859878; shift-right 3450002759; furigana 473690774; click 1548210857; "
               "name-box 1529196369; type 1855652593; type 705060509; type 1116882177; move-question-after 3509245122; "
               "type 3646919150; name-fields 3264390662; type 1004367715; answer 271285744; shift-click 4124376326; "
               "cut 4046973356; click 784785754; shift-click 472703005; furigana 57822109; paste 2982965511"},
    // A selection from a ruby's reading back to its base dropped by a
    // Shift+click where no text is: the caret it leaves before the base
    // goes into the base, so what is pasted stands in the base, never in
    // the ruby beside its parts.
    {"name_box", "answer 358398387; click 1879702791; insert-main-question 2087896624; shift-click 1039737266; "
                 "type 2875115455; delete-main-question 760328211; click 2989839721; type 556414086; "
                 "enter 355892608; shift-right 3447075732; copy 2741742777; furigana 1687584462; "
                 "shift-click 2117441257; shift-click-page 3094858872; paste 210324150"},
    // Questions from a sub-question of [3] to one of [7] cut by a drag in
    // the margin, then pasted before [1]: no main question stands there to
    // hold the sub-questions the paste opens with, so nothing is pasted, and
    // the worksheet saves as it was.
    {"course", "click 480388561; shift-click-page 1230909690; cut 1307178724; click 829949123; home 885388143; "
               "paste 1743982298"},
    // A change of the separate answer sheet's pattern after a question
    // moved, deleted or given a number, then everything undone: each step
    // is undone in the worksheet it was made in, so each question comes
    // back whole under its own main question, its parts off the question
    // sheet, the page breaks and the identity list as they were, and the
    // file reads back as shown.
    {"course", "move-question-after 4067504945; answer-sheets 3990094577"},
    {"course", "shift-click-page 3360048474; move-question-before 1652189349; answer-sheets 214775071"},
    {"course", "click 4176349964; shift-click-page 503302461; sub-number 1171957428; answer-sheets 1296185869"},
    {"editor", "click 3059577771; delete-main-question 3075687274; answer-sheets 3990094577"},
    {"editor", "type 192140085; answer-sheets 281617639; shift-click 1969578173; delete-main-question 3670437440; "
               "answer-sheets 1512414290"},
    {"vertical", "move-question-after 2532741050; answer-sheets 333169822"},
    {"vertical", "type 3419534819; click 1909776187; move-question-before 3227182677; answer-sheets 2347633537"},
    {"vertical", "click 1488910165; delete 2692298747; insert-main-question 641030982; click 3059577771; "
                 "delete-main-question 3075687274; move-question-after 4067504945; answer-sheets 3990094577"},
    {"name_box", "enter 474319517; type 192140085; shift-click 1969578173; delete-main-question 3670437440; "
                 "answer-sheets 1512414290"},
    // Under a pattern, a main question deleted (the next one takes its
    // number) and the deletion undone: it stands back before the question
    // that took its number while that question's parts stand after both on
    // the answer sheet, and they stay that question's, saved under it.
    {"name_box", "insert-main-question 1377912271; answer-sheets 2516294945; delete-main-question 618045718; "
                 "delete-main-question 2843759471"},
    {"vertical", "type 2731149065; insert-main-question 3380516823; click 1000670628; answer-sheets 2645233902; "
                 "delete-sub-question 1617850692; delete-main-question 3529199276"},
    // A main question's last sub-question deleted (or cut), or a first one
    // given, then a display preset, which shows a main question's own
    // answer or explanation only where no sub-question stands under it:
    // the undo that puts the sub-question back, or takes it out, gives the
    // main question's own parts what the preset gives them there, so that
    // every step undone is the worksheet as opened given the preset.
    {"editor", "shift-click 1795133137; cut 3888977411; type 1558926136; undo 717387499; shift-click 2466076376; "
               "delete-sub-question 1422579786; display 990080588"},
    {"editor", "click 240; delete-sub-question 1; display 0"},
    {"editor", "click 240; delete-sub-question 1; display 2; undo 1; redo 1"},
    {"editor", "click 390; insert-sub-question 1; display 1"},
    // A page given a name box, the boxes edited (each copy replaced on its
    // page), then a display preset that makes the worksheet shorter and
    // hides that page's box: undoing the edit puts the old boxes back, each
    // with its page's flag, so the screen and the file hold the same boxes.
    {"course", "answer-sheets 3997893351; name-fields 1924892639; name-box 2309609088; display 4150000417"},
    {"course", "answer-sheets 3638689669; name-fields 4029522658; name-box 2254612245; answer-sheets 3512819351; "
               "display 806680070"},
    {"editor", "name-box 483535481; click 3668152923; delete-main-question 3063819959; answer-sheets 3600782037; "
               "answer-sheets 1069913338; display 1100025018"},
    // A display preset on a worksheet a deleted main question has made
    // shorter: the last page's name box waits, hidden, and the undo that
    // brings the page back shows it, as on the worksheet given the preset
    // alone.
    {"editor", "answer-sheets 1744968304; click 1210394228; answer-sheets 3327739522; "
               "delete-main-question 2977765049; display 1992356622"},
    // A name-box edit undone, the editing open again, then a display
    // preset: the display ends the editing as a step of its own, and
    // itself stays outside the history, so every step undone leaves the
    // preset, as on the worksheet given the preset alone.
    {"editor", "name-box 3718936819; undo 129478318; display 967889951"},
    {"course", "name-box 3718936819; undo 129478318; display 967889951"},
    {"editor", "name-box 89945019; undo 280597458; display 557605724"},
    // A worksheet of question texts alone under パターン1: a main question
    // inserted, then a sub-question of a main question that is only its
    // text: their answer rows go after the question texts, in the
    // questions' order, which パターン3 then keeps.
    {"name_box", "answer-sheets 3201035865; move-question-after 2724792226; insert-main-question 585552305; "
                 "insert-sub-question 2262459079; answer-sheets 2578294239"},
    // Rows of questions pasted into a name box edited again by an undo;
    // every step undone, the first undo edits the box again with a redo
    // waiting: the save writes the box as edited, and every page's copy
    // shows it, not only the edited page's.
    {"course", "name-fields 176354017; click 1220580623; shift-click 4069232838; copy 1253385391; "
               "name-box 1949033189; undo 568321985; paste 4283342004"},
    {"course", "name-fields 2745523841; name-box 305710865; undo 3724127673; table 199878679"},
    // A kanbun block pasted (or moved) down past the pages the window lays
    // out at once: read back, its return marks keep the spacing their
    // part's width gives them.
    {"vertical", "answer-sheets 3721945731; click 2929808167; shift-click-page 2095123826; copy 2904945351; "
                 "paste 175064460; paste 2594928040"},
    {"vertical", "click 3901800061; type 2702213953; type 3809481367; shift-click 2390176222; type 4177989901; "
                 "answer-sheets 3050616405; type 3203959838; click 856862493; delete-sub-question 3728211117; "
                 "insert-main-question 3646897248; move-question-after 3710218555"},
    // The kanbun question text cut and pasted into an explanation, which
    // a display preset then hides: read back, the hidden paragraph is not
    // laid out, and its return marks keep the spacing the file gives them.
    {"vertical", "insert-main-question 4230155857; click-page 2733103947; answer 2597069565; undo 611628065; "
                 "shift-right 2395599916; cut 4242914802; click 1181083854; paste 2060934196; display 2675950459"},
    // A floating block's picture cut (Shift+End from a click on the page
    // before it): the emptied block goes with it, as a file keeps none.
    {"editor", "click-page 2299745207; shift-end 1731630436; cut 500679601"},
    // Questions cut under one arrangement of the separate answer sheet and
    // pasted under another: the blocks come in the order of the sheets they
    // were cut from, and go in as the arrangement now in force places each
    // part (in the plain order after its own question text; where a pattern
    // alternates kinds of part, one of each in turn).
    {"course", "answer-sheets 2190571282; type 1849900258; type 4231842923; click 2403924672; "
               "shift-click 2240272815; cut 3953375630; answer-sheets 2510989980; paste 3089604525"},
    {"course", "insert-main-question 1690540524; answer-sheets 3987506653; insert-sub-question 3713862220; "
               "click 443927378; shift-click-page 3272185939; cut 1557413434; answer-sheets 3136934870; "
               "paste 1314711946"},
    // [1] moved after [2], then [2]'s own rows (now second) typed over: its
    // sub-question, left after them, joins [1]; a display preset; every
    // step undone: the undo that puts [2]'s own rows back takes the
    // sub-question from [1], whose own parts show as the preset gives a
    // main question without sub-questions.
    {"editor", "click 2324146443; move-question-after 1238560957; click 143762137; shift-click-page 1395589527; "
               "type 4060521392; display 2211084652"},
    // パターン1, then a display preset that hides the whole answer-field
    // sheet: its page break stays before the next one, and no page of the
    // student's copy holds only page breaks.
    {"course", "answer-sheets 1; display 1"},
    {"course", "answer-sheets 1; display 2"},
    // ... or the answer and explanation sheets, whose breaks then stand
    // last: they close no page.
    {"course", "answer-sheets 1; display 0"},
    {"editor", "answer-sheets 999212533; display 8811504"},
    {"vertical", "type 2432430928; answer 3751145827; answer-sheets 4024603086; click 2899194416; "
                 "shift-click 1677169515; backspace 1674251504; redo 3277980632"},
    // A word of a shown answer or explanation printed with something
    // between its letters: a table typed into inside an answer's numbered
    // underline; a sub-question number, hidden outside the question text,
    // put inside an explanation's word.
    {"editor", "shift-click 928009581; table 4140088755; answer 392086083; answer 868461179; answer 1095011721; "
               "answer 1167975287; type 2966200442; paste 3248314064"},
    {"vertical", "click 2198512831; sub-number 920552055; type 3858772992; redo 1767392996"},
    // パターン1, main question 2's only sub-question deleted (its text is
    // all it keeps), a sub-question added to it: the new parts go onto the
    // answer sheets among the other questions' parts, so that a sub-question
    // of main question 1 then moved before the other takes only its own.
    {"vertical", "type 1839663093; answer-sheets 4036208121; click 1725830484; delete-sub-question 2229105412; "
                 "insert-sub-question 1715986741; enter 3052776210; click 1442942189; move-question-before 1001593397"},
    {"vertical", "type 1839663093; answer-sheets 4036208121; type 2826155337; undo 4235297644; click 1725830484; "
                 "delete-sub-question 2229105412; insert-sub-question 1715986741; enter 3052776210; "
                 "click 1442942189; move-question-before 1001593397"},
};

// Questions cut and pasted back elsewhere, in both directions and both
// writing directions: a click in a question's text, a Shift+click in the
// next question's (the paragraphs between selected whole), cut, a click in
// another question (Home: at the very start of its text), paste.
struct MovedQuestions {
    const char* worksheet;
    const char* steps;
    LONG mainNo; // whose sub-questions are read (0: the main questions)
    std::vector<std::u16string> order; // the start of each question text
};

const MovedQuestions kMovedQuestions[] = {
    // (1) practice, down before (4) hobby; undone and redone.
    {"course", "click 38; shift-click 84; cut 1; click 122; home 1; paste 1; undo 1; undo 1; redo 1; redo 1", 1,
     {u"lunch", u"library", u"practice", u"hobby"}},
    // (4) hobby, up after (1) practice.
    {"course", "click 168; shift-click 206; cut 1; click 46; paste 1", 1, {u"practice", u"hobby", u"lunch", u"library"}},
    // [2] with its sub-questions, before [1].
    {"course", "click 208; shift-click 538; cut 1; click 0; home 1; paste 1", 0,
     {u"下線部の", u"次の英語の", u"日本語に合う"}},
    // (2) of [1] into [2], after its (1) (undone and redone); (1) of [1]
    // into [2], before its (1).
    {"vertical", "click 366; shift-click 564; cut 1; click 490; paste 1; undo 1; undo 1; redo 1; redo 1", 2, {u"この文を", u"次の英文を"}},
    {"vertical", "click 234; shift-click 366; cut 1; click 556; home 1; paste 1", 2, {u"「毎朝」の", u"この文を"}},
};

TEST_P(Worksheets, KnownSequencesSave)
{
    for (const KnownSequence& known : kKnownSequences) {
        if (std::string(known.worksheet) != GetParam().name)
            continue;
        int played = 0;
        Play(known.steps, ParseSteps(known.steps), played);
    }
}

// The moved questions' sequences save and read back as shown after every
// step and undo to the start; played again, the question stands where the
// paste put it, and the worksheet holds every question it held, each with
// all its parts.
TEST_P(Worksheets, QuestionsMovedByCutAndPaste)
{
    for (const MovedQuestions& moved : kMovedQuestions) {
        if (std::string(moved.worksheet) != GetParam().name)
            continue;
        SCOPED_TRACE(moved.steps);
        int played = 0;
        Play(moved.steps, ParseSteps(moved.steps), played);
        const EditorUnderTest editor = StartEditor();
        ASSERT_NE(editor.document, nullptr);
        const CEditPrint& root = *editor.document->GetPrint();
        const std::multiset<std::string> questions = QuestionContents(root);
        EXPECT_FALSE(SequenceRunner(editor).Run(ParseSteps(moved.steps), false).failed());
        const std::vector<std::u16string> texts = QuestionTexts(root, moved.mainNo);
        ASSERT_GE(texts.size(), moved.order.size());
        for (size_t i = 0; i < moved.order.size(); ++i)
            EXPECT_EQ(texts[i].substr(0, moved.order[i].size()), moved.order[i]) << i;
        EXPECT_EQ(QuestionContents(root), questions);
        StopEditor();
    }
}

// The checks the sequences run are no checks on nothing: the main job's
// worksheet prints as it shows, and a print that holds a part the tree
// hides, a part off its sheet or a sub-question under another main
// question is told apart.
class StudentCopyChecks : public EditorOnFile {};

TEST_F(StudentCopyChecks, TellAPrintOrAnOrderThatIsNotTheWorksheetsApart)
{
    using question_sheets::Order;
    const EditorUnderTest editor = StartEditorOn("tests/officeexport/wizard/course-worksheet.qvp");
    ASSERT_NE(editor.document, nullptr);
    CEditPrint& root = *editor.document->GetPrint();
    CTovikView& view = *editor.document->GetFirstView();
    const std::string pdf = editor.folder + "/student.pdf";
    EXPECT_EQ(question_sheets::OrderHeld(root), Order::Plain);
    EXPECT_EQ(question_sheets::PlaceProblems(root, Order::Plain), "");
    int printed = student_copy::PrintToPdf(view, pdf);
    EXPECT_EQ(student_copy::PrintProblems(root, printed, student_copy::PrintedPages(pdf)), "");

    // Answers and explanations shown and printed, then hidden in the tree
    // alone: the print holds what the tree hides.
    ASSERT_FALSE(SequenceRunner(editor).Run(ParseSteps("display 2"), false).failed());
    printed = student_copy::PrintToPdf(view, pdf);
    const std::vector<std::string> pages = student_copy::PrintedPages(pdf);
    EXPECT_EQ(student_copy::PrintProblems(root, printed, pages), "");
    std::vector<CEditSentence*> answers;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(root.GetEditChild(i));
        if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartAnswer && !paragraph->m_bHidden)
            answers.push_back(paragraph);
    }
    ASSERT_FALSE(answers.empty());
    for (CEditSentence* answer : answers)
        answer->m_bHidden = 1;
    EXPECT_NE(student_copy::PrintProblems(root, printed, pages).find("hidden, holds"), std::string::npos);
    EXPECT_NE(student_copy::PrintProblems(root, printed + 1, pages), "");
    for (CEditSentence* answer : answers)
        answer->m_bHidden = 0;

    // パターン1: the question sheet, then fields, answers and explanations.
    ASSERT_FALSE(SequenceRunner(editor).Run(ParseSteps("answer-sheets 1"), false).failed());
    ASSERT_EQ(root.m_nArrangementMode, CEditPrint::kArrangePattern1);
    EXPECT_EQ(question_sheets::OrderHeld(root), Order::Sheets);
    EXPECT_EQ(question_sheets::PlaceProblems(root, Order::Sheets), "");
    // An answer put among the question texts is off its sheet.
    CEditSentence* answer = root.FindSubPart(1, 1, CEditSentence::kPartAnswer);
    ASSERT_NE(answer, nullptr);
    const int was = root.IndexOfChild(answer);
    root.RemoveChild(answer);
    root.InsertChildAt(1, answer);
    EXPECT_NE(question_sheets::PlaceProblems(root, Order::Sheets).find("not on its own"), std::string::npos);
    EXPECT_EQ(question_sheets::OrderHeld(root), Order::Unknown);
    root.RemoveChild(answer);
    root.InsertChildAt(was, answer);
    EXPECT_EQ(question_sheets::PlaceProblems(root, Order::Sheets), "");
    // A sub-question numbered as another main question's stands under the
    // wrong one.
    CEditSentence* text = root.FindSubPart(1, 2, CEditSentence::kPartQuestion);
    ASSERT_NE(text, nullptr);
    text->m_nMainQuestionNo = 2;
    EXPECT_NE(question_sheets::PlaceProblems(root, Order::Unknown).find("under main question 1"), std::string::npos);
    text->m_nMainQuestionNo = 1;
    StopEditor();
}

// The Latin letters of node's shown characters, nothing between them.
std::string ShownLetters(const CEditNode& node)
{
    if (node.m_bHidden)
        return {};
    std::string letters;
    if (node.m_nKind == kKindEditChar) {
        for (char16_t unit : node.TextView()) {
            if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'))
                letters += char(unit);
        }
        return letters;
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            letters += ShownLetters(*child);
    }
    return letters;
}

// Whether some page of the PDF file, read in the order given, holds the
// letters of word one after the other.
bool SomePagePrints(const std::string& pdf, PdfWordOrder order, const std::string& word)
{
    std::map<int, std::string> letters;
    for (const PdfWord& printed : PdfWords(pdf, order)) {
        for (char c : printed.text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                letters[printed.page] += c;
        }
    }
    for (const auto& [page, text] : letters) {
        if (text.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// A word of a shown part printed whole is found whole, whatever the print
// puts beside or under its letters: a table inside an answer's numbered
// underline (whose label under the word's next letter stands apart in
// poppler's reading order), a number hidden in an explanation's line
// (which keeps its place there).
TEST_F(StudentCopyChecks, FindAWordPrintedWithSomethingBetweenItsLetters)
{
    struct Case {
        const char* file;
        const char* steps;
        LONG part;
        const char* word; // the part's word with something amid its letters after the steps
    };
    const Case cases[] = {
        {"samples/prints/editor.qvp",
         "shift-click 928009581; table 4140088755; answer 392086083; answer 868461179; answer 1095011721; "
         "answer 1167975287; type 2966200442; paste 3248314064",
         CEditSentence::kPartAnswer, "lined"},
        {"samples/prints/vertical.qvp", "click 2198512831; sub-number 920552055; type 3858772992",
         CEditSentence::kPartExplanation, "morninag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const EditorUnderTest editor = StartEditorOn(c.file);
        ASSERT_NE(editor.document, nullptr);
        CEditPrint& root = *editor.document->GetPrint();
        ASSERT_FALSE(SequenceRunner(editor).Run(ParseSteps(c.steps), false).failed());
        bool held = false;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            const auto* paragraph = dynamic_cast<const CEditSentence*>(root.GetEditChild(i));
            held = held || (paragraph && paragraph->m_nPartKind == c.part &&
                            ShownLetters(*paragraph).find(c.word) != std::string::npos);
        }
        ASSERT_TRUE(held);
        const std::string pdf = editor.folder + "/student.pdf";
        const int printed = student_copy::PrintToPdf(*editor.document->GetFirstView(), pdf);
        // The case is one where the reading order parts the word.
        ASSERT_FALSE(SomePagePrints(pdf, PdfWordOrder::Reading, c.word));
        EXPECT_TRUE(SomePagePrints(pdf, PdfWordOrder::Drawn, c.word));
        EXPECT_EQ(student_copy::PrintProblems(root, printed, student_copy::PrintedPages(pdf)), "");
        StopEditor();
    }
}

INSTANTIATE_TEST_SUITE_P(EditSequences, Worksheets, ::testing::ValuesIn(kWorksheets),
                         [](const ::testing::TestParamInfo<Worksheet>& info) { return std::string(info.param.name); });

} // namespace

// The generator gives every machine the same steps for a seed, and the
// text form a failure prints reads back to the same steps.
TEST(EditSequenceSteps, SeedsAreStableAndTheirTextReadsBack)
{
    const std::vector<EditStep> steps = GenerateSteps(7, 200);
    EXPECT_EQ(StepsText(GenerateSteps(7, 200)), StepsText(steps));
    EXPECT_NE(StepsText(GenerateSteps(8, 200)), StepsText(steps));
    const std::vector<EditStep> read = ParseSteps(StepsText(steps));
    ASSERT_EQ(read.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(read[i].kind, steps[i].kind) << i;
        EXPECT_EQ(read[i].value, steps[i].value) << i;
    }
    EXPECT_EQ(ParseSteps("click 3; undo 0").size(), 2u);
    EXPECT_THROW(ParseSteps("press 3"), std::invalid_argument);
}

// Some clicks of a seed go to any point of a page; leaving those out gives
// back the seed's clicks on text, every other step as it was.
TEST(EditSequenceSteps, PageClicksLeaveTheSeedsOtherSteps)
{
    for (const uint64_t seed : {1u, 7u, 4001u}) {
        SCOPED_TRACE(seed);
        const std::vector<EditStep> steps = GenerateSteps(seed, 200);
        const std::vector<EditStep> onText = GenerateSteps(seed, 200, {"click-page", "shift-click-page"});
        ASSERT_EQ(steps.size(), onText.size());
        int onPage = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            StepKind kind = steps[i].kind;
            if (kind == StepKind::ClickPage || kind == StepKind::ShiftClickPage) {
                ++onPage;
                kind = kind == StepKind::ClickPage ? StepKind::Click : StepKind::ShiftClick;
            }
            EXPECT_EQ(kind, onText[i].kind) << i;
            EXPECT_EQ(steps[i].value, onText[i].value) << i;
        }
        EXPECT_GT(onPage, 0);
    }
}

} // namespace edit_sequences_tests
