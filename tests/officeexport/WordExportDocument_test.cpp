// A worksheet with a formula, ruby, a note and a table, laid out on the
// installed fonts, written through the Word server into a .docx; LibreOffice
// (when installed) turns it into a PDF whose text is read in order. The PDF
// and its first page as a picture are kept in the test output folder.
#include "ExportWorksheet.h"
#include "LibreOfficeConversion.h"
#include "OfficeDocumentFiles.h"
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
        BuildExportWorksheet(root);
        LayOutExportWorksheet(root);
        return WriteWordDocumentFile(root, docx).skipped;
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

    if (!ShellCommand("command -v soffice > /dev/null 2>&1"))
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(ConvertToPdfWithLibreOffice(m_folder.PathUtf8(), docx));
    const std::string pdf = m_folder.FileUtf8(name + ".pdf");
    ASSERT_TRUE(ShellCommand("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'"));
    const std::string text = ReadWholeFile(pdf + ".txt");
    const std::string info = m_folder.FileUtf8(name + ".info");
    ASSERT_TRUE(ShellCommand("pdfinfo '" + pdf + "' > '" + info + "'"));
    EXPECT_NE(ReadWholeFile(info).find("Pages:           2"), std::string::npos) << ReadWholeFile(info);
    EXPECT_NE(ReadWholeFile(info).find("595.3"), std::string::npos) << ReadWholeFile(info);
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
    ShellCommand("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + (output / name).string() + "'");
}

INSTANTIATE_TEST_SUITE_P(Answers, WordExportDocument, ::testing::Bool());

} // namespace
