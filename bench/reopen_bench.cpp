// A worksheet holding a long pasted text, saved and opened again in the
// editor program: lines of a teacher's material (bench/PastedLines.h), 1 MB
// and 5 MB of them, pasted into a question's text in the middle of a
// three-page worksheet in the editing view as from another program, and
// saved by the editor's writer. Then the program, on a virtual X display of
// its own with the paint probe preloaded, opens each file: the time from
// its start to its first paint and to the first key it answers (the probe
// presses Right every 50 ms from the paint on; answered: 40 keys in a row
// within 100 ms each), the longest wait of a key, and the keys that waited
// longer with no wait cursor shown. The references, in the same run: the
// program started with no file, and with --from another build's program
// on the same files. Targets: the 5 MB worksheet answers keys within 10 s
// of the start, no key waits with the ordinary cursor, and the open grows
// linearly (the 5 MB file's time past the no-file start at most six times
// the 1 MB file's).
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-reopen-bench [--from OTHER_BUILD]
//   QT_QPA_PLATFORM=offscreen build/bench/vako-reopen-bench --write FILE BYTES
//   tests/support/OnDisplay.sh -- build/bench/vako-reopen-bench --program VAKO FILE...
// (the second form only writes a worksheet holding BYTES of pasted text, the
// third only runs the program VAKO on files written before)
#include "bench/BenchWorksheet.h"
#include "bench/PastedLines.h"
#include "bench/PrintFileBench.h"
#include "bench/ProbedRun.h"
#include "bench/ShownWorksheet.h"
#include "elements/ElementVocabulary.h"
#include "printfile/ExportModelBuilder.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr LONG kPages = 3;
constexpr int kRounds = 3;
constexpr int kAnswerWaitMs = 180000;
constexpr double kAnswerTargetMs = 10000;
constexpr double kLinearFactor = 6;

// A three-page worksheet with bytes of the material pasted into the
// question text in its middle, saved at path; false when it could not be.
bool WritePastedWorksheet(const std::string& path, size_t bytes)
{
    BenchDevice device(kScreenDpi);
    vako::ui::CScriptedMessageBox quiet;
    ShownWorksheet shown(device, kWidth, kHeight, kPages);
    if (!shown.Ready())
        return false;
    int lines = 0;
    const double pasted = shown.PasteAndKeep(PastedLines(bytes, lines));
    // A worksheet made in the editor starts from a loaded template.
    shown.Root().SetQuestionTemplate(NewExportElement(ElementKind::FoFlow));
    const double start = NowMs();
    const bool saved = TimeSave(shown.Root(), path).ok;
    std::printf("%zu bytes pasted (%d lines) in %.0f ms, saved in %.0f ms: %.1f MiB on disk\n", bytes, lines, pasted,
                NowMs() - start, saved ? double(std::filesystem::file_size(path)) / (1024.0 * 1024.0) : 0.0);
    return saved;
}

// The median run (by the time keys were answered; one never answered
// counts as the longest) of kRounds runs of the program on file (none: a
// new worksheet).
FirstAnswer MedianAnswer(const std::string& vako, const std::string& file, const std::string& home)
{
    // The program's name ends every frame title (UTF-8, as the probe reads it).
    const char* const frameTitle = reinterpret_cast<const char*>(u8"\u554f\u984c\u4f5c\u6210\u30a8\u30c7\u30a3\u30bf");
    const std::string title = file.empty() ? frameTitle : std::filesystem::path(file).filename().string();
    std::vector<std::string> argv{vako};
    if (!file.empty())
        argv.push_back(file);
    std::vector<FirstAnswer> runs;
    for (int r = 0; r < kRounds; ++r) {
        runs.push_back(RunToFirstAnswer(VAKO_PAINT_PROBE, argv,
                                        {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"},
                                         {"XDG_DATA_HOME", home + "/data"}, {"XDG_RUNTIME_DIR", home + "/runtime"},
                                         {"QT_QPA_PLATFORM", ""}},
                                        title, kAnswerWaitMs));
        // A run that never answered is not run again.
        if (runs.back().answeredMs < 0)
            return runs.back();
    }
    std::sort(runs.begin(), runs.end(),
              [](const FirstAnswer& a, const FirstAnswer& b) { return a.answeredMs < b.answeredMs; });
    return runs[runs.size() / 2];
}

void PrintAnswer(const char* what, const FirstAnswer& seen)
{
    if (seen.answeredMs < 0) {
        std::printf("  %-22s first paint %.0f ms; keys not answered within %d s (longest wait so far unknown)\n",
                    what, seen.paintMs, kAnswerWaitMs / 1000);
        return;
    }
    std::printf("  %-22s first paint %6.0f ms, keys answered from %6.0f ms; longest wait of a key %.0f ms, "
                "%d keys waited over 100 ms, %d of them with no wait cursor\n",
                what, seen.paintMs, seen.answeredMs, seen.longestWaitMs, seen.slowKeys, seen.slowKeysWithoutBusy);
}

// The runs of the program vako on the display this process has.
int ProgramRuns(const std::string& vako, const std::vector<std::string>& files)
{
    const std::string home = (std::filesystem::temp_directory_path() / "vako-reopen-bench" / "home").string();
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    std::printf("%s on a virtual display, median of %d (a run that never answers is not repeated), load %s:\n",
                vako.c_str(), kRounds, LoadAverage().c_str());
    const FirstAnswer reference = MedianAnswer(vako, "", home);
    PrintAnswer("no file (reference)", reference);
    std::vector<FirstAnswer> seen;
    for (const std::string& file : files) {
        seen.push_back(MedianAnswer(vako, file, home));
        PrintAnswer(std::filesystem::path(file).filename().c_str(), seen.back());
        std::fflush(stdout);
    }
    std::printf("  load %s\n", LoadAverage().c_str());
    if (seen.size() == 2 && seen[0].answeredMs > 0 && seen[1].answeredMs > 0 && reference.answeredMs > 0) {
        const double small = seen[0].answeredMs - reference.answeredMs;
        const double large = seen[1].answeredMs - reference.answeredMs;
        std::printf("past the reference: %.0f and %.0f ms, ratio %.2f (target <= %.0f); the larger answered "
                    "in %.0f ms (target <= %.0f ms)\n",
                    small, large, large / std::max(1.0, small), kLinearFactor, seen[1].answeredMs, kAnswerTargetMs);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--write")
        return WritePastedWorksheet(argv[2], size_t(std::strtoul(argv[3], nullptr, 10))) ? 0 : 1;
    if (argc >= 4 && std::string(argv[1]) == "--program")
        return ProgramRuns(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    const std::string other = argc == 3 && std::string(argv[1]) == "--from" ? argv[2] : "";

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vako-reopen-bench";
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (const size_t megabytes : {size_t(1), size_t(5)}) {
        const std::string file = (dir / ("pasted-" + std::to_string(megabytes) + "MB.qvp")).string();
        if (!WritePastedWorksheet(file, megabytes * 1000000)) {
            std::fprintf(stderr, "the worksheet of %zu MB was not saved\n", megabytes);
            return 1;
        }
        files.push_back(file);
    }
    std::fflush(stdout);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> programs{VAKO_PROGRAM};
    if (!other.empty())
        programs.push_back(other + "/editor/program/vako");
    int status = 0;
    for (const std::string& vako : programs) {
        std::string command = "bash '" VAKO_ON_DISPLAY "' -s '-screen 0 1280x1024x24' -- '" + self + "' --program '" +
                              vako + "'";
        for (const std::string& file : files)
            command += " '" + file + "'";
        if (std::system(command.c_str()) != 0)
            status = 1;
    }
    return status;
}
