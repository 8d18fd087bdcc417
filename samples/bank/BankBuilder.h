// Builds a generated question bank of a given size (the tests' and
// benchmarks' banks; the product's sample bank is the written course bank,
// CourseBank.h): the key database, the installed data database,
// the picture folder, and a data-disc folder with its marker file, its own
// data database and picture folder. Every picture a question refers to is
// written (a small bitmap drawn by the builder) into the picture folder the
// print generator copies it from. The same seed and sizes give the same bank.
#pragma once

#include <string>

struct BankOptions {
    unsigned seed = 1;
    int books = 3;
    int questionsPerBook = 72;  // sub-questions
    int lessons = 3;            // per book; each with sections and paragraphs
    bool withDisc = true;
};

// The disc the bank's path-12 questions are on.
constexpr int kSampleDiscNumber = 12;
constexpr const char* kSampleDiscFolder = "disc";          // under the bank folder
constexpr const char* kSampleDiscDataFolder = "DATA\\";   // the marker's line

// Writes the bank into folder (created when missing; UTF-8 path). Existing
// database files are replaced. False with a message on failure.
bool BuildSampleBank(const std::string& folder, const BankOptions& options, std::string& error);

// Writes the data disc's marker file (CDINFQ71.012, naming its data folder)
// into the disc folder of the bank in folder. False with a message.
bool WriteSampleDiscMarker(const std::string& folder, std::string& error);

// Drops the indexes the schema creates in a key database (the primary keys
// stay) and analyses it again: a bank as a publisher might ship it. False
// with a message on failure.
bool DropSchemaIndexes(const std::string& keyDatabase, std::string& error);

// The eight groups and three kinds of the formats: code = group + kind
// (11 is the first kind of group 10, 123 the third kind of group 120).
constexpr int kFormatGroups[] = {10, 20, 30, 40, 50, 60, 110, 120};
constexpr int kFormatKinds[] = {1, 2, 3};

// Each format has one main question; its key (M30MKEY of its header row and
// of its sub-questions) is not its format code, as in a publisher's bank:
// whatever reads a header row's format must read M30MSYU.
constexpr int kMainQuestionKeyBase = 5000;
constexpr int MainQuestionKey(int formatCode) { return kMainQuestionKeyBase + formatCode; }

// Where the search reads a question's body: the key database's M40 for
// path 0, a sequence of 10000 or more, or a key whose fifth digit from the
// right is 9; otherwise M50 of the data database (of the disc for a path of
// 10 or more).
constexpr bool IsBodyInKeyDatabase(int key, int sequence, int path)
{
    return path == 0 || sequence >= 10000 || (key / 10000) % 10 == 9;
}
