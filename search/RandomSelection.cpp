#include "search/RandomSelection.h"

#include "platform/Exceptions.h"
#include "search/MdbController.h"
#include "search/QuestionStatements.h"
#include "search/WordDuplicationChecker.h"

#include <ctime>
#include <new>

namespace {
unsigned g_state = 1;
bool g_fixed = false;
// The second the last draw was seeded with, once there was one.
bool g_drawSeeded = false;
std::time_t g_drawSecond = 0;
} // namespace

void CRukoRandom::SetFixedSeed(unsigned seed)
{
    g_fixed = true;
    g_state = seed;
}

void CRukoRandom::ClearFixedSeed()
{
    g_fixed = false;
}

bool CRukoRandom::HasFixedSeed()
{
    return g_fixed;
}

void CRukoRandom::Seed(unsigned seed)
{
    g_state = seed;
}

void CRukoRandom::SeedDraw()
{
    if (g_fixed)
        return;
    const std::time_t now = std::time(nullptr);
    if (g_drawSeeded && now == g_drawSecond)
        return;
    g_drawSeeded = true;
    g_drawSecond = now;
    Seed(static_cast<unsigned>(now));
}

int CRukoRandom::Next()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void CRndPtrArray::Shuffle()
{
    int n = GetSize();
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i)
        Swap(i, CRukoRandom::Next() % n);
}

void CRndPtrArray::Swap(int i, int j)
{
    int n = GetSize();
    if (i == j || i < 0 || j < 0 || i >= n || j >= n)
        return;
    std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
}

// ---- selector

CQuestionRandomSelector::CQuestionRandomSelector(int format, int count, const CString& condition)
{
    Set(format, count, condition);
}

CQuestionRandomSelector::~CQuestionRandomSelector()
{
    ClearCandidates();
}

void CQuestionRandomSelector::Set(int format, int count, const CString& condition)
{
    m_format = format;
    m_count = count;
    m_condition = condition;
}

void CQuestionRandomSelector::ClearCandidates()
{
    for (int i = 0; i < m_candidates.GetSize(); ++i)
        delete static_cast<WDS_DATA_SELECTQUESTION_QRS*>(m_candidates.GetAt(i));
    m_candidates.RemoveAll();
}

namespace {

void ReadQuestion(CMdbController& db, _RecordsetPtr& rs, WDS_DATA_SELECTQUESTION& record, int format)
{
    for (int level = 0; level < WDS_DATA_SELECTINDEX_BASE::kLevels; ++level)
        record.level[level] = db.GetKeyLevel(rs, level, 30);
    record.key = rs->GetCollect("M30MKEY").ToLong();
    record.sequence = rs->GetCollect("M30MSEQ").LowWord();
    record.path = rs->GetCollect("M30PATH").LowWord();
    record.flag = rs->GetCollect("M30MSFLG").LowWord();
    record.format = format;
}

} // namespace

int CQuestionRandomSelector::LoadCandidates()
{
    CMdbController* db = CMdbController::GetInstance();
    _RecordsetPtr rs;
    if (!db->OpenRecordset(rs, QuestionStatements::FormatQuestionsWhere(m_condition, m_format), 0, 0, 1))
        return 0;
    if (rs->GetRecordCount() == 0)
        return 0;
    ClearCandidates();
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    for (; !rs->IsEOF(); rs->MoveNext()) {
        auto* record = new WDS_DATA_SELECTQUESTION_QRS;
        ReadQuestion(*db, rs, *record, m_format);
        // A bank whose view lists a main question's header row: the header
        // is never drawn as a sub-question.
        if (record->IsHeader()) {
            delete record;
            continue;
        }
        CString word(rs->GetCollect("M30TEXT").ToAnsi());
        word.Trim();
        record->SetWord(word);
        record->wordIndex = checker->RegisterWord(record->word, m_format);
        m_candidates.Add(record);
    }
    return LoadHeader();
}

