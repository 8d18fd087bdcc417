// A worksheet with a formula, ruby, a note and a table, laid out on the
// installed fonts, written through the Word server into a .docx; LibreOffice
// (when installed) turns it into a PDF whose text is read in order. The PDF
// and its first page as a picture are kept in the test output folder.
#include "formula/CEditFrac.h"
#include "formula/CEditKan.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditRuby.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditKaiPage.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr LONG kTextHeight = -371;

void AddText(CEditContainer& container, std::u16string_view text)
{
    LOGFONTA font = GetDefaultTextFont(FALSE);
    font.lfHeight = kTextHeight;
    for (char16_t c : text) {
        CEditNode* node = c == u'\n' ? static_cast<CEditNode*>(new CEditCR) : new CEditChar(static_cast<WCHAR>(c));
        if (c != u'\n')
            node->m_logFont = font;
        container.InsertChildAt(container.GetChildCount() - 1, node);
    }
}

CEditSentence* AddParagraph(CEditPrint& root, std::u16string_view text)
{
    auto* paragraph = new CEditSentence;
    paragraph->InitContent();
    AddText(*paragraph, text);
    root.AppendChild(paragraph);
    return paragraph;
}

void AddMath(CEditMathContainer& construct, int argument, std::u16string_view text)
{
    for (char16_t c : text) {
        auto* ch = new CEditMathChar(static_cast<WCHAR>(c));
        ch->m_logFont.lfHeight = kTextHeight;
        construct.AppendToArgument(argument, ch);
    }
}

void BuildWorksheet(CEditPrint& root)
{
    CEditSentence* first = AddParagraph(root, u"Question one: ");
    // Ruby over two kanji.
    auto* ruby = new CEditRuby;
    auto* base = new CEditRubyBase;
    auto* guide = new CEditRubyText;
    base->AppendChild(new CEditCR);
    guide->AppendChild(new CEditCR);
    AddText(*base, u"漢字");
    AddText(*guide, u"かんじ");
    for (int i = 0; i < guide->GetChildCount() - 1; ++i)
        static_cast<CEditNode*>(guide->GetChildAt(i))->m_logFont.lfHeight = -176;
    ruby->AppendChild(base);
    ruby->AppendChild(guide);
    first->InsertChildAt(first->GetChildCount() - 1, ruby);
    AddText(*first, u" then ");
    // A formula: one half plus x.
    auto* math = new CEditMath;
    math->m_logFont.lfHeight = kTextHeight;
    math->CreateDefaultLine(FALSE);
    auto* half = new CEditFrac;
    half->m_logFont.lfHeight = kTextHeight;
    half->CreateDefaultLines();
    AddMath(*half, 0, u"1");
    AddMath(*half, 1, u"2");
    math->AppendToArgument(0, half);
    AddMath(*math, 0, u"+x");
    first->InsertChildAt(first->GetChildCount() - 1, math);
    AddText(*first, u" answer ");
    auto* note = new CEditCyukai;
    note->InitContent();
    AddText(*note, u"ANSWER35");
    first->InsertChildAt(first->GetChildCount() - 1, note);
    AddText(*first, u"\nTable below\n");
    auto* table = new CEditTable;
    table->CreateCells(2, 2);
    const char16_t* cells[] = {u"cellA", u"cellB", u"cellC", u"cellD"};
    for (int i = 0; i < 4; ++i)
        AddText(*table->GetCell(i / 2, i % 2), cells[i]);
    first->InsertChildAt(first->GetChildCount() - 1, table);
    AddText(*first, u"\nAfter table");
    // A kanbun block of its own line.
    CEditSentence* second = AddParagraph(root, u"Kanbun ");
    auto* block = new CEditKan;
    block->CreatePartsFromText(CStringW(u"学"), FALSE, nullptr);
    block->SetReturnMarkText(CStringW(u"レ"), nullptr);
    block->ApplyKanjiSize(nullptr);
    second->InsertChildAt(second->GetChildCount() - 1, block);
    AddText(*second, u" done");
    auto* pageBreak = new CEditKaiPage;
    pageBreak->InitContent();
    root.AppendChild(pageBreak);
    AddParagraph(root, u"Second page text");
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

class WordExportDocument : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        SetNoteDisplay(GetParam());
    }
    void TearDown() override { SetNoteDisplay(TRUE); }

    // Writes the worksheet; the number of parts left out.
    int Export(const std::string& docx)
    {
        CEditPrint root;
        root.SetPageSize(21000, 29700);
        root.SetMargins(2000, 2000, 2000, 2000);
        BuildWorksheet(root);
        CDC dc;
        HDC screen = GetDC(nullptr);
        EXPECT_TRUE(dc.CreateCompatibleDC(CDC::FromHandle(screen)));
        ReleaseDC(nullptr, screen);
        CEditMapper mapper;
        mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
        LayoutWorksheet(root, &dc, &mapper);
        CWordApplication application(wordserver::CreateWordApplication());
        const VARIANT missing = VariantMissing();
        CWordDocuments documents(application.GetDocuments());
        CWordDocument document(documents.Add(missing, missing));
        CWordDocumentWriter writer(root, document.m_lpDispatch, nullptr);
        writer.ExportToWord();
        document.SaveAs(VariantString(Utf8ToUtf16(docx)), missing, missing, missing, missing, missing, missing, missing,
                        missing, missing, missing);
        return writer.GetSkippedCount();
    }

    vako::CPrivateTempFolder m_folder;
};

