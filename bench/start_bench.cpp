// Start-up of the launcher and of the updater on a fake installation whose
// search library is as large as a build with its debug information
// (kLibraryBytes: the built library with a section of padding added, as
// the linker leaves debug information before the section table). Both read
// the library's version record before they show or do anything.
//
// Timed, each the median of kRounds after one untimed run:
//   - the launcher (ruko) from its start to the first paint of the wizard's
//     window, seen by the probe preloaded into it (PaintProbe.cpp);
//   - `ostrel /s` on an installation that is up to date, to its exit.
// The whole runs on a virtual display of its own (tests/support/OnDisplay.sh).
//
//   build/bench/ruko-start-bench [--from OTHER_BUILD_FOLDER]
// --from takes the programs from another build folder of the same layout
// (a reference build of another revision), the probe and bank from this one.
#include "bench/ProbedRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 7;
constexpr uintmax_t kLibraryBytes = 55ull * 1024 * 1024;
constexpr double kLauncherTargetMs = 1000;
constexpr double kUpdaterTargetMs = 500;
constexpr int kWindowWaitMs = 60000;
// The wizard's window title, UTF-8 as the probe reads it.
const char* const kWizardTitle = reinterpret_cast<const char*>(u8"\u30bd\u30eb\u30f4\u30a1\u30ed - \u82f1\u8a9e");

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// A program of this build, or of the same place in another build folder.
std::string Program(const std::string& built, const std::string& otherBuild)
{
    if (otherBuild.empty())
        return built;
    return (fs::path(otherBuild) / fs::relative(built, VAKO_BUILD_DIR)).string();
}

struct Installation {
    fs::path root;
    fs::path launcher;
    fs::path library;
    fs::path editor;
};

