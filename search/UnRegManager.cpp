#include "search/UnRegManager.h"

#include "search/SearchInfo.h"
#include "search/SelectQuestionRecords.h"

#include <algorithm>

UnRegManager* UnRegManager::s_instance = nullptr;

UnRegManager* UnRegManager::GetInstance(SearchInfoWrapper* info)
{
    if (!s_instance)
        s_instance = new UnRegManager(info);
    return s_instance;
}

void UnRegManager::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

void UnRegManager::Init()
{
    LoadEntries();
    CountSubEntries();
}

void UnRegManager::GetMainEntries(UnRegEntry* entries) const
{
    std::copy(m_mainEntries.begin(), m_mainEntries.end(), entries);
}

int UnRegManager::GetSubCount(int key) const
{
    auto it = m_subEntries.find(key);
    return it == m_subEntries.end() ? 0 : static_cast<int>(it->second.size());
}

void UnRegManager::GetSubEntries(int key, UnRegEntry* entries) const
{
    auto it = m_subEntries.find(key);
    if (it != m_subEntries.end())
        std::copy(it->second.begin(), it->second.end(), entries);
}

UnRegEntry UnRegManager::FindMainEntry(int key) const
{
    for (const UnRegEntry& entry : m_mainEntries) {
        if (entry.key == key)
            return entry;
    }
    return UnRegEntry();
}

void UnRegManager::LoadEntries()
{
    if (!m_info)
        return;
    for (int i = 0; i < m_info->GetIdCount(); ++i) {
        int key = m_info->GetIdKey(i);
        int sequence = m_info->GetIdSequence(i);
        if (key < kFirstUnregisteredKey && sequence < kFirstUnregisteredSequence)
            continue;
        if (sequence == 0)
            m_mainEntries.push_back({key, key, NextMainName(), 0});
        else
            m_subEntries[key].push_back({key, sequence, NextSubName(), 0});
    }
}

void UnRegManager::CountSubEntries()
{
    for (UnRegEntry& entry : m_mainEntries)
        entry.count = GetSubCount(entry.key);
}

CString UnRegManager::NextMainName()
{
    CString name;
    name.Format("未登録大問%2d", ++m_mainCounter);
    return name;
}

CString UnRegManager::NextSubName()
{
    CString name;
    name.Format("DB未登録問題%2d", ++m_subCounter);
    return name;
}
