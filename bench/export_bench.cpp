// The Word and Ichitaro conversions of the benchmark worksheet grown to 100
// pages with a name box on every page: `vako -wq` and `vako -tq` timed as
// a user waits for them, the whole program from start to exit, three runs
// each (the median is printed); beside them, opening the same file alone,
// which each conversion does before it writes anything.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-export-bench
//   build/bench/vako-export-bench --write-worksheet PATH   (only the .qvp)
#include "bench/BenchWorksheet.h"
#include "bench/PrintFileBench.h"
#include "elements/ElementVocabulary.h"
#include "model/CDrawingResources.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "model/WorksheetPrinting.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileImport.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr LONG kTargetPages = 100;
constexpr int kRounds = 3;

// Reads the worksheet at path back, lays it out as the editor does when it
// converts (the screen's device at 96 dots per inch, without the installed
// font list a benchmark fills), cuts it to the pages wanted, gives every
// page a name box and saves it again; its page count (0 on failure).
LONG CutWorksheet(const std::string& path)
{
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    InitDrawingResources();
    CDC dc;
    HDC screen = GetDC(nullptr);
    dc.CreateCompatibleDC(CDC::FromHandle(screen));
    ReleaseDC(nullptr, screen);
    CEditMapper mapper;
    mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
    CEditPrint root;
    if (LoadPrintFile(&root, path.c_str()) != 1)
        return 0;
    // The boxes come first: a page that carries one holds less text.
    // Each page that carries a box has its own in the layer.
    for (LONG page = 1; page <= kTargetPages; ++page) {
        if (root.GetPageNameBoxFlag(page))
            continue;
        root.SetPageNameBoxFlag(page, TRUE);
        auto* box = new CEditKimeiran;
        box->BuildDefault();
        root.GetNameBoxLayer().AppendChild(box);
    }
    LayoutWorksheet(root, &dc, &mapper);
    while (root.GetPageCount() > kTargetPages && root.GetChildCount() > 0) {
        root.DeleteChildAt(root.GetChildCount() - 1);
        LayoutWorksheet(root, &dc, &mapper);
    }
    return TimeSave(root, path).ok ? root.GetPageCount() : 0;
}

// The worksheet grown and saved at path, then cut in a process of its own
// (self: this program); its page count (0 on failure).
LONG WriteWorksheet(const char* self, const std::string& path)
{
    {
        CDC dc;
        CEditMapper mapper;
        SetUpScreen(dc, mapper);
        BenchWorksheet sheet(true);
        sheet.Grow(dc, mapper, kTargetPages);
        // A worksheet made in the editor starts from a loaded template.
        sheet.Root().SetQuestionTemplate(NewExportElement(ElementKind::FoFlow));
        if (!TimeSave(sheet.Root(), path).ok)
            return 0;
    }
    const std::string command = "'" + std::string(self) + "' --cut-worksheet '" + path + "'";
    return std::system(command.c_str()) == 0 ? kTargetPages : 0;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One conversion, start to exit, in milliseconds; -1 when it fails.
double TimeConversion(const std::string& program, const char* mode, const std::string& input,
                      const std::string& output, const std::string& home)
{
    std::filesystem::remove(output);
    const std::string command = "HOME=" + Quoted(home) + " " + Quoted(program) + " " + mode + " " +
                                Quoted(input) + " " + Quoted(output) + " 2>/dev/null";
    const double start = NowMs();
    const int status = std::system(command.c_str());
    const double elapsed = NowMs() - start;
    if (status != 0 || !std::filesystem::exists(output))
        return -1;
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--cut-worksheet") == 0)
        return CutWorksheet(argv[2]) == kTargetPages ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-worksheet") == 0) {
        const LONG pages = WriteWorksheet(argv[0], argv[2]);
        std::printf("%ld pages\n", static_cast<long>(pages));
        return pages == kTargetPages ? 0 : 1;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vako-export-bench";
    std::filesystem::create_directories(folder / "home");
    const std::string input = (folder / "worksheet.qvp").string();
    const LONG pages = WriteWorksheet(argv[0], input);
    if (pages != kTargetPages) {
        std::fprintf(stderr, "the worksheet has %ld pages\n", static_cast<long>(pages));
        return 1;
    }
    std::printf("worksheet: %ld pages, a name box on every page, %ju bytes\n", static_cast<long>(pages),
                static_cast<uintmax_t>(std::filesystem::file_size(input)));
    {
        // The same-run reference: reading the file and laying it out, which
        // every conversion does first.
        CDC dc;
        CEditMapper mapper;
        SetUpScreen(dc, mapper);
        const OpenTimes open = TimeOpen(input, dc, mapper);
        std::printf("reference, opening it alone in this process: %.0f ms (import and layout)\n", open.import);
    }
    struct Conversion {
        const char* mode;
        const char* extension;
    };
    int failures = 0;
    for (const Conversion& c : {Conversion {"-wq", ".docx"}, Conversion {"-tq", ".odt"}}) {
        const std::string output = (folder / (std::string("out") + c.extension)).string();
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round)
            times.push_back(TimeConversion(VAKO_PROGRAM, c.mode, input, output, (folder / "home").string()));
        const double median = Percentile(times, 0.5);
        if (median < 0) {
            std::printf("vako %s: failed\n", c.mode);
            ++failures;
            continue;
        }
        std::printf("vako %s: %.0f ms (median of %d), %ju bytes of %s\n", c.mode, median, kRounds,
                    static_cast<uintmax_t>(std::filesystem::file_size(output)), c.extension);
    }
    std::filesystem::remove_all(folder);
    return failures ? 1 : 0;
}
