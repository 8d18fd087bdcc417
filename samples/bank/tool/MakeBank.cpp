// ruko-make-bank FOLDER [--seed N] [--books N] [--per-book N] [--lessons N] [--no-disc]
// Builds a question bank into FOLDER.
#include "samples/bank/BankBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    BankOptions options;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        auto number = [&](int& out) {
            if (i + 1 >= argc)
                return false;
            out = std::atoi(argv[++i]);
            return out > 0;
        };
        int value = 0;
        if (!std::strcmp(argv[i], "--seed") && number(value))
            options.seed = static_cast<unsigned>(value);
        else if (!std::strcmp(argv[i], "--books") && number(value))
            options.books = value;
        else if (!std::strcmp(argv[i], "--per-book") && number(value))
            options.questionsPerBook = value;
        else if (!std::strcmp(argv[i], "--lessons") && number(value))
            options.lessons = value;
        else if (!std::strcmp(argv[i], "--no-disc"))
            options.withDisc = false;
        else if (argv[i][0] != '-' && !folder)
            folder = argv[i];
        else {
            std::fprintf(stderr, "usage: %s FOLDER [--seed N] [--books N] [--per-book N] [--lessons N] [--no-disc]\n",
                argv[0]);
            return 2;
        }
    }
    if (!folder) {
        std::fprintf(stderr, "usage: %s FOLDER [--seed N] [--books N] [--per-book N] [--lessons N] [--no-disc]\n",
            argv[0]);
        return 2;
    }
    std::string error;
    if (!BuildSampleBank(folder, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
