// The register of questions a re-searched print holds that the bank does
// not: the caller marks them with keys from 99980001 or sequences from
// 20001 on. Main questions (sequence 0) and sub-questions get display
// names numbered in the order of the caller's list.
#pragma once

#include "platform/AnsiString.h"

#include <map>
#include <vector>

class SearchInfoWrapper;

struct UnRegEntry {
    int key = 0;
    int second = 0;  // main question: the key again; sub-question: its sequence
    CString name;
    int count = 0;   // main question: sub-question entries under its key
};

class UnRegManager {
public:
    explicit UnRegManager(SearchInfoWrapper* info = nullptr) : m_info(info) {}
    virtual ~UnRegManager() = default;

    virtual void Init();
    virtual int GetMainCount() const { return static_cast<int>(m_mainEntries.size()); }
    virtual void GetMainEntries(UnRegEntry* entries) const;
    virtual int GetSubCount(int key) const;
    virtual void GetSubEntries(int key, UnRegEntry* entries) const;
    virtual UnRegEntry FindMainEntry(int key) const;
    virtual void LoadEntries();
    virtual void CountSubEntries();
    virtual CString NextMainName();
    virtual CString NextSubName();

    // The singleton reads the caller's list from the wrapper it is given.
    static UnRegManager* GetInstance(SearchInfoWrapper* info = nullptr);
    // Deletes the register; the name counters start again with the next call.
    static void Release();

private:
    SearchInfoWrapper* m_info;
    std::vector<UnRegEntry> m_mainEntries;
    std::map<int, std::vector<UnRegEntry>> m_subEntries;
    int m_mainCounter = 0;
    int m_subCounter = 0;
    static UnRegManager* s_instance;
};
