// Opening a print file of the editor's shape (main questions with two
// sub-questions, about eleven paragraphs a page, mixed Japanese and English
// runs, question numbers and points labels) of 25, 50, 100 and 400 pages: the
// load, the transform by the file's own stylesheet with the reload of its
// result, the element tree, the edit tree and the layout, each timed, and
// the whole open. The floor is xsltproc applying the same stylesheet,
// extracted into a file of its own, to the same file in the same run.
//
// Then a real worksheet: the benchmark worksheet grown to 100 laid-out
// pages and saved by the editor's own writer, opened the same way, with the
// heap the opened and laid-out worksheet holds. Last, the whole editor
// program on a virtual X display of its own (tests/support/OnDisplay.sh): from its start to the first
// paint of its window with that worksheet, and with no file (start-up
// alone), seen by a probe preloaded into the program (PaintProbe.cpp), and
// the memory the program holds at that paint, with the worksheet and with
// no file, by what holds it (libraries, fonts, heap, window buffers), beside
// the peak of xsltproc applying the worksheet's own stylesheet to it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-open-bench
//   QT_QPA_PLATFORM=offscreen build/bench/vako-open-bench --import FILE ROUNDS
// (the second form only imports and lays out FILE, each round printing its
// times, page faults and peak resident memory: what a profiler is run on;
// --import-window instead lays it out as the editor's window showing the
// first two pages does)
//   tests/support/OnDisplay.sh -- build/bench/vako-open-bench --program FILE
// (only the program's runs, on a worksheet saved by an earlier run)
#include "bench/BenchWorksheet.h"
#include "bench/PrintFileBench.h"
#include "bench/ProbedRun.h"
#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CInstalledFontList.h"
#include "model/NodePoolStats.h"
#include "elements/CQVXMLNode.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/FreshHeapReserve.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileImport.h"
#include "elements/ElementVocabulary.h"
#include "printfile/PrintFileNodeBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 3;
constexpr int kProgramRounds = 7;
constexpr int kResidentRounds = 5;
constexpr LONG kRealPages = 100;
constexpr double kOpenTargetMs = 150.0;
constexpr double kProgramTargetMs = 400.0;
constexpr double kStartUpTargetMs = 200.0;
constexpr double kEditorHeapTargetMiB = 80.0;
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

// The heap a worksheet opened through the import driver and laid out
// holds, in bytes; pages receives its laid-out pages.
size_t OpenedHeap(const std::string& path, CDC& dc, CEditMapper& mapper, long& pages)
{
    // The node pool's blocks lie outside the general heap's figures.
    const size_t before = mallinfo2().uordblks + node_pool::BytesInUse();
    auto root = std::make_unique<CEditPrint>();
    if (LoadPrintFile(root.get(), path.c_str()) != 1)
        return 0;
    LayoutWorksheet(*root, &dc, &mapper);
    pages = root->GetPageCount();
    return mallinfo2().uordblks + node_pool::BytesInUse() - before;
}

// The benchmark worksheet grown to kRealPages pages with points labels,
// saved by the editor's writer; its paragraphs.
int WriteRealWorksheet(const std::string& path, CDC& dc, CEditMapper& mapper)
{
    BenchWorksheet sheet(true);
    sheet.Grow(dc, mapper, kRealPages);
    // A worksheet made in the editor starts from a loaded template.
    sheet.Root().SetQuestionTemplate(NewExportElement(ElementKind::FoFlow));
    return TimeSave(sheet.Root(), path).ok ? sheet.Root().GetChildCount() : 0;
}

// Starts the editor on file (none: a new worksheet) and waits for the probe
// to see a window titled with title painted: the milliseconds from the
// start (-1 when none was seen) and, with residentToo, the memory the
// program then holds.
FirstPaint RunProgram(const std::string& vako, const std::string& file, const std::string& title,
                      const std::string& home, bool residentToo)
{
    std::vector<std::string> argv{vako};
    if (!file.empty())
        argv.push_back(file);
    return RunToFirstPaint(VAKO_PAINT_PROBE, argv,
                           {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"},
                            {"XDG_RUNTIME_DIR", home + "/runtime"}, {"QT_QPA_PLATFORM", ""}},
                           title, 30000, residentToo);
}

double TimeProgram(const std::string& vako, const std::string& file, const std::string& title,
                   const std::string& home)
{
    return RunProgram(vako, file, title, home, false).ms;
}