TEST_P(WordExportDocument, LibreOfficeShowsTheWorksheetInOrder)
{
    const bool answersShown = GetParam();
    const std::string name = answersShown ? "answers-shown" : "answers-hidden";
    const std::string docx = m_folder.FileUtf8(name + ".docx");
    EXPECT_EQ(Export(docx), 0);
    // The formula and the kanbun block came as pictures.
    int error = 0;
    zip_t* archive = zip_open(docx.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    EXPECT_GE(zip_name_locate(archive, "word/media/image1.png", 0), 0);
    EXPECT_GE(zip_name_locate(archive, "word/media/image2.png", 0), 0);
    zip_close(archive);

    if (!Shell("command -v soffice > /dev/null 2>&1"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::string profile = "file://" + m_folder.FileUtf8("profile");
    ASSERT_TRUE(Shell("cd '" + m_folder.PathUtf8() + "' && soffice -env:UserInstallation=" + profile +
                      " --headless --convert-to pdf --outdir .  '" + docx + "' > /dev/null 2>&1"));
    const std::string pdf = m_folder.FileUtf8(name + ".pdf");
    ASSERT_TRUE(Shell("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'"));
    const std::string text = ReadAll(pdf + ".txt");
    const std::string info = m_folder.FileUtf8(name + ".info");
    ASSERT_TRUE(Shell("pdfinfo '" + pdf + "' > '" + info + "'"));
    EXPECT_NE(ReadAll(info).find("Pages:           2"), std::string::npos) << ReadAll(info);
    EXPECT_NE(ReadAll(info).find("595.3"), std::string::npos) << ReadAll(info);
    // The texts in order, the ruby and the table's cells among them.
    size_t at = 0;
    for (const char* expected : {"Question one:", "漢字", "then", "answer", "Table below", "cellA", "cellB", "cellC",
                                 "cellD", "After table", "Kanbun", "done", "Second page text"}) {
        const std::string piece = AnsiToUtf8(expected);
        const size_t found = text.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece << " after " << at << "\n" << text;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_NE(text.find(AnsiToUtf8("かんじ")), std::string::npos) << text;
    EXPECT_EQ(text.find("ANSWER35") != std::string::npos, answersShown) << text;
    // Kept for a person to look at.
    const std::filesystem::path output = VAKO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(output);
    std::filesystem::copy_file(pdf, output / (name + ".pdf"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(docx, output / (name + ".docx"), std::filesystem::copy_options::overwrite_existing);
    Shell("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + (output / name).string() + "'");
}

INSTANTIATE_TEST_SUITE_P(Answers, WordExportDocument, ::testing::Bool());

} // namespace
