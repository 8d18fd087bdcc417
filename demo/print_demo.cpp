// Builds a sample English worksheet in memory and prints it: every page as
// the editor shows it on screen (PNG) and the whole worksheet as it comes
// out on paper (PDF).
//
//   vako-print-demo OUTPUT-FOLDER
//
// The worksheet: B4 landscape in two columns with a name box at the head
// of page 1; main question 1 with a points label and five sub-questions;
// main question 2 with a table; a text box; main question 3 with a reading
// passage; main question 4 with formulas (a fraction, a square root, a
// long division, a matrix in parentheses) and a note holding the answer;
// main question 5 with scripts, a sum, an integral, a reaction arrow with
// its conditions and an accent; a manual page break and a memo box. Each question text
// is followed by its answer field, answer and explanation. Writes
// page-1.png, page-2.png, ... and worksheet.pdf.
#include "demo/WorksheetParts.h"
#include "formula/BigOperators.h"
#include "formula/CEditAccents.h"
#include "formula/CEditFenced.h"
#include "formula/CEditFrac.h"
#include "formula/CEditLongdiv.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditMatrix.h"
#include "formula/CEditPrescripts.h"
#include "formula/CEditRoots.h"
#include "formula/CEditScripts.h"
#include "formula/CEditSigmaLimits.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditGai.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/qt/QtDevices.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kPngDpi = 120;
constexpr LONG kTextHeight = -371; // 10.5 pt

// ---------------------------------------------------------------- content

class SheetBuilder : public WorksheetParts {
public:
    explicit SheetBuilder(CEditPrint& root) : WorksheetParts(root, false, CEditQuestionNumber::kStyleParen) {}

    void AddPoints(CEditSentence& paragraph, LONG type, LONG each, LONG count, LONG total) const
    {
        auto* label = new CEditHaiten;
        label->m_nHaiType = type;
        label->m_nHaiP1 = each;
        label->m_nHaiP2 = count;
        label->m_nHaiP3 = total;
        label->m_nHaiVisibility = 1;
        paragraph.InsertChildAt(paragraph.GetChildCount() - 1, label);
    }

    void AddTable(CEditSentence& paragraph, LONG rows, LONG columns, const std::u16string_view* cells) const
    {
        auto* table = new CEditTable;
        table->CreateCells(rows, columns);
        for (LONG r = 0; r < rows; ++r) {
            for (LONG c = 0; c < columns; ++c) {
                if (CEditCell* cell = table->GetCell(r, c))
                    AddText(*cell, cells[r * columns + c], true);
            }
        }
        paragraph.InsertChildAt(paragraph.GetChildCount() - 1, table);
        AddText(paragraph, u"\n", true); // the table stands on a line of its own
    }

    void AddTextBox(std::u16string_view text)
    {
        auto* gai = new CEditGai;
        gai->InitContent();
        AddText(*gai, text, true);
        m_root.AppendChild(gai);
    }

    void AddPageBreak()
    {
        auto* pageBreak = new CEditKaiPage;
        pageBreak->InitContent();
        m_root.AppendChild(pageBreak);
    }

    // Formula characters appended to the argument of a construct: letters
    // in the formula letter font, digits and signs upright.
    static void AddMath(CEditMathContainer& construct, int argument, std::u16string_view text)
    {
        const CEditNode* lineEnd = construct.GetArgumentEnd(argument);
        for (char16_t c : text) {
            auto* ch = new CEditMathChar(static_cast<WCHAR>(c));
            ch->ChangeFormat()->m_logFont.lfHeight = lineEnd ? lineEnd->Format().m_logFont.lfHeight : kTextHeight;
            if (!(c >= u'a' && c <= u'z'))
                ch->ChangeFormat()->m_logFont.lfItalic = 0;
            construct.AppendToArgument(argument, ch);
        }
    }

    template <typename Construct>
    static Construct* MakeConstruct()
    {
        auto* construct = new Construct;
        construct->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
        construct->CreateDefaultLines();
        return construct;
    }

