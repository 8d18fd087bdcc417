// Opening a print file of the editor's shape (main questions with two
// sub-questions, about eleven paragraphs a page, mixed Japanese and English
// runs, question numbers and points labels) of 25, 50 and 100 pages: the
// load, the transform by the file's own stylesheet with the reload of its
// result, the element tree, the edit tree and the layout, each timed, and
// the whole open. The floor is xsltproc applying the same stylesheet,
// extracted into a file of its own, to the same file in the same run.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-open-bench
#include "bench/BenchWorksheet.h"
#include "bench/PrintFileBench.h"
#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CInstalledFontList.h"
#include "elements/CQVXMLNode.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileNodeBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kParagraphsPerPage = 11;
constexpr int kParagraphsPerMainQuestion = 12; // the main question and two sub-questions, four parts each

const char* const kParts[] = {"dai", "ran", "kai", "setsu"};

struct Generated {
    std::string file; // code page 932, without the declaration
};

std::string PartPath(int mainNo, int subNo, const char* part)
{
    char path[64];
    if (subNo == 0)
        std::snprintf(path, sizeof path, "/print/dmon[%d]/mon/%s", mainNo, part);
    else
        std::snprintf(path, sizeof path, "/print/dmon[%d]/smon[%d]/%s", mainNo, subNo, part);
    return path;
}

const char* const kFont = "font-family=\"ＭＳ 明朝\" font-size=\"10.5pt\"";

std::string Inline(int n)
{
    return std::string("<fo:inline ") + kFont + "><xsl:value-of select=\"sp[" + std::to_string(n) + "]\"/></fo:inline>";
}

Generated Generate(int pages)
{
    const int mainCount = (pages * kParagraphsPerPage + kParagraphsPerMainQuestion - 1) / kParagraphsPerMainQuestion;
    std::string data, flow, templates;
    for (int mainNo = 1; mainNo <= mainCount; ++mainNo) {
        data += "<dmon>";
        for (int subNo = 0; subNo <= 2; ++subNo) {
            data += subNo == 0 ? "<mon>" : "<smon>";
            const char* number = subNo == 0 ? "dno" : "no";
            for (const char* part : kParts) {
                const std::string path = PartPath(mainNo, subNo, part);
                flow += "<xsl:apply-templates select=\"" + path + "\"/>";
                std::string body = "<fo:block-container><fo:initial-property-set line-height.optimum=\"2pt\"/><fo:block>";
                data += std::string("<") + part + ">";
                if (std::string(part) == "dai") {
                    data += std::string("<") + number + "/><sp>次の英文を読んで、下の問いに答えなさい。</sp>"
                            "<sp> Tom went to the library with his sister yesterday.</sp>"
                            "<hai type=\"1\" visibility=\"visible\" p3=\"10\"/>";
                    body += std::string("<fo:instream-foreign-object><xsl:copy-of select=\"") + number +
                            "[1]\"/></fo:instream-foreign-object>" + Inline(1) + Inline(2) +
                            "<fo:instream-foreign-object><xsl:copy-of select=\"hai\"/></fo:instream-foreign-object>";
                } else {
                    data += "<sp>( 　　　 ) He was reading a book about Japanese history.</sp>";
                    body += Inline(1);
                }
                data += std::string("</") + part + ">";
                body += "</fo:block></fo:block-container>";
                templates += "<xsl:template match=\"" + path + "\">" + body + "</xsl:template>";
            }
            data += subNo == 0 ? "</mon>" : "</smon>";
        }
        data += "</dmon>";
    }
    std::string masters = "<fo:layout-master-set>";
    for (const char* name : {"BodyPage", "KimeiBodyPage"})
        masters += std::string("<fo:simple-page-master page-height=\"297mm\" page-width=\"210mm\" margin-top=\"10mm\" "
                               "margin-bottom=\"10mm\" margin-left=\"10mm\" margin-right=\"10mm\" master-name=\"") +
            name + "\"><fo:region-body column-count=\"1\"/></fo:simple-page-master>";
    masters += "<fo:page-sequence-master master-name=\"SequenceMaster\">";
    for (int page = 1; page <= pages; ++page)
        masters += "<fo:single-page-master-reference master-reference=\"BodyPage\"/>";
    masters += "</fo:page-sequence-master></fo:layout-master-set>";
    Generated out;
    const std::string stylesheet = "<xsl:stylesheet id=\"style1\" version=\"1.0\" "
                     "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                     "xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><xsl:template match=\"/\"><fo:root>" +
        masters + "<fo:page-sequence master-reference=\"SequenceMaster\"><fo:flow flow-name=\"xsl-region-body\">" + flow +
        "</fo:flow></fo:page-sequence></fo:root></xsl:template>" + templates + "</xsl:stylesheet>";
    out.file = "<print><SearchProgID></SearchProgID><SearchInfo></SearchInfo><MondaiID></MondaiID>"
               "<MondaiID2></MondaiID2>" +
        data + stylesheet + "</print>";
    return out;
}

void WriteUtf16(const std::filesystem::path& path, const std::string& body)
{
    const std::u16string text = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + AnsiToUtf16(body);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

} // namespace

int main()
{
    CDC dc;
    CEditMapper mapper;
    SetUpScreen(dc, mapper);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vako-open-bench";
    std::filesystem::create_directories(dir);
    std::printf("open of a print file (median of %d rounds, ms)\n", kRounds);
    std::printf("pages paragraphs   load transform elements nodes  layout | open  import | xsltproc  ratio\n");
    for (int pages : {25, 50, 100}) {
        const std::filesystem::path file = dir / ("open-" + std::to_string(pages) + ".qvp");
        const std::filesystem::path style = dir / ("open-" + std::to_string(pages) + ".xsl");
        WriteUtf16(file, Generate(pages).file);
        if (!ExtractStylesheet(file.string(), style.string())) {
            std::fprintf(stderr, "no stylesheet in %s\n", file.string().c_str());
            return 1;
        }
        std::vector<double> load, transform, elements, nodes, layout, import, floor;
        OpenTimes last;
        for (int r = 0; r < kRounds; ++r) {
            last = TimeOpen(file.string(), dc, mapper);
            if (!last.ok) {
                std::fprintf(stderr, "the open failed\n");
                return 1;
            }
            load.push_back(last.load);
            transform.push_back(last.transform);
            elements.push_back(last.elements);
            nodes.push_back(last.nodes);
            layout.push_back(last.layout);
            import.push_back(last.import);
            floor.push_back(TimeCommand("xsltproc -o /dev/null '" + style.string() + "' '" + file.string() + "'"));
        }
        const double open = MedianOf(load) + MedianOf(transform) + MedianOf(elements) + MedianOf(nodes) + MedianOf(layout);
        std::printf("%5d %10d %6.1f %9.1f %8.1f %5.1f %7.1f | %5.1f %7.1f | %8.1f %6.2f\n", pages, last.paragraphs,
                    MedianOf(load), MedianOf(transform), MedianOf(elements), MedianOf(nodes), MedianOf(layout), open,
                    MedianOf(import), MedianOf(floor), MedianOf(import) / MedianOf(floor));
    }
    std::printf("(open: the stages added; import: the import driver and layout in one; ratio: import / xsltproc,"
                " target <= 2)\n");
    return 0;
}
