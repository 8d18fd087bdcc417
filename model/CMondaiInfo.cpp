#include "model/CMondaiInfo.h"

#include "platform/WideCrt.h"

#include <algorithm>
#include <cstdint>

CMondaiInfo::CMondaiInfo(LONG kind) : m_nKind(kind), m_nCodes{kUnregisteredCode, 0, 0, 0, 0, 0} {}

CMondaiInfo::CMondaiInfo(const CMondaiInfo& other) : CObject(), m_nKind(other.m_nKind), m_nCodes{}
{
    CopyFrom(other);
}

CMondaiInfo& CMondaiInfo::operator=(const CMondaiInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CMondaiInfo::CopyFrom(const CMondaiInfo& other)
{
    if (&other == this)
        return;
    m_nKind = other.m_nKind;
    std::copy(std::begin(other.m_nCodes), std::end(other.m_nCodes), std::begin(m_nCodes));
    m_nQuestionId = other.m_nQuestionId;
    m_nSubId = other.m_nSubId;
    m_nChanged = other.m_nChanged;
}

void CMondaiInfo::SetIds(LONG questionId, LONG subId, LONG changed)
{
    m_nQuestionId = questionId;
    m_nSubId = subId;
    m_nChanged = changed;
}

void CMondaiInfo::SetCodes(const LONG codes[kCodeCount])
{
    std::copy(codes, codes + kCodeCount, std::begin(m_nCodes));
}

LONG CMondaiInfo::ParseDecimal(const CStringW& text)
{
    const long value = wcstol(text.GetString(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

void CMondaiInfo::ParseIds(const CStringW& questionId, const CStringW& subId, const CStringW& changed)
{
    m_nQuestionId = ParseDecimal(questionId);
    m_nSubId = ParseDecimal(subId);
    m_nChanged = ParseDecimal(changed);
}

void CMondaiInfo::FormatIds(CStringW& questionId, CStringW& subId, CStringW& changed) const
{
    questionId.Format(u"%08d", static_cast<int>(m_nQuestionId));
    subId.Format(u"%05d", static_cast<int>(m_nSubId));
    changed.Format(u"%d", static_cast<int>(m_nChanged));
}

void CMondaiInfo::ParseAll(const CStringW texts[kValueCount])
{
    int32_t values[kValueCount];
    for (int i = 0; i < kValueCount; ++i)
        values[i] = ParseDecimal(texts[i]);
    SetFromIdNode2(values);
}

void CMondaiInfo::FormatAll(CStringW texts[kValueCount]) const
{
    int32_t values[kValueCount];
    GetIdNode2(values);
    for (int i = 0; i < kValueCount; ++i)
        texts[i].Format(u"%d", static_cast<int>(values[i]));
}

void CMondaiInfo::GetIdNode(MONDAI_ID_NODE& node) const
{
    node.key = static_cast<double>(m_nQuestionId) * 100000.0 + static_cast<double>(m_nSubId);
    node.changed = m_nChanged;
}

void CMondaiInfo::GetIdNode2(int32_t values[kValueCount]) const
{
    for (int i = 0; i < kCodeCount; ++i)
        values[i] = m_nCodes[i];
    values[6] = m_nQuestionId;
    values[7] = m_nSubId;
    values[8] = m_nChanged;
}

void CMondaiInfo::SetFromIdNode2(const int32_t values[kValueCount])
{
    for (int i = 0; i < kCodeCount; ++i)
        m_nCodes[i] = values[i];
    m_nQuestionId = values[6];
    m_nSubId = values[7];
    m_nChanged = values[8];
}

BOOL CMondaiInfo::IsUnregistered() const
{
    if (m_nCodes[0] != kUnregisteredCode)
        return FALSE;
    return std::all_of(m_nCodes + 1, m_nCodes + kCodeCount, [](LONG code) { return code == 0; });
}

BOOL CMondaiInfo::HasSameIds(const CMondaiInfo& other) const
{
    return m_nQuestionId == other.m_nQuestionId && m_nSubId == other.m_nSubId;
}
