// The worksheet of the office-document checks written through the Ichitaro
// server into an .odt; LibreOffice (when installed) turns it into a PDF
// whose text is read in order. The PDF and its first page as a picture are
// kept in the test output folder.
#include "ExportWorksheet.h"
#include "LibreOfficeConversion.h"
#include "OfficeDocumentFiles.h"

#include "model/CDrawingResources.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>

namespace {


class TaroExportDocument : public ::testing::TestWithParam<bool> {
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
    int Export(const std::string& odt)
    {
        CEditPrint root;
        root.SetPageSize(21000, 29700);
        root.SetMargins(2000, 2000, 2000, 2000);
        BuildExportWorksheet(root);
        LayOutExportWorksheet(root);
        return WriteTaroDocumentFile(root, odt).skipped;
    }

    vako::CPrivateTempFolder m_folder;
};

TEST_P(TaroExportDocument, LibreOfficeShowsTheWorksheetInOrder)
{
    const bool answersShown = GetParam();
    const std::string name = answersShown ? "taro-answers-shown" : "taro-answers-hidden";
    const std::string odt = m_folder.FileUtf8(name + ".odt");
    EXPECT_EQ(Export(odt), 0);
    EXPECT_EQ(ReadPackageEntry(odt, "mimetype"), "application/vnd.oasis.opendocument.text");
    const std::string content = ReadPackageEntry(odt, "content.xml");
    // The formula and the kanbun block came as pictures; the ruby and the
    // table are the document's own.
    EXPECT_NE(content.find("Pictures/image1.png"), std::string::npos) << content;
    EXPECT_NE(content.find("Pictures/image2.png"), std::string::npos);
    EXPECT_NE(content.find("<text:ruby-text>" + AnsiToUtf8("かんじ")), std::string::npos);
    EXPECT_NE(content.find("<table:table "), std::string::npos);
    EXPECT_NE(content.find("fo:break-before=\"page\""), std::string::npos);
    // The formula is a formula object LibreOffice shows and edits, its
    // picture standing in for it; the kanbun block stays a picture.
    EXPECT_NE(content.find("<draw:object xlink:href=\"./Object 1\""), std::string::npos) << content;
    EXPECT_EQ(content.find("./Object 2"), std::string::npos);
    const std::string formula = ReadPackageEntry(odt, "Object 1/content.xml");
    EXPECT_NE(formula.find("<math xmlns=\"http://www.w3.org/1998/Math/MathML\""), std::string::npos) << formula;
    EXPECT_NE(ReadPackageEntry(odt, "META-INF/manifest.xml").find("application/vnd.oasis.opendocument.formula"),
              std::string::npos);

    if (!ShellCommand("command -v soffice > /dev/null 2>&1"))
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(ConvertToPdfWithLibreOffice(m_folder.PathUtf8(), odt));
    const std::string pdf = m_folder.FileUtf8(name + ".pdf");
    ASSERT_TRUE(ShellCommand("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'"));
    const std::string text = ReadWholeFile(pdf + ".txt");
    const std::string info = m_folder.FileUtf8(name + ".info");
    ASSERT_TRUE(ShellCommand("pdfinfo '" + pdf + "' > '" + info + "'"));
    EXPECT_NE(ReadWholeFile(info).find("Pages:           2"), std::string::npos) << ReadWholeFile(info);
    EXPECT_NE(ReadWholeFile(info).find("(A4)"), std::string::npos) << ReadWholeFile(info);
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
    const std::filesystem::path output = VAKO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(output);
    std::filesystem::copy_file(pdf, output / (name + ".pdf"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(odt, output / (name + ".odt"), std::filesystem::copy_options::overwrite_existing);
    ShellCommand("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + (output / name).string() + "'");
}

INSTANTIATE_TEST_SUITE_P(Answers, TaroExportDocument, ::testing::Bool());

} // namespace
