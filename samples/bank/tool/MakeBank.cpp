// ruko-make-bank FOLDER [--no-disc]
// ruko-make-bank FOLDER --generated [--seed N] [--books N] [--per-book N] [--lessons N] [--no-disc]
// Builds the written course bank into FOLDER; with --generated or any of
// the size options, a generated bank of that size instead.
#include "samples/bank/BankBuilder.h"
#include "samples/bank/CourseBank.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s FOLDER [--no-disc]\n"
        "       %s FOLDER --generated [--seed N] [--books N] [--per-book N] [--lessons N] [--no-disc]\n",
        program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    BankOptions options;
    bool generated = false;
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
            options.seed = static_cast<unsigned>(value), generated = true;
        else if (!std::strcmp(argv[i], "--books") && number(value))
            options.books = value, generated = true;
        else if (!std::strcmp(argv[i], "--per-book") && number(value))
            options.questionsPerBook = value, generated = true;
        else if (!std::strcmp(argv[i], "--lessons") && number(value))
            options.lessons = value, generated = true;
        else if (!std::strcmp(argv[i], "--generated"))
            generated = true;
        else if (!std::strcmp(argv[i], "--no-disc"))
            options.withDisc = false;
        else if (argv[i][0] != '-' && !folder)
            folder = argv[i];
        else
            return Usage(argv[0]);
    }
    if (!folder)
        return Usage(argv[0]);
    std::string error;
    const bool built = generated ? BuildSampleBank(folder, options, error)
                                 : BuildCourseBank(folder, options.withDisc, error);
    if (!built) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
