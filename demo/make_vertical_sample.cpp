// vako-make-vertical-sample OUTPUT.qvp
// Writes the bundled vertical-writing sample worksheet through the
// editor's own print-file writer: the editor's new vertical worksheet, on
// B4 landscape, holding two main questions as a teacher sets them. The
// first has a sentence with ruby over its harder words and two
// sub-questions; the second a kanbun passage with its kunten (okurigana,
// return marks and punctuation) to be rewritten in Japanese order. Every
// sub-question has its answer field, answer and explanation.
#include "elements/CFoBuildContext.h"
#include "elements/CQVXMLNode.h"
#include "elements/ElementVocabulary.h"
#include "demo/WorksheetParts.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "formula/CEditRuby.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileResources.h"
#include "printfile/PrintFileWriter.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

constexpr LONG kKanbunHeight = -494; // 14 pt: the passage stands out

// One kanbun character with its kunten.
struct KanbunChar {
    char16_t kanji;
    const char16_t* rightKana;   // okurigana
    const char16_t* returnMark;  // レ, 一, 二 ...
    // The kanbun punctuation as the kunten settings offer it: "ヽ" for the
    // comma, "○" (set at a third of the kanji) for the full stop.
    const char16_t* punctuation;
};

class VerticalSheet : public WorksheetParts {
public:
    explicit VerticalSheet(CEditPrint& root) : WorksheetParts(root, true, CEditQuestionNumber::kStyleKanjiParen) {}

    // A word with its reading above it (to its right in vertical writing).
    void AddRuby(CEditContainer& paragraph, std::u16string_view base, std::u16string_view reading) const
    {
        auto* ruby = new CEditRuby;
        auto* baseText = new CEditRubyBase;
        auto* readingText = new CEditRubyText;
        ruby->AppendChild(baseText);
        ruby->AppendChild(readingText);
        AppendLine(*baseText, base, kTextHeight);
        AppendLine(*readingText, reading, kTextHeight / 2);
        InsertBeforeEnd(paragraph, ruby);
    }

    void AddKanbun(CEditContainer& paragraph, const KanbunChar& c) const
    {
        LOGFONTA font = m_textFont;
        font.lfHeight = kKanbunHeight;
        auto* block = new CEditKan;
        block->CreatePartsFromText(CStringW(std::u16string(1, c.kanji).c_str()), FALSE, &font);
        if (c.returnMark)
            block->SetReturnMarkText(CStringW(c.returnMark), &font);
        if (c.punctuation)
            block->SetPunctuationText(CStringW(c.punctuation), &font);
        if (c.rightKana) {
            CEditNode* part = block->GetRightKanaPart();
            CEditNode* end = part->GetEditChild(part->GetChildCount() - 1);
            for (const char16_t* k = c.rightKana; *k; ++k) {
                CEditChar* kana = edit_tree::CreateTextLeaf(kKindEditKanChar);
                kana->SetCharCode(*k);
                kana->ChangeFormat()->m_logFont = font;
                edit_tree::InsertBefore(kana, end, nullptr);
            }
        }
        block->ApplyKanjiSize(nullptr);
        block->LockParts(TRUE);
        InsertBeforeEnd(paragraph, block);
    }

    // A sub-question with its answer field (a bracket to write in), answer
    // and explanation.
    void AddSubQuestion(LONG mainNo, LONG subNo, std::u16string_view question, std::u16string_view answer,
                        std::u16string_view explanation)
    {
        AddQuestion(mainNo, subNo, question, u"［　　　　　　　　　　　　　　　　　　　］", answer, explanation);
    }

private:
    static void InsertBeforeEnd(CEditContainer& container, CEditNode* node)
    {
        container.InsertChildAt(container.GetChildCount() - 1, node);
    }

    void AppendLine(CEditContainer& container, std::u16string_view text, LONG height) const
    {
        for (char16_t c : text) {
            auto* ch = new CEditChar(static_cast<WCHAR>(c));
            ch->ChangeFormat()->m_logFont = m_textFont;
            ch->ChangeFormat()->m_logFont.lfHeight = height;
            container.AppendChild(ch);
        }
        auto* lineEnd = new CEditCR;
        lineEnd->ChangeFormat()->m_logFont = m_textFont;
        lineEnd->ChangeFormat()->m_logFont.lfHeight = height;
        container.AppendChild(lineEnd);
    }

};

