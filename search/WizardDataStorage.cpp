#include "search/WizardDataStorage.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

// A new record of type T copied from one that should be a T; a record of
// another type gives a T with only the parts the two have in common.
template <class T>
T* CopyRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    if (auto* same = dynamic_cast<const T*>(&record))
        return new T(*same);
    auto* copy = new T;
    copy->selected = record.selected;
    if constexpr (std::is_base_of_v<WDS_DATA_SELECTINDEX_BASE, T>) {
        if (auto* index = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(&record))
            std::copy(std::begin(index->level), std::end(index->level), copy->level);
    }
    if constexpr (std::is_base_of_v<WDS_DATA_SELECTQUESTION_BASE, T>) {
        if (auto* question = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(&record))
            static_cast<WDS_DATA_SELECTQUESTION_BASE&>(*copy) = *question;
    }
    return copy;
}

template <class T>
const T* As(const WDS_DATA_LISTTYPE_BASE& record)
{
    return dynamic_cast<const T*>(&record);
}

bool SameLevels(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    auto* x = As<WDS_DATA_SELECTINDEX_BASE>(a);
    auto* y = As<WDS_DATA_SELECTINDEX_BASE>(b);
    return x && y && std::equal(std::begin(x->level), std::end(x->level), std::begin(y->level));
}

bool SameQuestionKeys(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    auto* x = As<WDS_DATA_SELECTQUESTION_BASE>(a);
    auto* y = As<WDS_DATA_SELECTQUESTION_BASE>(b);
    return x && y && x->key == y->key && x->sequence == y->sequence && x->path == y->path;
}

WDS_DATA_LISTTYPE_BASE* RecordAt(WdsRecordList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return *std::next(list.begin(), index);
}

} // namespace

void CWDSSelectOutput::Clear()
{
    m_keepSearchScreen = 1;
    m_outputKind = 0;
}

// ---- list types

CWDSListTypeBase::~CWDSListTypeBase()
{
    DeleteRecords(m_candidates);
    DeleteRecords(m_selected);
}

void CWDSListTypeBase::Clear()
{
    ClearCandidates();
    ClearSelected();
}