int CQuestionRandomSelector::LoadHeader()
{
    CMdbController* db = CMdbController::GetInstance();
    _RecordsetPtr rs;
    if (!db->OpenRecordset(rs, QuestionStatements::FormatHeaderRows(m_format), 0, 0, 1) || rs->GetRecordCount() == 0)
        return 0;
    m_header = WDS_DATA_SELECTQUESTION();
    ReadQuestion(*db, rs, m_header, m_format);
    return 1;
}

int CQuestionRandomSelector::Pick()
{
    if (m_candidates.GetSize() < m_count)
        return -1;
    m_picks.Clear();
    m_picks.SetMainQuestion(m_header);
    m_candidates.Shuffle();
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    int taken = 0;
    for (int i = 0; i < m_candidates.GetSize(); ++i) {
        auto* candidate = static_cast<WDS_DATA_SELECTQUESTION_QRS*>(m_candidates.GetAt(i));
        if (!checker->IsWordAvailable(candidate->wordIndex, m_format))
            continue;
        checker->MarkWord(candidate->wordIndex, m_format, true);
        m_picks.MoveToOrdered(m_picks.AddCandidate(*candidate));
        if (++taken == m_count) {
            m_picks.Commit();
            return 1;
        }
    }
    m_picks.Commit();
    m_picks.Clear();
    return -1;
}

// ---- generator

CAutoQListGenerator::~CAutoQListGenerator()
{
    ClearSelectors();
}

void CAutoQListGenerator::ClearSelectors()
{
    delete[] m_selectors;
    m_selectors = nullptr;
    m_count = 0;
}

void CAutoQListGenerator::CreateSelectors(int n)
{
    ClearSelectors();
    try {
        m_selectors = new CQuestionRandomSelector[static_cast<size_t>(n)];
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    m_count = n;
}

int CAutoQListGenerator::Prepare()
{
    CRukoRandom::SeedDraw();
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    if (!checker->LoadWords())
        return 0;
    CSQLStatementProcessor* sql = CSQLStatementProcessor::GetInstance();
    auto* formats = dynamic_cast<CWDSSelectShomonAuto*>(sql->GetStorage(kStorageSubQuestionsAuto));
    auto* mainFormats = dynamic_cast<CWDSSelectDaimon*>(sql->GetStorage(kStorageFormatsManual));
    auto* subQuestions = dynamic_cast<CWDSSelectShomonManual*>(sql->GetStorage(kStorageSubQuestionsManual));
    if (!formats || !mainFormats || !subQuestions)
        return 0;
    CreateSelectors(static_cast<int>(formats->GetSelected().size()));
    CString condition = QuestionStatements::QuestionCondition(*sql);
    mainFormats->Clear();
    subQuestions->Clear();
    int i = 0;
    for (auto* record : formats->GetSelected()) {
        auto* format = dynamic_cast<WDS_DATA_SELECTSHOMONAUTO*>(record);
        CQuestionRandomSelector& selector = m_selectors[i++];
        selector.Set(format ? format->code : 0, format ? format->count : 0, condition);
        if (!selector.LoadCandidates())
            return 0;
        subQuestions->AddChild(&selector.Picks());
        WDS_DATA_SELECTDAIMON chosen;
        chosen.selected = 1;
        chosen.code = format ? format->code : 0;
        mainFormats->AddSelected(chosen);
    }
    return 1;
}

int CAutoQListGenerator::NextPattern()
{
    CWordDuplicationChecker::GetInstance()->ResetUsage();
    for (int i = 0; i < m_count; ++i) {
        if (m_selectors[i].Pick() == -1)
            return -1;
    }
    auto* subQuestions =
        dynamic_cast<CWDSSelectShomonManual*>(CSQLStatementProcessor::GetInstance()->GetStorage(kStorageSubQuestionsManual));
    if (subQuestions)
        subQuestions->Collect();
    return 1;
}
