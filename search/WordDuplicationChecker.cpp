#include "search/WordDuplicationChecker.h"

#include "search/MdbController.h"
#include "search/QuestionStatements.h"

#include <algorithm>

namespace {

// Blocked groups per group, as 16-bit masks (bit g: an earlier use in group
// g forbids this group's use).
constexpr WDCK_MASK kBlocking[16] = {62446, 65533, 65531, 62455, 62446, 65503, 0, 0, 0, 0, 64486, 63462, 0, 0, 0, 0};

bool IsSpecialFirstKind(int code)
{
    return code == 11 || code == 21;
}

} // namespace

int FormatGroup(int code)
{
    int tens = code - code % 10;
    switch (tens) {
    case 10:
    case 20:
    case 30:
    case 40:
    case 50:
    case 60:
    case 110:
    case 120:
        return tens / 10 - 1;
    default:
        return -1;
    }
}

int FormatKind(int code)
{
    int units = code % 10;
    return units >= 1 && units <= 3 ? units - 1 : -1;
}

WDCK_MASK BlockingMask(int group)
{
    return group >= 0 && group < 16 ? kBlocking[group] : 0;
}

int WDCK_DATA::Register(int code)
{
    int g = FormatGroup(code), k = FormatKind(code);
    if (g < 0 || k < 0)
        return 0;
    if (IsSpecialFirstKind(code) && offeredCount[g][k] != 0)
        return 0;
    offered[k] |= static_cast<WDCK_MASK>(1u << g);
    ++offeredCount[g][k];
    return 1;
}

int WDCK_DATA::IsOffered(int code) const
{
    int g = FormatGroup(code), k = FormatKind(code);
    return g >= 0 && k >= 0 && (offered[k] & (1u << g)) != 0;
}

int WDCK_DATA::IsAvailable(int code) const
{
    int g = FormatGroup(code), k = FormatKind(code);
    if (g < 0 || k < 0)
        return 1;  // a code outside the masks is never blocked
    if (!IsOffered(code))
        return 0;
    if (k == 2)
        return 1;
    bool free = ((used[0] | used[1]) & kBlocking[g]) == 0;
    if (IsSpecialFirstKind(code))
        return free && (used[k] & (1u << g)) == 0;
    return free;
}

int WDCK_DATA::Mark(int code, bool on)
{
    if (!IsOffered(code))
        return 0;
    int g = FormatGroup(code), k = FormatKind(code);
    if (on) {
        used[k] |= static_cast<WDCK_MASK>(1u << g);
        ++usedCount[g][k];
    } else {
        if (usedCount[g][k] > 0)
            --usedCount[g][k];
        if (usedCount[g][k] == 0)
            used[k] &= static_cast<WDCK_MASK>(~(1u << g));
    }
    return 1;
}

void WDCK_DATA::ResetUsage()
{
    std::fill(std::begin(used), std::end(used), 0);
    for (auto& row : usedCount)
        std::fill(std::begin(row), std::end(row), 0);
}

CWordDuplicationChecker::~CWordDuplicationChecker()
{
    Clear();
}

int CWordDuplicationChecker::LoadWords()
{
    CMdbController* db = CMdbController::GetInstance();
    _RecordsetPtr rs;
    if (!db->OpenRecordset(rs, QuestionStatements::Words(*CSQLStatementProcessor::GetInstance()), 0, 0, 1))
        return 0;
    if (rs->GetRecordCount() == 0)
        return 0;
    std::vector<CString> words;
    words.reserve(rs->GetRecordCount());
    for (; !rs->IsEOF(); rs->MoveNext())
        words.push_back(CString(rs->GetCollect("M30TEXT").ToAnsi()));
    SetWords(words);
    return 1;
}

void CWordDuplicationChecker::SetWords(const std::vector<CString>& words)
{
    Clear();
    m_words.reserve(words.size());
    for (const CString& word : words)
        m_words.push_back(new WDCK_DATA(word));
    // std::string orders by unsigned bytes, a prefix before the longer word.
    std::sort(m_words.begin(), m_words.end(),
        [](const WDCK_DATA* a, const WDCK_DATA* b) { return a->word.str() < b->word.str(); });
}

int CWordDuplicationChecker::FindWord(const CString& word) const
{
    int low = 0, high = static_cast<int>(m_words.size()) - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int order = word.str().compare(m_words[middle]->word.str());
        if (order == 0)
            return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

WDCK_DATA* CWordDuplicationChecker::At(int index) const
{
    return index >= 0 && index < static_cast<int>(m_words.size()) ? m_words[index] : nullptr;
}

const WDCK_DATA* CWordDuplicationChecker::GetWord(int index) const
{
    return At(index);
}

int CWordDuplicationChecker::RegisterWord(const CString& word, int code)
{
    int index = FindWord(word);
    WDCK_DATA* record = At(index);
    if (!record)
        return kNoWordIndex;
    record->Register(code);
    return index;
}

int CWordDuplicationChecker::IsWordAvailable(int index, int code)
{
    WDCK_DATA* record = At(index);
    return record ? record->IsAvailable(code) : 1;
}

void CWordDuplicationChecker::MarkWord(int index, int code, bool on)
{
    if (WDCK_DATA* record = At(index))
        record->Mark(code, on);
}

void CWordDuplicationChecker::ResetUsage()
{
    for (WDCK_DATA* record : m_words)
        record->ResetUsage();
}

void CWordDuplicationChecker::Clear()
{
    while (!m_words.empty()) {
        delete m_words.back();
        m_words.pop_back();
    }
}