    // A formula inline in the paragraph before its last line end; the
    // constructs stand in order, the text after each of them.
    void AddFormula(CEditSentence& paragraph, std::initializer_list<std::pair<CEditNode*, std::u16string_view>> parts) const
    {
        auto* math = new CEditMath;
        math->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
        math->CreateDefaultLine(FALSE);
        for (const auto& [construct, after] : parts) {
            if (construct)
                math->AppendToArgument(0, construct);
            AddMath(*math, 0, after);
        }
        paragraph.InsertChildAt(paragraph.GetChildCount() - 1, math);
    }

    // A note holding the answer, before the paragraph's last line end.
    void AddNote(CEditSentence& paragraph, std::u16string_view answer) const
    {
        auto* note = new CEditCyukai;
        note->InitContent();
        AddText(*note, answer, true);
        paragraph.InsertChildAt(paragraph.GetChildCount() - 1, note);
    }

    // The master name box and its copy on page 1.
    void AddNameBox()
    {
        m_root.GetNameBox().BuildDefault();
        auto* copy = new CEditKimeiran;
        copy->BuildDefault();
        m_root.GetNameBoxLayer().AppendChild(copy);
        m_root.SetPageNameBoxFlag(1, TRUE);
    }

};

// B4 landscape in two columns, as Japanese schools print their tests.
void BuildWorksheet(CEditPrint& root)
{
    root.SetPageSize(36400, 25700);
    root.SetMargins(2000, 1500, 1500, 1500);
    root.SetColumns(2, 1500);
    SheetBuilder sheet(root);
    sheet.AddNameBox();

    CEditSentence* q1 = sheet.AddQuestion(1, 0, u"次の英文の（　）に入る最も適切な語を選び、記号で答えなさい。",
                                          u"（1）　　　（2）　　　（3）　　　（4）　　　（5）",
                                          u"（1）イ　（2）ア　（3）ウ　（4）ア　（5）イ",
                                          u"主語と時を表す語に注目して、動詞の形を決める。");
    sheet.AddPoints(*q1, 3, 2, 5, 10);
    struct Sub {
        std::u16string_view question, answer, explanation;
    };
    const Sub subs[] = {
        {u"Ken (   ) tennis every Sunday.\nア play　イ plays　ウ playing", u"イ", u"主語 Ken は三人称単数。"},
        {u"My sister and I (   ) good friends.\nア are　イ is　ウ am", u"ア", u"主語が複数なので are。"},
        {u"Look! The children (   ) in the park now.\nア run　イ runs　ウ are running", u"ウ",
         u"now があるので現在進行形。"},
        {u"We (   ) to Kyoto last summer.\nア went　イ go　ウ goes", u"ア", u"last summer は過去の時。"},
        {u"(   ) you like English?\nア Are　イ Do　ウ Is", u"イ", u"一般動詞の疑問文は Do で始める。"},
    };
    LONG subNo = 1;
    for (const Sub& sub : subs)
        sheet.AddQuestion(1, subNo++, sub.question, u"（　　　）", sub.answer, sub.explanation);

    CEditSentence* q2 = sheet.AddQuestion(
        2, 0, u"次の表は三人の生徒についてまとめたものです。表を見て、下の質問に英語で答えなさい。",
        u"(a)\n(b)\n(c)", u"(a) He is fourteen years old.\n(b) She lives in Kobe.\n(c) Ken does.",
        u"表の Age と City の列を読み取る。");
    sheet.AddPoints(*q2, 2, 3, 3, 9);
    sheet.AddText(*q2, u"\n", true);
    const std::u16string_view cells[] = {u"Name", u"Age", u"City", u"Club", u"Ken", u"14", u"Osaka", u"tennis",
                                         u"Yumi", u"13", u"Kobe", u"music", u"Tom", u"13", u"Sydney", u"soccer"};
    sheet.AddTable(*q2, 4, 4, cells);
    sheet.AddText(*q2, u"(a) How old is Ken?\n(b) Where does Yumi live?\n(c) Who plays tennis?", true);

    sheet.AddTextBox(u"【ヒント】 Use the words in the table. Write a whole sentence that begins with a capital "
                     u"letter and ends with a period.");

    CEditSentence* q3 = sheet.AddQuestion(
        3, 0,
        u"次の英文を読んで、あとの問いに答えなさい。\n"
        u"Last Sunday, Yumi went to the city library with her friend Tom. Tom came to Japan from Australia "
        u"two months ago. He likes Japanese books with many pictures. Yumi showed him a book about old "
        u"temples in Kyoto. \"I want to visit Kyoto some day,\" Tom said. Yumi smiled and said, \"Let's go "
        u"there together in spring.\"\n問　Tom はどこの国から来ましたか。日本語で答えなさい。",
        u"（　　　　　　　　　　）", u"オーストラリア", u"本文二文目 from Australia に注目する。");
    sheet.AddPoints(*q3, 1, 0, 0, 5);

    CEditSentence* q4 = sheet.AddQuestion(4, 0, u"次の計算をしなさい。答えは（　）の中に書きなさい。\n(1) ",
                                          u"(1)\n(2)\n(3)", u"(1) 3.5　(2) 12　(3) 省略", u"(3) は行列の積の定義に従う。");
    auto* half = SheetBuilder::MakeConstruct<CEditFrac>();
    SheetBuilder::AddMath(*half, 0, u"1");
    SheetBuilder::AddMath(*half, 1, u"2");
    auto* nine = SheetBuilder::MakeConstruct<CEditSqrt>();
    SheetBuilder::AddMath(*nine, 0, u"9");
    sheet.AddFormula(*q4, {{half, u"+"}, {nine, u"="}});
    sheet.AddText(*q4, u"（", true);
    sheet.AddNote(*q4, u"3.5");
    sheet.AddText(*q4, u"）\n(2) ", true);
    auto* division = SheetBuilder::MakeConstruct<CEditLongdiv>();
    SheetBuilder::AddMath(*division, 0, u"144");
    sheet.AddFormula(*q4, {{nullptr, u"12"}, {division, u""}});
    sheet.AddText(*q4, u"\n(3) ", true);
    auto* matrix = new CEditMatrix;
    matrix->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    matrix->CreateDefaultLines(2, 2);
    const char16_t* entries[] = {u"1", u"2", u"3", u"4"};
    for (int k = 0; k < 4; ++k)
        SheetBuilder::AddMath(*matrix, k, entries[k]);
    auto* fence = SheetBuilder::MakeConstruct<CEditFenced>();
    fence->AppendToArgument(0, matrix);
    auto* square = SheetBuilder::MakeConstruct<CEditSuper>();
    SheetBuilder::AddMath(*square, 0, u"A");
    SheetBuilder::AddMath(*square, 1, u"2");
    sheet.AddFormula(*q4, {{nullptr, u"A="}, {fence, u""}});
    sheet.AddText(*q4, u" のとき、", true);
    sheet.AddFormula(*q4, {{square, u""}});
    sheet.AddText(*q4, u" を求めなさい。", true);

    CEditSentence* q5 = sheet.AddQuestion(5, 0, u"次の式を読み、その意味を説明しなさい。\n(1) ",
                                          u"(1)\n(2)\n(3)\n(4)", u"省略", u"記号の読み方は教科書を参照。");
    auto* xSquared = SheetBuilder::MakeConstruct<CEditSuper>();
    SheetBuilder::AddMath(*xSquared, 0, u"x");
    SheetBuilder::AddMath(*xSquared, 1, u"2");
    auto* aN = SheetBuilder::MakeConstruct<CEditSub>();
    SheetBuilder::AddMath(*aN, 0, u"a");
    SheetBuilder::AddMath(*aN, 1, u"n");
    auto* combination = new CEditOPresubSub;
    combination->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    combination->m_letter.SetCharCode(u'C');
    combination->m_letter.ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    combination->m_letter.ChangeFormat()->m_logFont.lfItalic = 0;
    combination->CreateDefaultLines();
    SheetBuilder::AddMath(*combination, 0, u"n");
    SheetBuilder::AddMath(*combination, 1, u"r");
    sheet.AddFormula(*q5, {{xSquared, u"+"}, {aN, u"="}, {combination, u""}});
    sheet.AddText(*q5, u"\n(2) ", true);
    auto* sum = SheetBuilder::MakeConstruct<CEditSigmaUnderover>();
    SheetBuilder::AddMath(*sum, 0, u"n");
    SheetBuilder::AddMath(*sum, 1, u"k=1");
    auto* halfOf = SheetBuilder::MakeConstruct<CEditFrac>();
    SheetBuilder::AddMath(*halfOf, 0, u"n(n+1)");
    SheetBuilder::AddMath(*halfOf, 1, u"2");
    sheet.AddFormula(*q5, {{sum, u"k="}, {halfOf, u""}});
    sheet.AddText(*q5, u"　　", true);
    auto* integral = SheetBuilder::MakeConstruct<CEditIntegralSubsup>();
    SheetBuilder::AddMath(*integral, 0, u"b");
    SheetBuilder::AddMath(*integral, 1, u"a");
    sheet.AddFormula(*q5, {{integral, u"f(x)dx"}});
    sheet.AddText(*q5, u"\n(3) ", true);
    auto* reaction = new CEditOUnderover;
    reaction->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    reaction->m_operator.SetCharCode(0xF577);
    reaction->CreateDefaultLines();
    SheetBuilder::AddMath(*reaction, 0, u"heat");
    SheetBuilder::AddMath(*reaction, 1, u"Pt");
    auto oxygen = [] {
        auto* molecule = SheetBuilder::MakeConstruct<CEditSub>();
        SheetBuilder::AddMath(*molecule, 0, u"O");
        SheetBuilder::AddMath(*molecule, 1, u"2");
        return molecule;
    };
    sheet.AddFormula(*q5, {{nullptr, u"2CO+"}, {oxygen(), u""}, {reaction, u"2C"}, {oxygen(), u""}});
    sheet.AddText(*q5, u"\n(4) ", true);
    auto* arc = new CEditOver2;
    arc->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    arc->CreateDefaultLines();
    arc->m_glyph.SetCharCode(0x2322);
    SheetBuilder::AddMath(*arc, 0, u"AB");
    sheet.AddFormula(*q5, {{arc, u"=3"}});
    sheet.AddText(*q5, u" の長さを求めなさい。", true);

    sheet.AddPageBreak();
    sheet.AddTextBox(u"【メモ欄】 計算や下書きに使ってよい。");
}

