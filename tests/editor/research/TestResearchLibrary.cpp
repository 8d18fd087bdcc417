// A re-search library for the editor's tests, built once per entry-point
// version (RESEARCH_VERSION 10, 11 or 20). It checks what it is given and
// writes it to the log file named by VAKO_RESEARCH_LOG: the search
// identifier, the search-information file (which it deletes after reading,
// as the real library does), the question-id list and, for version 2.0,
// the worksheet copy. It returns VAKO_RESEARCH_RETURN (1 when unset) and
// the path in VAKO_RESEARCH_RESULT (none when unset or empty), with one
// result node.
#include "search/SearchProcBlocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void LogFile(FILE* log, const char* key, const char* path)
{
    std::fprintf(log, "%s=%s\n", key, path ? path : "(null)");
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        std::fprintf(log, "%s_exists=0\n", key);
        return;
    }
    std::string bytes;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, n);
    std::fclose(file);
    std::fprintf(log, "%s_exists=1\n%s_bom=%d\n", key, key,
                 bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 1 : 0);
    // The UTF-16 units after the mark, as hexadecimal numbers.
    std::fprintf(log, "%s_units=", key);
    for (size_t i = 2; i + 1 < bytes.size() && i < 2 + 2 * 64; i += 2)
        std::fprintf(log, "%04x ", unsigned((unsigned char)bytes[i]) | (unsigned((unsigned char)bytes[i + 1]) << 8));
    std::fprintf(log, "\n");
}

template <class Input>
int Run(const Input& input, const char* copyPath, SEARCH_PROC_OUTPUT* output, int version)
{
    FILE* log = std::fopen(Env("VAKO_RESEARCH_LOG").c_str(), "a");
    if (log) {
        std::fprintf(log, "version=%d\nid=%s\n", version, input.text1 ? input.text1 : "(null)");
        LogFile(log, "info", input.text2);
        if (version == 20)
            LogFile(log, "copy", copyPath);
        int count = 0;
        for (auto* node = input.list; node; node = node->next) {
            ++count;
            if constexpr (sizeof(*node) == sizeof(MONDAI_ID_NODE)) {
                std::fprintf(log, "node=%.0f,%d\n", double(node->id), node->flag);
            } else {
                std::fprintf(log, "node=%d,%d,%d,%d,%d,%d,%d,%d,%d\n", node->code[0], node->code[1], node->code[2],
                             node->code[3], node->code[4], node->code[5], node->key, node->sequence, node->flag);
            }
        }
        std::fprintf(log, "nodes=%d\noutput_clear=%d\n", count,
                     output->resultPath == nullptr && output->resultList == nullptr ? 1 : 0);
        std::fclose(log);
    }
    if (input.text2)
        std::remove(input.text2);
    const std::string result = Env("VAKO_RESEARCH_RESULT");
    if (!result.empty()) {
        output->resultPath = static_cast<char*>(std::malloc(result.size() + 1));
        std::memcpy(output->resultPath, result.c_str(), result.size() + 1);
    }
    if (version == 10) {
        auto* node = static_cast<MONDAI_ID_NODE*>(std::calloc(1, sizeof(MONDAI_ID_NODE)));
        output->resultList = node;
    } else {
        auto* node = static_cast<MONDAI_ID_NODE2*>(std::calloc(1, sizeof(MONDAI_ID_NODE2)));
        output->resultList = node;
    }
    const std::string answer = Env("VAKO_RESEARCH_RETURN");
    return answer.empty() ? 1 : std::atoi(answer.c_str());
}

} // namespace

extern "C" {

#if RESEARCH_VERSION == 10
int SearchProc(SEARCH_PROC_INPUT* input, SEARCH_PROC_OUTPUT* output)
{
    return Run(*input, nullptr, output, 10);
}
#elif RESEARCH_VERSION == 11
int SearchProc2(SEARCH_PROC_INPUT2* input, SEARCH_PROC_OUTPUT* output)
{
    return Run(*input, nullptr, output, 11);
}
#else
int SearchProc20(SEARCH_PROC_INPUT20* input, SEARCH_PROC_OUTPUT* output)
{
    return Run(*input, input->text3, output, 20);
}
#endif
}