// The peak resident memory in KiB of xsltproc applying stylesheet to file,
// or -1 when it failed.
long XsltprocPeakKiB(const std::string& stylesheet, const std::string& file)
{
    const pid_t child = fork();
    if (child == 0) {
        execlp("xsltproc", "xsltproc", "-o", "/dev/null", stylesheet.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Of kResidentRounds runs of the program on file (none: a new worksheet),
// the one whose resident memory at the first paint is the median.
FirstPaint MedianResident(const std::string& file, const std::string& title, const std::string& home)
{
    std::vector<FirstPaint> runs;
    for (int r = 0; r < kResidentRounds; ++r)
        runs.push_back(RunProgram(VAKO_PROGRAM, file, title, home, true));
    std::sort(runs.begin(), runs.end(),
              [](const FirstPaint& a, const FirstPaint& b) { return a.residentKiB < b.residentKiB; });
    return runs[runs.size() / 2];
}

void PrintResidentKinds(const char* what, const ResidentKinds& kinds)
{
    std::printf("%s: libraries %.1f, fonts %.1f, heap and anonymous %.1f, window buffers %.1f, other %.1f MiB\n",
                what, kinds.libraries / 1024.0, kinds.fonts / 1024.0, kinds.heap / 1024.0, kinds.window / 1024.0,
                kinds.other / 1024.0);
}

// The program's runs on the display this process has: one untimed run to
// make the profile, then kProgramRounds with the worksheet and without.
int ProgramRuns(const std::string& file)
{
    const std::string home = (std::filesystem::temp_directory_path() / "vako-open-bench" / "home").string();
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    const std::string title = std::filesystem::path(file).filename().string();
    // The program's name ends every frame title (UTF-8, as the probe reads it).
    const char* const frameTitle = reinterpret_cast<const char*>(u8"\u554f\u984c\u4f5c\u6210\u30a8\u30c7\u30a3\u30bf");
    if (TimeProgram(VAKO_PROGRAM, file, title, home) < 0) {
        std::fprintf(stderr, "the program showed no window\n");
        return 1;
    }
    std::vector<double> opened, started;
    for (int r = 0; r < kProgramRounds; ++r) {
        opened.push_back(TimeProgram(VAKO_PROGRAM, file, title, home));
        started.push_back(TimeProgram(VAKO_PROGRAM, "", frameTitle, home));
    }
    std::printf("the program (median of %d, first paint on a virtual display): with the worksheet %.0f ms "
                "(target <= %.0f ms), start-up alone %.0f ms (target <= %.0f ms)\n",
                kProgramRounds, MedianOf(opened), kProgramTargetMs, MedianOf(started), kStartUpTargetMs);

    // The memory the editor holds with the worksheet painted, and with no
    // file, beside what xsltproc needs to apply the file's own stylesheet.
    const std::string stylesheet = file + ".xsl";
    const FirstPaint withFile = MedianResident(file, title, home);
    const FirstPaint empty = MedianResident("", frameTitle, home);
    const long floor = ExtractStylesheet(file, stylesheet) ? XsltprocPeakKiB(stylesheet, file) : -1;
    std::printf("resident at the first paint (median of %d): with the worksheet %.1f MiB (target <= %.0f MiB), "
                "with no file %.1f MiB; xsltproc on the same file, peak: %.1f MiB\n",
                kResidentRounds, static_cast<double>(withFile.residentKiB) / 1024.0, kEditorHeapTargetMiB,
                static_cast<double>(empty.residentKiB) / 1024.0, static_cast<double>(floor) / 1024.0);
    PrintResidentKinds("  with the worksheet", withFile.kinds);
    PrintResidentKinds("  with no file", empty.kinds);
    return 0;
}

// Imports file rounds times through the import driver and lays it out,
// printing each time: what a profiler is pointed at.
int ImportRounds(const std::string& file, int rounds, bool asWindow)
{
    CDC dc;
    CEditMapper mapper;
    SetUpScreen(dc, mapper);
    for (int r = 0; r < rounds; ++r) {
        CEditPrint root;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double start = NowMs();
        // As the editor opens a file: the heap room stays until the first
        // paint, after the layout.
        auto reserve = std::make_unique<CFreshHeapReserve>(PrintFileOpenHeapBytes(file.c_str()));
        if (LoadPrintFile(&root, file.c_str()) != 1)
            return 1;
        const double imported = NowMs();
        if (asWindow)
            LayoutAsWindowShowing(root, dc, mapper, 2);
        else
            LayoutWorksheet(root, &dc, &mapper);
        const double laidOut = NowMs();
        root.SetLayoutResumer(nullptr);
        reserve.reset();
        const double givenBack = NowMs();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::printf("import %.1f ms, layout %.1f ms, room given back (after the paint) %.1f ms, %ld page faults, "
                    "peak resident %.1f MiB\n",
                    imported - start, laidOut - imported, givenBack - laidOut, after.ru_minflt - before.ru_minflt,
                    after.ru_maxrss / 1024.0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Run again by itself on a virtual display: the program's runs only.
    if (argc == 3 && std::string(argv[1]) == "--program")
        return ProgramRuns(argv[2]);
    // Only imports of one file, to profile: --import FILE ROUNDS, or with
    // the layout of a window showing the first two pages, --import-window.
    if (argc == 4 && (std::string(argv[1]) == "--import" || std::string(argv[1]) == "--import-window"))
        return ImportRounds(argv[2], std::atoi(argv[3]), std::string(argv[1]) == "--import-window");

    CDC dc;
    CEditMapper mapper;
    SetUpScreen(dc, mapper);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vako-open-bench";
    std::filesystem::create_directories(dir);
    std::printf("open of a print file (median of %d rounds, ms)\n", kRounds);
    std::printf("pages paragraphs   load transform elements nodes  layout | open  import | xsltproc  ratio |"
                " nodes per 100 pages\n");
    for (int pages : {25, 50, 100, 400}) {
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
        // Building the nodes is linear in the pages when this last column
        // stays flat from 25 to 400 pages.
        std::printf("%5d %10d %6.1f %9.1f %8.1f %5.1f %7.1f | %5.1f %7.1f | %8.1f %6.2f | %6.1f\n", pages,
                    last.paragraphs, MedianOf(load), MedianOf(transform), MedianOf(elements), MedianOf(nodes),
                    MedianOf(layout), open, MedianOf(import), MedianOf(floor), MedianOf(import) / MedianOf(floor),
                    MedianOf(nodes) * 100.0 / pages);
    }
    std::printf("(open: the stages added; import: the import driver and layout in one; ratio: import / xsltproc,"
                " target <= 2)\n");

    const std::string real = (dir / "real-100.qvp").string();
    const int written = WriteRealWorksheet(real, dc, mapper);
    if (written == 0) {
        std::fprintf(stderr, "the real worksheet was not saved\n");
        return 1;
    }
    std::vector<double> stages, imports, realLoad, realTransform, realElements, realNodes, realLayout, realDirect,
        toWindow;
    OpenTimes last;
    for (int r = 0; r < kRounds; ++r) {
        last = TimeOpen(real, dc, mapper);
        if (!last.ok) {
            std::fprintf(stderr, "the real worksheet does not open\n");
            return 1;
        }
        stages.push_back(last.Stages());
        imports.push_back(last.import);
        realLoad.push_back(last.load);
        realTransform.push_back(last.transform);
        realElements.push_back(last.elements);
        realNodes.push_back(last.nodes);
        realLayout.push_back(last.layout);
        realDirect.push_back(last.transformToElements);
        toWindow.push_back(last.importToWindow);
    }
    long pages = 0;
    const size_t heap = OpenedHeap(real, dc, mapper, pages);
    std::printf("real worksheet (the benchmark worksheet saved by the editor, %.1f MiB): %d paragraphs, %ld "
                "laid-out pages\n",
                static_cast<double>(std::filesystem::file_size(real)) / (1024.0 * 1024.0), last.paragraphs, pages);
    std::printf("  load %.1f, transform %.1f, elements %.1f, nodes %.1f, layout %.1f | open %.1f, import %.1f ms "
                "(target <= %.0f ms); heap of the opened worksheet %.1f MiB (target <= %.0f MiB)\n",
                MedianOf(realLoad), MedianOf(realTransform), MedianOf(realElements), MedianOf(realNodes),
                MedianOf(realLayout), MedianOf(stages),
                MedianOf(imports), kOpenTargetMs, static_cast<double>(heap) / (1024.0 * 1024.0),
                kEditorHeapTargetMiB);
    std::printf("  transform to elements as the open does it (no result text parsed): %.1f ms\n",
                MedianOf(realDirect));
    std::printf("  open until the first window's pages are laid out (the import driver, the layout stopping below "
                "pages 1 to 2): %.1f ms (target <= %.0f ms)\n",
                MedianOf(toWindow), kOpenTargetMs);
    std::fflush(stdout);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return std::system(("bash '" VAKO_ON_DISPLAY "' -s '-screen 0 1280x1024x24' -- '" + self + "' --program '" + real +
                        "'").c_str()) == 0 ? 0 : 1;
}