// The library padded to kLibraryBytes with a section of its own bytes
// repeated (not loaded; the loader never reads it).
bool WritePaddedLibrary(const fs::path& built, const fs::path& target)
{
    std::ifstream in(built, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path padding = target.string() + ".padding";
    {
        std::ofstream out(padding, std::ios::binary);
        for (uintmax_t written = bytes.size(); written < kLibraryBytes; written += bytes.size())
            out << bytes;
    }
    const std::string command = "objcopy --add-section .debug_vako_padding='" + padding.string() + "' '" +
                                built.string() + "' '" + target.string() + "'";
    const bool done = std::system(command.c_str()) == 0;
    fs::remove(padding);
    return done;
}

bool MakeInstallation(Installation& inst, const std::string& otherBuild)
{
    char pattern[] = "/tmp/ruko-start-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    inst.root = pattern;
    for (const char* folder : {"inst", "editor", "machine/Korvane Belstraden", "home", "tmp", "runtime"})
        fs::create_directories(inst.root / folder);
    fs::permissions(inst.root / "runtime", fs::perms::owner_all);
    inst.launcher = inst.root / "inst/ruko";
    inst.library = inst.root / "inst/libRuko.so";
    inst.editor = inst.root / "editor/vako";
    fs::copy_file(Program(RUKO_LAUNCHER, otherBuild), inst.launcher);
    fs::copy_file(Program(VAKO_PROGRAM, otherBuild), inst.editor);
    if (!WritePaddedLibrary(Program(RUKO_LIBRARY, otherBuild), inst.library))
        return false;
    const std::string bank = (inst.root / "bank").string();
    // The generated bank at its default size: the same work whatever the
    // product's sample bank holds.
    if (std::system(("'" + std::string(RUKO_MAKE_BANK) + "' '" + bank + "' --generated > /dev/null").c_str()) != 0)
        return false;
    std::ofstream(inst.root / "machine/Korvane Belstraden/Ruko.conf")
        << "[Path]\nInstPath=" << (inst.root / "inst").string() << "/\nEditPath=" << (inst.root / "editor").string()
        << "\nMdbPath=" << bank << "\nDiscPath=" << bank << "/disc\n";
    return true;
}

void SetEnvironment(const Installation& inst)
{
    setenv("HOME", (inst.root / "home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (inst.root / "machine").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (inst.root / "home/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (inst.root / "runtime").c_str(), 1);
    setenv("TMPDIR", (inst.root / "tmp").c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
}

// The launcher's start to the first paint of the wizard's window; -1 when
// none was seen within kWindowWaitMs.
double TimeLauncher(const Installation& inst)
{
    return TimeToFirstPaint(VAKO_PAINT_PROBE, {inst.launcher.string()}, {}, kWizardTitle, kWindowWaitMs);
}

// `ostrel /s` to its exit; -1 unless it ended with 1 (nothing to do).
double TimeUpdater(const std::string& ostrel)
{
    const double start = ProbeClockMs();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execl(ostrel.c_str(), ostrel.c_str(), "/s", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    const double elapsed = ProbeClockMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? elapsed : -1;
}

template <typename Run>
bool Rounds(const char* what, Run run, std::vector<double>& times)
{
    if (run() < 0) {
        std::fprintf(stderr, "%s: the first run failed\n", what);
        return false;
    }
    for (int round = 0; round < kRounds; ++round) {
        const double time = run();
        if (time < 0) {
            std::fprintf(stderr, "%s: round %d failed\n", what, round + 1);
            return false;
        }
        times.push_back(time);
    }
    return true;
}

int RunOnDisplay(const std::string& otherBuild)
{
    Installation inst;
    if (!MakeInstallation(inst, otherBuild)) {
        std::fprintf(stderr, "the fake installation could not be made\n");
        return 1;
    }
    SetEnvironment(inst);
    const std::string ostrel = Program(OSTREL_PROGRAM, otherBuild);
    std::vector<double> launcher, updater;
    const bool timed = Rounds("the launcher to the wizard's window", [&] { return TimeLauncher(inst); }, launcher) &&
                       Rounds("ostrel /s with nothing to do", [&] { return TimeUpdater(ostrel); }, updater);
    std::printf("programs from %s\n", otherBuild.empty() ? VAKO_BUILD_DIR : otherBuild.c_str());
    std::printf("fake installation: libRuko.so %.1f MiB, ruko %.1f MiB, vako %.1f MiB, ostrel %.1f MiB\n",
                fs::file_size(inst.library) / 1048576.0, fs::file_size(inst.launcher) / 1048576.0,
                fs::file_size(inst.editor) / 1048576.0, fs::file_size(ostrel) / 1048576.0);
    if (timed) {
        std::printf("median of %d (min, max), load %s:\n", kRounds, LoadAverage().c_str());
        std::printf("  launcher to the wizard's first window %6.0f ms (%.0f, %.0f)  target <= %.0f ms\n",
                    MedianOf(launcher), *std::min_element(launcher.begin(), launcher.end()),
                    *std::max_element(launcher.begin(), launcher.end()), kLauncherTargetMs);
        std::printf("  ostrel /s with nothing to do          %6.0f ms (%.0f, %.0f)  target <= %.0f ms\n",
                    MedianOf(updater), *std::min_element(updater.begin(), updater.end()),
                    *std::max_element(updater.begin(), updater.end()), kUpdaterTargetMs);
    }
    std::error_code ignored;
    fs::remove_all(inst.root, ignored);
    return timed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string otherBuild;
    bool onDisplay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc)
            otherBuild = argv[++i];
        else if (std::strcmp(argv[i], "--on-display") == 0)
            onDisplay = true;
    }
    if (onDisplay)
        return RunOnDisplay(otherBuild);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string command = "bash '" VAKO_ON_DISPLAY "' -- '" + self + "' --on-display";
    if (!otherBuild.empty())
        command += " --from '" + otherBuild + "'";
    return std::system(command.c_str()) == 0 ? 0 : 1;
}
