// The caller's blocks as the library keeps them: a copy of the input
// (texts and the question list) and the result it hands back after a
// re-search. SearchInfoWrapper owns the storage of the block version.
#pragma once

#include "platform/AnsiString.h"
#include "search/SearchProcBlocks.h"
#include "search/ServiceSingleton.h"

#include <array>
#include <vector>

// Codes 1 to 6, key, sequence, flag, and a tenth word.
typedef std::array<int, 10> SearchIdRecord;

class SearchInfoStrage {
public:
    virtual ~SearchInfoStrage() = default;
    virtual void Load(const void* input, SEARCH_PROC_OUTPUT* output) {}
    virtual CString GetText1() const { return m_text1; }
    virtual CString GetText2() const { return m_text2; }
    virtual CString GetText3() const { return m_text3; }
    virtual int GetIdCount() const { return static_cast<int>(m_ids.size()); }
    virtual SearchIdRecord GetIdRecord(int index) const;
    virtual int GetIdKey(int index) const { return GetIdRecord(index)[6]; }
    virtual int GetIdSequence(int index) const { return GetIdRecord(index)[7]; }
    virtual int GetIdFlag(int index) const { return GetIdRecord(index)[8]; }
    virtual CString FormatIdLine(const int codes[6], int key, int sequence, int kind) { return CString(); }
    virtual void ClearResult() { m_results.clear(); }
    virtual void AddResult(const SearchIdRecord& record) {}
    virtual void BuildResultList() {}
    virtual void SetResultPath(const CString& path);

protected:
    // Takes the blocks once; false when this storage has loaded already or
    // a block is null.
    bool BeginLoad(const void* input, SEARCH_PROC_OUTPUT* output);

    const void* m_input = nullptr;
    SEARCH_PROC_OUTPUT* m_output = nullptr;
    CString m_text1, m_text2, m_text3;
    std::vector<SearchIdRecord> m_ids;
    std::vector<SearchIdRecord> m_results;
    bool m_loaded = false;
};

class SearchInfoStrage10 : public SearchInfoStrage {
public:
    void Load(const void* input, SEARCH_PROC_OUTPUT* output) override;
    CString FormatIdLine(const int codes[6], int key, int sequence, int kind) override;
    void AddResult(const SearchIdRecord& record) override;
    void BuildResultList() override;
    virtual int FindFlag(int key, int sequence) const;
    virtual bool HasFlag(int key, int sequence) const { return FindFlag(key, sequence) != 0; }

protected:
    CString ShortIdLine(int key, int sequence) const;
};

class SearchInfoStrage11 : public SearchInfoStrage10 {
public:
    void Load(const void* input, SEARCH_PROC_OUTPUT* output) override;
    CString FormatIdLine(const int codes[6], int key, int sequence, int kind) override;
    void BuildResultList() override;
    virtual void LoadIdList(const MONDAI_ID_NODE2* first);
    virtual MONDAI_ID_NODE2* MakeResultNodes();
};

class SearchInfoStrage20 : public SearchInfoStrage11 {
public:
    void Load(const void* input, SEARCH_PROC_OUTPUT* output) override;
};

class SearchInfoWrapper : public CServiceSingleton<SearchInfoWrapper> {
public:
    SearchInfoWrapper() = default;
    virtual ~SearchInfoWrapper();
    SearchInfoWrapper(const SearchInfoWrapper&) = delete;
    SearchInfoWrapper& operator=(const SearchInfoWrapper&) = delete;

    // Mode 1, 2 or 3 from the entry point (1.0, 1.1, 2.0); two null blocks
    // make it 0 (a fresh search). Takes the blocks once per call.
    virtual void Init(const void* input, SEARCH_PROC_OUTPUT* output, int mode);
    virtual void SetResultPath(const CString& path);
    virtual CString GetText1() const;
    virtual CString GetText2() const;
    virtual CString GetText3() const;
    virtual int GetIdCount() const;
    virtual SearchIdRecord GetIdRecord(int index) const;
    virtual int GetIdKey(int index) const;
    virtual int GetIdSequence(int index) const;
    virtual int GetIdFlag(int index) const;
    virtual int GetMode() const { return m_mode; }
    virtual bool IsResearch() const { return m_mode > 0; }
    virtual CString FormatIdLine(const int codes[6], int key, int sequence, int kind);
    virtual void ClearResult();
    virtual void AddResult(const int values[10]);
    virtual void BuildResultList();

private:
    SearchInfoStrage* m_storage = nullptr;
    int m_mode = -1;
    bool m_initialized = false;
};