void BuildWorksheet(CEditPrint& root)
{
    // B4 landscape with the margins of a printed test paper (12, 11, 14
    // and 13 mm at the top, bottom, left and right of the sheet), in
    // hundredths of a millimetre. A vertical worksheet holds its page
    // turned a quarter: its width is the sheet's height and its margins
    // turn with it.
    root.SetPageSize(25700, 36400);
    root.SetMargins(1100, 1400, 1200, 1300);
    root.DeleteAllChildren();
    VerticalSheet sheet(root);

    CEditSentence& first = *sheet.AddPart(1, 0, CEditSentence::kPartQuestion, u"次の文章を読んで、後の問いに答えなさい。\n　");
    sheet.AddText(first, u"私たちのクラスでは、毎朝", true);
    sheet.AddRuby(first, u"英単語", u"えいたんご");
    sheet.AddText(first, u"を十個ずつ覚えることにしている。先生は「", true);
    sheet.AddRuby(first, u"継続", u"けいぞく");
    sheet.AddText(first, u"は力なり」とよく言う。今朝の単語は apple, library, yesterday だった。", true);
    sheet.AddSubQuestion(1, 1, u"「毎朝」の読みを、ひらがなで書きなさい。", u"まいあさ",
                         u"「毎」は「まい」、「朝」は「あさ」と読む。");
    sheet.AddSubQuestion(1, 2, u"次の英文を日本語に訳しなさい。\n　I study English every morning.",
                         u"私は毎朝、英語を勉強します。", u"every morning は「毎朝」。");

    CEditSentence& second = *sheet.AddPart(2, 0, CEditSentence::kPartQuestion,
                                           u"次の漢文を読んで、後の問いに答えなさい。\n　");
    // 学びて時に之を習ふ、亦た説ばしからずや。
    const KanbunChar passage[] = {
        {u'学', u"ビテ", nullptr, nullptr}, {u'而', nullptr, nullptr, nullptr},
        {u'時', u"ニ", nullptr, nullptr},   {u'習', u"フ", u"レ", nullptr},
        {u'之', u"ヲ", nullptr, u"ヽ"},      {u'不', u"ズ", u"二", nullptr},
        {u'亦', u"タ", nullptr, nullptr},   {u'説', u"バシカラ", u"一", nullptr},
        {u'乎', u"ヤ", nullptr, u"○"},
    };
    for (const KanbunChar& c : passage)
        sheet.AddKanbun(second, c);
    sheet.AddSubQuestion(2, 1, u"この文を書き下し文に改めなさい。", u"学びて時に之を習ふ、亦た説ばしからずや。",
                         u"レ点は一字下から返って読み、一・二点は二字以上を隔てて返って読む。「而」は置き字で読まない。");
}

// Writes root to path as the editor's save does: the name box, then the
// worksheet, through one builder.
bool WriteWorksheet(CEditPrint& root, const char* path)
{
    CExportModelBuilder builder(root, nullptr);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(ElementKind::FoBlockContainer));
    CFoBuildContext nameBoxContext;
    builder.BuildFoTree(&root.GetNameBox(), nameBox.get(), &nameBoxContext);
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(ElementKind::FoFlow));
    CFoBuildContext flowContext;
    builder.BuildFoTree(&root, flow.get(), &flowContext);
    return CPrintFileWriter(root).SavePrintFile(flow.get(), CString(path), nameBox.get()) != 0;
}

// Opens path as the editor does and lays it out as its view does: the
// worksheet then holds what the editor holds before a save (each
// question's points label, the return marks' widths).
bool OpenAndLayOut(CEditPrint& root, const char* path)
{
    if (!LoadPrintFile(&root, path))
        return false;
    CDC dc;
    HDC screen = GetDC(nullptr);
    const BOOL made = dc.CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!made)
        return false;
    CEditMapper mapper;
    mapper.SetResolution(CEditMapper::kDefaultDpi, CEditMapper::kDefaultDpi, CEditMapper::kDefaultZoom);
    mapper.SetVertical(IsVerticalWriting());
    LayoutWorksheet(root, &dc, &mapper);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.qvp\n", argv[0]);
        return 2;
    }
    vako::qt::InstallScreenDC();
    InitDrawingResources();
    CEditPrint built;
    if (!LoadPrintText(&built, SkipByteOrderMark(LoadXmlResource(kResourceNewDocumentVertical)), CString(argv[1]))) {
        std::fprintf(stderr, "the new vertical worksheet could not be made\n");
        return 1;
    }
    BuildWorksheet(built);
    // The built tree is written, then opened and saved as the editor would:
    // the sample is the file the editor writes for this worksheet, so an
    // open and a save in the editor give its bytes back.
    CEditPrint opened;
    if (!WriteWorksheet(built, argv[1]) || !OpenAndLayOut(opened, argv[1]) || !WriteWorksheet(opened, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
