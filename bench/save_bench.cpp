// Saving the benchmark worksheet (100 pages, points labels, a few
// pictures) as a print file: the export model with its side files, the
// document built in memory and the file written, each timed, then the saved
// file opened again stage by stage. Floors in the same run: xmllint
// reading the saved file and writing it again indented (--format), and
// xsltproc applying the file's own
// stylesheet, extracted into a file of its own, to it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-save-bench
#include "bench/BenchWorksheet.h"
#include "bench/PrintFileBench.h"
#include "model/CEditGraphic.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/EditKinds.h"
#include "elements/ElementVocabulary.h"
#include "platform/CDC.h"
#include "platform/Gdi.h"
#include "platform/GlobalMemory.h"
#include "platform/PictureCodec.h"
#include "printfile/ExportModelBuilder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr LONG kTargetPages = 100;
constexpr int kRounds = 3;
constexpr int kPictureEvery = 100; // paragraphs

// A 24-bit picture of 64 x 48 pixels as a packed bitmap block.
HGLOBAL MakePicture()
{
    constexpr LONG width = 64, height = 48;
    constexpr size_t stride = (width * 3 + 3) / 4 * 4;
    const size_t size = sizeof(BITMAPINFOHEADER) + stride * height;
    HGLOBAL block = GlobalAlloc(0, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    std::memset(bytes, 0x80, size);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(stride * height);
    std::memcpy(bytes, &header, sizeof header);
    GlobalUnlock(block);
    return block;
}

// Puts a picture at the head of every hundredth paragraph.
int AddPictures(CEditPrint& root, CEditMapper& mapper)
{
    int added = 0;
    for (int i = 0; i < root.GetChildCount(); i += kPictureEvery) {
        auto picture = std::make_unique<CEditGraphic>();
        if (!picture->AttachDib(MakePicture(), PictureFormat::Png, 24, &mapper))
            continue;
        root.GetChildAt(i)->InsertChildAt(0, picture.release());
        ++added;
    }
    return added;
}

} // namespace

int main()
{
    CDC dc;
    CEditMapper mapper;
    SetUpScreen(dc, mapper);

    BenchWorksheet sheet(true);
    sheet.Grow(dc, mapper, kTargetPages);
    CEditPrint& root = sheet.Root();
    const int pictures = AddPictures(root, mapper);
    // A worksheet made in the editor starts from a loaded template.
    root.SetQuestionTemplate(NewExportElement(ElementKind::FoFlow));

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vako-save-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "save.qvp").string();
    const std::string rewritten = (dir / "rewritten.qvp").string();
    const std::string style = (dir / "save.xsl").string();

    std::vector<double> model, dom, file, save, saveFloor, open, import, openFloor;
    for (int r = 0; r < kRounds; ++r) {
        const SaveTimes times = TimeSave(root, path);
        if (!times.ok) {
            std::fprintf(stderr, "the save failed\n");
            return 1;
        }
        model.push_back(times.model);
        dom.push_back(times.dom);
        file.push_back(times.file);
        save.push_back(times.model + times.dom + times.file);
        saveFloor.push_back(TimeCommand("xmllint --format -o '" + rewritten + "' '" + path + "'"));
        if (!ExtractStylesheet(path, style)) {
            std::fprintf(stderr, "no stylesheet in the saved file\n");
            return 1;
        }
        const OpenTimes opened = TimeOpen(path, dc, mapper);
        if (!opened.ok) {
            std::fprintf(stderr, "the saved file does not open\n");
            return 1;
        }
        open.push_back(opened.Stages());
        import.push_back(opened.import);
        openFloor.push_back(TimeCommand("xsltproc -o /dev/null '" + style + "' '" + path + "'"));
    }
    std::printf("worksheet: %ld pages, %d paragraphs, %d pictures (median of %d rounds, ms)\n",
                static_cast<long>(root.GetPageCount()), root.GetChildCount(), pictures, kRounds);
    std::printf("save: export model %.1f, document %.1f, file %.1f, together %.1f\n", MedianOf(model), MedianOf(dom),
                MedianOf(file), MedianOf(save));
    std::printf("save floor (xmllint --format): %.1f   ratio %.2f (target <= 2)\n", MedianOf(saveFloor),
                MedianOf(save) / MedianOf(saveFloor));
    std::printf("open of the saved file: stages %.1f, import driver and layout %.1f\n", MedianOf(open), MedianOf(import));
    std::printf("open floor (xsltproc with the file's stylesheet): %.1f   ratio %.2f (target <= 2)\n",
                MedianOf(openFloor), MedianOf(import) / MedianOf(openFloor));
    return 0;
}
