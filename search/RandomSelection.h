// Random question lists for the wizard's simple mode: for every print
// pattern, each chosen format draws its number of questions at random from
// the questions matching the textbook and the conditions, skipping those
// whose word another question of the print already uses in a clashing
// format. The draws go into the storages of the manual pages, so a pattern's
// print is made as if the user had chosen its questions by hand.
#pragma once

#include "search/ServiceSingleton.h"
#include "search/WizardDataStorage.h"

#include <vector>

// The library's own random numbers (the C library's generator belongs to
// the program that loads the library). Each draw seeds it once from the
// clock, and every shuffle of the draw goes on along the same sequence, so
// that the formats of one print are drawn independently. A fixed seed
// replaces the clock and makes the draws repeatable.
class CRukoRandom {
public:
    static void SetFixedSeed(unsigned seed);
    static void ClearFixedSeed();
    static bool HasFixedSeed();
    static void Seed(unsigned seed);
    // The seed of a new draw: the clock's second. A draw in the second the
    // previous draw was seeded with goes on where that one left, so that two
    // draws in one second differ. Nothing under a fixed seed.
    static void SeedDraw();
    // 0 to 32767.
    static int Next();
};

// A question with its word and the word's index in the duplication checker.
struct WDS_DATA_SELECTQUESTION_QRS : WDS_DATA_SELECTQUESTION {
    WDS_DATA_SELECTQUESTION_QRS() { wordIndex = -1; }
    void SetWord(const CString& text) { word = text; }

    CString word;
    int wordIndex;
};

// A pointer array that shuffles itself.
class CRndPtrArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    void SetSize(int n) { m_items.assign(static_cast<size_t>(n), nullptr); }
    void* GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
    void SetAt(int i, void* item) { m_items[static_cast<size_t>(i)] = item; }
    void Add(void* item) { m_items.push_back(item); }
    void RemoveAll() { m_items.clear(); }
    // For each i: j := random mod n, then Swap (i, j).
    void Shuffle();
    // Exchanges two elements; nothing when i equals j or either is out of range.
    void Swap(int i, int j);

private:
    std::vector<void*> m_items;
};

class CQuestionRandomSelector {
public:
    CQuestionRandomSelector() = default;
    CQuestionRandomSelector(int format, int count, const CString& condition);
    virtual ~CQuestionRandomSelector();
    CQuestionRandomSelector(const CQuestionRandomSelector&) = delete;
    CQuestionRandomSelector& operator=(const CQuestionRandomSelector&) = delete;

    void Set(int format, int count, const CString& condition);
    int LoadCandidates();
    int LoadHeader();
    int Pick();
    void ClearCandidates();

    CWDSSelectShomonManualSub& Picks() { return m_picks; }
    const CRndPtrArray& Candidates() const { return m_candidates; }
    const WDS_DATA_SELECTQUESTION& Header() const { return m_header; }

private:
    CWDSSelectShomonManualSub m_picks;
    CRndPtrArray m_candidates;
    WDS_DATA_SELECTQUESTION m_header;
    int m_format = 0;
    int m_count = 0;
    CString m_condition;
};

class CAutoQListGenerator : public CServiceSingleton<CAutoQListGenerator> {
public:
    virtual ~CAutoQListGenerator();
    // 1 when every chosen format has its candidates and its header. Starts
    // a draw: the random sequence is seeded here for all its patterns.
    int Prepare();
    // 1 when every format drew its full count; -1 when one could not.
    int NextPattern();
    void ClearSelectors();
    // A failed allocation raises CMemoryException.
    void CreateSelectors(int n);

    int GetSelectorCount() const { return m_count; }
    CQuestionRandomSelector* GetSelector(int i) { return i >= 0 && i < m_count ? &m_selectors[i] : nullptr; }

private:
    CQuestionRandomSelector* m_selectors = nullptr;
    int m_count = 0;
};
