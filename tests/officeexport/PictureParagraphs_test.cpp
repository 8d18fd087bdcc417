// Paragraphs that hold pictures, written through the real Word and Ichitaro
// servers: the paragraph's text stays whole and in order around its
// picture, and the picture stays in its paragraph.
#include "ExportWorksheet.h"

#include "model/CDrawingResources.h"
#include "model/CEditPrint.h"
#include "officeexport/TaroAutomation.h"
#include "officeexport/TaroDocumentWriter.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/PrintFileImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace picture_paragraphs_tests {

namespace {

std::string FixturePath(const char* name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/officeexport/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

// The paragraphs of a document part in order, each as its text with a "#"
// where a picture stands. paragraph: the paragraph element ("text:p",
// "w:p"); picture: an element that marks a picture ("draw:frame",
// "w:drawing"); ruby readings are left out.
std::vector<std::string> Paragraphs(const std::string& xml, const std::string& paragraph, const std::string& picture,
                                    const std::string& skipped)
{
    std::vector<std::string> result;
    std::string current;
    int skipDepth = 0;
    size_t at = 0;
    while (at < xml.size()) {
        if (xml[at] != '<') {
            const size_t next = xml.find('<', at);
            if (!skipDepth)
                current += xml.substr(at, next - at);
            at = next;
            continue;
        }
        const size_t end = xml.find('>', at);
        const std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = tag[0] == '/';
        const bool empty = tag.back() == '/';
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" />", closing ? 1 : 0) - (closing ? 1 : 0));
        if (name == skipped && !empty)
            skipDepth += closing ? -1 : 1;
        else if (name == picture && !closing)
            current += "#";
        else if (name == paragraph && closing) {
            result.push_back(current);
            current.clear();
        } else if (name == paragraph && empty) {
            result.push_back(std::string());
        }
    }
    return result;
}

class PictureParagraphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        ASSERT_EQ(LoadPrintFile(&m_root, FixturePath("library.qvp").c_str()), 1);
        LayOutExportWorksheet(m_root);
    }

    std::vector<std::string> WriteOdt()
    {
        const std::string odt = m_folder.FileUtf8("library.odt");
        CTaroApplication application(taroserver::CreateTaroApplication());
        CTaroLibrary library(application.GetTaroLibrary());
        library.NewDocument();
        CTaroDocumentWriter writer(m_root, library.m_lpDispatch, nullptr);
        writer.ExportToTaro();
        library.SaveDocument(VariantString(Utf8ToUtf16(odt)));
        return Paragraphs(ReadPackageEntry(odt, "content.xml"), "text:p", "draw:frame", "text:ruby-text");
    }

    std::vector<std::string> WriteDocx()
    {
        const std::string docx = m_folder.FileUtf8("library.docx");
        CWordApplication application(wordserver::CreateWordApplication());
        CWordDocuments documents(application.GetDocuments());
        const VARIANT missing = VariantMissing();
        CWordDocument document(documents.Add(missing, missing));
        CWordDocumentWriter writer(m_root, document.m_lpDispatch, nullptr);
        writer.ExportToWord();
        document.SaveAs(VariantString(Utf8ToUtf16(docx)), missing, missing, missing, missing, missing, missing,
                        missing, missing, missing, missing);
        return Paragraphs(ReadPackageEntry(docx, "word/document.xml"), "w:p", "w:drawing", "w:rt");
    }

    CEditPrint m_root;
    vako::CPrivateTempFolder m_folder;
};

// Each question of the first page is its number, its text and its picture
// in one paragraph, and the three follow each other.
void ExpectQuestionsWhole(const std::vector<std::string>& paragraphs)
{
    std::string all;
    for (const std::string& p : paragraphs)
        all += p + "|";
    size_t from = 0;
    for (const char* question : {"Question 1234-0", "Question 1234-1", "Question 5678-0"}) {
        const auto found = std::find_if(paragraphs.begin(), paragraphs.end(), [&](const std::string& p) {
            return p.find(question) != std::string::npos;
        });
        ASSERT_NE(found, paragraphs.end()) << question << " in " << all;
        EXPECT_NE(found->find(std::string(question) + "#"), std::string::npos) << *found;
        const size_t index = static_cast<size_t>(found - paragraphs.begin());
        EXPECT_GE(index, from) << question << " in " << all;
        from = index + 1;
    }
}

TEST_F(PictureParagraphs, TheOdtKeepsTheTextAroundPictures) { ExpectQuestionsWhole(WriteOdt()); }

TEST_F(PictureParagraphs, TheDocxKeepsTheTextAroundPictures) { ExpectQuestionsWhole(WriteDocx()); }

} // namespace

} // namespace picture_paragraphs_tests
