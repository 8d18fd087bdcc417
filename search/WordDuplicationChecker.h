// The word-duplication checker: for every distinct word of the current
// search, which question formats offer it and which have used it in the
// print being drawn, so that one print never holds two questions testing the
// same word in formats that clash. A format code's tens part is its group
// (10 to 60, 110, 120), its units digit its kind (1 to 3); a question of the
// third kind is never blocked and blocks nothing.
#pragma once

#include "platform/AnsiString.h"
#include "search/ServiceSingleton.h"

#include <vector>

typedef unsigned short WDCK_MASK;

// The index that stands for a question without a word in the list: always
// available, never marked.
constexpr int kNoWordIndex = -2;

// Group 0-5, 10, 11 of a format code; -1 for any other tens part.
int FormatGroup(int code);
// Kind 0-2 of a format code; -1 for a units digit other than 1-3.
int FormatKind(int code);
// The groups whose earlier use of a word forbids a use in group g.
WDCK_MASK BlockingMask(int group);

struct WDCK_DATA {
    explicit WDCK_DATA(CString text = CString()) : word(std::move(text)) {}
    virtual ~WDCK_DATA() = default;

    int Register(int code);
    int IsOffered(int code) const;
    int IsAvailable(int code) const;
    int Mark(int code, bool on);
    void ResetUsage();

    CString word;
    WDCK_MASK offered[3] = {};
    WDCK_MASK used[3] = {};
    int offeredCount[16][3] = {};
    int usedCount[16][3] = {};
};

class CWordDuplicationChecker : public CServiceSingleton<CWordDuplicationChecker> {
public:
    virtual ~CWordDuplicationChecker();
    // Reads the distinct words of the current textbook and conditions.
    virtual int LoadWords();
    // The word's index, its record told that the format offers it;
    // kNoWordIndex for a word that is not in the list.
    virtual int RegisterWord(const CString& word, int code);
    virtual int IsWordAvailable(int index, int code);
    virtual void MarkWord(int index, int code, bool on);
    virtual void ResetUsage();
    virtual void Clear();
    // Binary search by unsigned bytes, a shorter word before a longer one
    // that begins with it; -1 when absent.
    virtual int FindWord(const CString& word) const;

    // Replaces the list by these words, sorted.
    void SetWords(const std::vector<CString>& words);
    int GetWordCount() const { return static_cast<int>(m_words.size()); }
    const WDCK_DATA* GetWord(int index) const;

private:
    WDCK_DATA* At(int index) const;

    std::vector<WDCK_DATA*> m_words;
};
