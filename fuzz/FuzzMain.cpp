// The fuzz driver: runs LLVMFuzzerTestOneInput on each file named on the
// command line (a folder runs every file in it); "--mutate N" first runs N
// mutated copies of each input (bytes flipped, inserted, removed or cut,
// from a fixed seed, so a failure can be replayed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may take over options of its own; false when the arguments were
// handled.
bool VakoFuzzOptions(int argc, char** argv);

namespace {

unsigned g_state = 12345;

unsigned NextRandom()
{
    g_state = g_state * 1103515245u + 12345u;
    return g_state >> 8;
}

void Run(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Mutate(std::string bytes)
{
    int edits = 1 + NextRandom() % 4;
    for (int e = 0; e < edits; ++e) {
        size_t at = bytes.empty() ? 0 : NextRandom() % bytes.size();
        switch (NextRandom() % 4) {
        case 0:
            if (!bytes.empty())
                bytes[at] = static_cast<char>(NextRandom());
            break;
        case 1:
            bytes.insert(at, 1, static_cast<char>("[], \r\n0f9"[NextRandom() % 9]));
            break;
        case 2:
            if (!bytes.empty())
                bytes.erase(at, 1 + NextRandom() % 8);
            break;
        default:
            bytes.resize(at);
        }
    }
    return bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    if (!VakoFuzzOptions(argc, argv))
        return 0;
    int mutations = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mutate") == 0 && i + 1 < argc) {
            mutations = std::atoi(argv[++i]);
            continue;
        }
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                inputs.push_back(entry.path());
        } else {
            inputs.push_back(path);
        }
    }
    long runs = 0;
    for (const auto& path : inputs) {
        std::string bytes = ReadFile(path);
        Run(bytes);
        ++runs;
        for (int m = 0; m < mutations; ++m, ++runs)
            Run(Mutate(bytes));
    }
    std::printf("%ld inputs run\n", runs);
    return 0;
}
