// Replays inputs through a fuzz target without a fuzzing engine: every file
// named on the command line, and every file inside every folder named, is
// handed to LLVMFuzzerTestOneInput once. The project's own compiler builds
// the targets this way (with the address and undefined-behaviour checks),
// so the corpora run as regression tests; a coverage-guided run links the
// same targets with the engine instead (see README "Fuzzing").
//
// Each input has a time limit (-timeout=N seconds, as libFuzzer takes it;
// 25 by default): an input that runs longer is reported and the replay
// fails, so a slow input shows as a finding rather than a slow test.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

constexpr unsigned kDefaultTimeLimitSeconds = 25;
constexpr int kTimeLimitExitCode = 70;

// The input being replayed, for the time-limit report (set before the
// alarm can fire; read by the signal handler only).
char g_current[4096];

void OnTimeLimit(int)
{
    static const char kPrefix[] = "time limit exceeded on input: ";
    (void)!write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    (void)!write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(kTimeLimitExitCode);
}

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(path);
    }
    return inputs;
}

bool Replay(const std::filesystem::path& input, unsigned timeLimit)
{
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Named first, so that a report of the checks says which input it was.
    std::fprintf(stderr, "Running: %s\n", input.c_str());
    // An empty vector has no data pointer; the target gets a valid one.
    static const uint8_t kNothing = 0;
    std::snprintf(g_current, sizeof g_current, "%s", input.c_str());
    alarm(timeLimit);
    LLVMFuzzerTestOneInput(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
    alarm(0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    unsigned timeLimit = kDefaultTimeLimitSeconds;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-timeout=", 9) == 0)
            timeLimit = static_cast<unsigned>(std::strtoul(argv[i] + 9, nullptr, 10));
        else
            paths.push_back(argv[i]);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: %s [-timeout=seconds] file-or-folder...\n", argv[0]);
        return 2;
    }
    std::signal(SIGALRM, OnTimeLimit);
    size_t replayed = 0;
    for (const char* path : paths) {
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "no such input: %s\n", path);
            return 2;
        }
        for (const auto& input : InputsOf(path)) {
            if (!Replay(input, timeLimit))
                return 2;
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return replayed > 0 ? 0 : 2;
}