void CWDSListTypeBase::ClearCandidates()
{
    DeleteRecords(m_candidates);
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::AddCandidate(const WDS_DATA_LISTTYPE_BASE& record)
{
    WDS_DATA_LISTTYPE_BASE* copy = CloneRecord(record);
    m_candidates.push_back(copy);
    return copy;
}

void CWDSListTypeBase::SetCandidateFlag(int index, int flag)
{
    if (auto* record = RecordAt(m_candidates, index))
        record->selected = flag;
}

void CWDSListTypeBase::Commit()
{
    ClearSelected();
    while (!m_candidates.empty()) {
        WDS_DATA_LISTTYPE_BASE* record = m_candidates.front();
        m_candidates.pop_front();
        if (record->selected)
            m_selected.push_back(record);
        else
            DeleteRecord(record);
    }
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::FindSelected(const WDS_DATA_LISTTYPE_BASE& record)
{
    for (auto* it : m_selected) {
        if (Matches(record, *it))
            return it;
    }
    return nullptr;
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::AddSelected(const WDS_DATA_LISTTYPE_BASE& record)
{
    WDS_DATA_LISTTYPE_BASE* copy = CloneRecord(record);
    m_selected.push_back(copy);
    return copy;
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::GetCandidate(int index)
{
    return RecordAt(m_candidates, index);
}

void CWDSListTypeBase::DeleteRecord(WDS_DATA_LISTTYPE_BASE* record)
{
    delete record;
}

void CWDSListTypeBase::ClearSelected()
{
    DeleteRecords(m_selected);
}

void CWDSListTypeBase::DeleteRecords(WdsRecordList& list)
{
    while (!list.empty()) {
        DeleteRecord(list.back());
        list.pop_back();
    }
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_LISTTYPE_BASE>(record);
}

bool CWDSListTypeBase::Matches(const WDS_DATA_LISTTYPE_BASE&, const WDS_DATA_LISTTYPE_BASE&)
{
    return false;
}

void CWDSListTypeBase::CommitOrdered(WdsRecordList& ordered)
{
    ClearSelected();
    m_selected.splice(m_selected.end(), ordered);
    ClearCandidates();
}

void CWDSListTypeBase::MoveCandidateTo(WDS_DATA_LISTTYPE_BASE* record, WdsRecordList& ordered)
{
    auto it = std::find(m_candidates.begin(), m_candidates.end(), record);
    if (!record || it == m_candidates.end())
        return;
    record->selected = 1;
    ordered.splice(ordered.end(), m_candidates, it);
}

void CWDSOrderedListTypeBase::Clear()
{
    ClearOrdered();
    CWDSListTypeBase::Clear();
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectDaimon::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTDAIMON>(record);
}

bool CWDSSelectDaimon::Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    auto* x = As<WDS_DATA_SELECTDAIMON>(a);
    auto* y = As<WDS_DATA_SELECTDAIMON>(b);
    return x && y && x->code == y->code;
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectShomonAuto::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTSHOMONAUTO>(record);
}

bool CWDSSelectShomonAuto::Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    auto* x = As<WDS_DATA_SELECTSHOMONAUTO>(a);
    auto* y = As<WDS_DATA_SELECTSHOMONAUTO>(b);
    return x && y && x->code == y->code;
}

void CWDSSelectShomonAuto::SetCandidateCount(int index, int count)
{
    if (auto* record = dynamic_cast<WDS_DATA_SELECTSHOMONAUTO*>(RecordAt(m_candidates, index)))
        record->count = count;
}

void CWDSSelectShomonAuto::SetPatternCount(int n)
{
    m_patternCount = n == 0 ? 1 : n > GetMaxPatternCount() ? GetMaxPatternCount() : n;
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectIndexBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTINDEX_BASE>(record);
}

bool CWDSSelectIndexBase::Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    return SameLevels(a, b);
}

// ---- conditions

namespace {
constexpr WORD16 kLevelBits[] = {1, 2};
constexpr WORD16 kTargetBits[] = {1, 2, 4};
constexpr int kLevelCodes[] = {20, 40};
constexpr int kTargetCodes[] = {1, 2, 3};

void SetBit(WORD16& mask, WORD16 bit, bool on)
{
    mask = static_cast<WORD16>(on ? mask | bit : mask & ~bit);
}
} // namespace

void CWDSSelectJoken::Clear()
{
    m_hasSettings = 0;
    CWDSSelectIndexBase::Clear();
    Reset();
}

void CWDSSelectJoken::Commit()
{
    CWDSSelectIndexBase::Commit();
    m_hasSettings = 1;
}

void CWDSSelectJoken::SetLevel(int index, bool on)
{
    if (index >= 0 && index < 2)
        SetBit(m_levelMask, kLevelBits[index], on);
    m_hasSettings = 1;
}

void CWDSSelectJoken::SetTarget(int index, bool on)
{
    if (index >= 0 && index < 3)
        SetBit(m_targetMask, kTargetBits[index], on);
    m_hasSettings = 1;
}

bool CWDSSelectJoken::IsLevelOn(int index) const
{
    return index >= 0 && index < 2 && (m_levelMask & kLevelBits[index]) != 0;
}

bool CWDSSelectJoken::IsTargetOn(int index) const
{
    return index >= 0 && index < 3 && (m_targetMask & kTargetBits[index]) != 0;
}

double CWDSSelectJoken::GetRangeStart() const
{
    float line = static_cast<float>(m_lineFrom) * 0.01f;
    return m_pageFrom + static_cast<double>(line);
}

double CWDSSelectJoken::GetRangeEnd() const
{
    float line = static_cast<float>(m_lineTo) * 0.01f;
    return m_pageTo + static_cast<double>(line);
}

void CWDSSelectJoken::Reset()
{
    m_pageFrom = m_lineFrom = m_pageTo = m_lineTo = 1;
    m_rangeMode = 0;
    m_creationMode = 0;
    m_allLevels = m_levelMask = 3;
    m_allTargets = m_targetMask = 7;
}

int CWDSSelectJoken::LevelCode(int index)
{
    return index >= 0 && index < 2 ? kLevelCodes[index] : 0;
}

int CWDSSelectJoken::TargetCode(int index)
{
    return index >= 0 && index < 3 ? kTargetCodes[index] : 0;
}

// ---- questions

void CWDSSelectQuestionBase::Clear()
{
    ClearOrdered();
    CWDSSelectIndexBase::Clear();
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectQuestionBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTQUESTION_BASE>(record);
}

bool CWDSSelectQuestionBase::Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    return SameLevels(a, b) && SameQuestionKeys(a, b);
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectQuestionBase::FindSameSelected(const WDS_DATA_SELECTQUESTION_BASE& record)
{
    for (auto* it : m_selected) {
        auto* question = dynamic_cast<WDS_DATA_SELECTQUESTION_BASE*>(it);
        if (question && record.IsSameQuestion(*question))
            return it;
    }
    return nullptr;
}

bool CWDSSelectQuestionBase::HasSelectedUnder(const int levels[], int depth)
{
    if (depth < 0)
        return !m_selected.empty();
    for (auto* it : m_selected) {
        auto* index = dynamic_cast<WDS_DATA_SELECTINDEX_BASE*>(it);
        if (index && std::equal(levels, levels + std::min(depth, 5) + 1, index->level))
            return true;
    }
    return false;
}

void CWDSSelectShomonManualSub::Commit()
{
    CWDSSelectQuestionBase::Commit();
    m_selected.push_front(CloneRecord(m_mainQuestion));
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectShomonManualSub::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTQUESTION>(record);
}

// ---- containers

CWDSContainerTypeBase::~CWDSContainerTypeBase()
{
    for (auto* record : m_selected)
        delete record;
}

void CWDSContainerTypeBase::Clear()
{
    ClearSelected();
    RemoveAllChildren();
}

WDS_DATA_LISTTYPE_BASE* CWDSContainerTypeBase::AddSelected(const WDS_DATA_LISTTYPE_BASE& record)
{
    WDS_DATA_LISTTYPE_BASE* copy = CloneRecord(record);
    m_selected.push_back(copy);
    return copy;
}

void CWDSContainerTypeBase::Collect()
{
    ClearSelected();
    for (auto* child : m_children) {
        for (auto* record : child->GetSelected())
            AddSelected(*record);
    }
}

WDS_DATA_LISTTYPE_BASE* CWDSContainerTypeBase::FindSelected(const WDS_DATA_LISTTYPE_BASE& record)
{
    for (auto* it : m_selected) {
        if (Matches(record, *it))
            return it;
    }
    return nullptr;
}

void CWDSContainerTypeBase::ClearSelected()
{
    for (auto* record : m_selected)
        DeleteRecord(record);
    m_selected.clear();
}

void CWDSContainerTypeBase::AddChild(CWDSListTypeBase* child)
{
    if (child)
        m_children.push_back(child);
}

CWDSListTypeBase* CWDSContainerTypeBase::GetChild(int index)
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return *std::next(m_children.begin(), index);
}

void CWDSContainerTypeBase::RemoveChild(int index)
{
    if (index >= 0 && index < GetChildCount())
        m_children.erase(std::next(m_children.begin(), index));
}

bool CWDSContainerTypeBase::SwapChildren(int i, int j)
{
    int count = GetChildCount();
    if (i < 0 || i >= count || j < 0 || j >= count || i == j)
        return false;
    std::iter_swap(std::next(m_children.begin(), i), std::next(m_children.begin(), j));
    return true;
}

WDS_DATA_LISTTYPE_BASE* CWDSContainerTypeBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_LISTTYPE_BASE>(record);
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectShomonManual::CloneRecord(const WDS_DATA_LISTTYPE_BASE& record)
{
    return CopyRecord<WDS_DATA_SELECTQUESTION>(record);
}

bool CWDSSelectShomonManual::Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b)
{
    auto* x = As<WDS_DATA_SELECTQUESTION>(a);
    auto* y = As<WDS_DATA_SELECTQUESTION>(b);
    return x && y && x->IsSameQuestion(*y) && x->path == y->path;
}