// ---------------------------------------------------------------- output

bool WritePagePng(CEditPrint& root, CDC& dc, CEditMapper& mapper, LONG page, const std::string& path)
{
    SIZE size{root.m_nPageWidth, root.m_nPageHeight};
    mapper.LSizeToDSize(&size);
    // A colour bitmap: compatible with the screen, not with the memory
    // device context (whose own bitmap is monochrome).
    CBitmap bitmap;
    HDC screen = GetDC(nullptr);
    const BOOL made = bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    if (!made)
        return false;
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
    DrawWorksheetPage(root, &dc, &mapper, page);
    dc.SelectObject(previous);
    return vako::qt::SaveBitmapAsPng(bitmap, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot make the folder %s\n", folder.string().c_str());
        return 1;
    }

    vako::qt::InstallScreenDC();
    InitDrawingResources();
    CDC dc;
    HDC screen = GetDC(nullptr);
    const BOOL made = dc.CreateCompatibleDC(screen);
    if (made) {
        CInstalledFontList fonts;
        fonts.Fill(screen);
    }
    ReleaseDC(nullptr, screen);
    if (!made) {
        std::fprintf(stderr, "cannot make an off-screen device context\n");
        return 1;
    }

    CEditPrint root;
    BuildWorksheet(root);

    // The screen view of each page.
    CEditMapper mapper;
    mapper.SetResolution(kPngDpi, kPngDpi, CEditMapper::kDefaultZoom);
    LayoutWorksheet(root, &dc, &mapper);
    const LONG pages = root.GetPageCount();
    for (LONG page = 1; page <= pages; ++page) {
        const std::string path = (folder / ("page-" + std::to_string(page) + ".png")).string();
        if (!WritePagePng(root, dc, mapper, page, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }

    // The paper: a PDF printer.
    const std::string pdfPath = (folder / "worksheet.pdf").string();
    std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(pdfPath, root.m_nPageWidth, root.m_nPageHeight);
    const int printed = printer ? PrintWorksheet(root, printer.get(), "worksheet") : -1;
    printer.reset(); // finishes the file
    if (printed < 0) {
        std::fprintf(stderr, "cannot print to %s\n", pdfPath.c_str());
        return 1;
    }
    std::printf("%s (%d pages)\n", pdfPath.c_str(), printed);
    return 0;
}
