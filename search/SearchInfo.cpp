#include "search/SearchInfo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum { kKey = 6, kSequence = 7, kFlag = 8, kLink = 9 };

template <class Node>
Node* NewNode()
{
    auto* node = static_cast<Node*>(std::malloc(sizeof(Node)));
    if (!node)
        throw std::bad_alloc();
    std::memset(node, 0, sizeof(Node));
    return node;
}

} // namespace

SearchIdRecord SearchInfoStrage::GetIdRecord(int index) const
{
    if (index < 0 || index >= GetIdCount())
        return SearchIdRecord{};
    return m_ids[index];
}

void SearchInfoStrage::SetResultPath(const CString& path)
{
    if (!m_output)
        return;
    char* copy = static_cast<char*>(std::malloc(path.GetLength() + 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, static_cast<const char*>(path), path.GetLength() + 1);
    std::free(m_output->resultPath);
    m_output->resultPath = copy;
}

bool SearchInfoStrage::BeginLoad(const void* input, SEARCH_PROC_OUTPUT* output)
{
    if (m_loaded)
        return false;
    m_loaded = true;
    if (!input || !output)
        return false;
    m_input = input;
    m_output = output;
    return true;
}

// ---- version 1.0

void SearchInfoStrage10::Load(const void* input, SEARCH_PROC_OUTPUT* output)
{
    if (!BeginLoad(input, output))
        return;
    auto* block = static_cast<const SEARCH_PROC_INPUT*>(input);
    m_text1 = block->text1;
    m_text2 = block->text2;
    m_ids.clear();
    for (const MONDAI_ID_NODE* node = block->list; node; node = node->next) {
        if (!(node->id > 1.0))  // also skips not-a-number
            continue;
        SearchIdRecord record{998, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        double key = std::trunc(node->id * 0.00001);
        record[kKey] = static_cast<int>(key);
        record[kSequence] = static_cast<int>(std::trunc(node->id - key * 100000.0));
        record[kFlag] = node->flag;
        m_ids.push_back(record);
    }
}

int SearchInfoStrage10::FindFlag(int key, int sequence) const
{
    for (const SearchIdRecord& record : m_ids) {
        if (record[kKey] == key && record[kSequence] == sequence)
            return record[kFlag];
    }
    return 0;
}

CString SearchInfoStrage10::ShortIdLine(int key, int sequence) const
{
    CString id, line;
    id.Format("%08d%05d", key, sequence);
    line.Format("%s,%d", static_cast<const char*>(id), HasFlag(key, sequence) ? 1 : 0);
    return line;
}

CString SearchInfoStrage10::FormatIdLine(const int[6], int key, int sequence, int)
{
    return ShortIdLine(key, sequence);
}

void SearchInfoStrage10::AddResult(const SearchIdRecord& record)
{
    SearchIdRecord copy = record;
    copy[kFlag] = FindFlag(copy[kKey], copy[kSequence]);
    m_results.push_back(copy);
}

void SearchInfoStrage10::BuildResultList()
{
    if (!m_output)
        return;
    MONDAI_ID_NODE* next = nullptr;
    for (auto it = m_results.rbegin(); it != m_results.rend(); ++it) {
        auto* node = NewNode<MONDAI_ID_NODE>();
        node->id = (*it)[kKey] * 100000.0 + (*it)[kSequence];
        node->flag = (*it)[kFlag];
        node->next = next;
        next = node;
    }
    m_output->resultList = next;
}

// ---- versions 1.1 and 2.0

void SearchInfoStrage11::Load(const void* input, SEARCH_PROC_OUTPUT* output)
{
    if (!BeginLoad(input, output))
        return;
    auto* block = static_cast<const SEARCH_PROC_INPUT2*>(input);
    m_text1 = block->text1;
    m_text2 = block->text2;
    LoadIdList(block->list);
}

void SearchInfoStrage11::LoadIdList(const MONDAI_ID_NODE2* first)
{
    m_ids.clear();
    for (const MONDAI_ID_NODE2* node = first; node; node = node->next) {
        SearchIdRecord record{};
        std::memcpy(record.data(), node->code, sizeof node->code);
        record[kKey] = node->key;
        record[kSequence] = node->sequence;
        record[kFlag] = node->flag;
        // The link is a pointer and does not fit the record's word; nothing
        // reads it.
        record[kLink] = 0;
        m_ids.push_back(record);
    }
}

CString SearchInfoStrage11::FormatIdLine(const int codes[6], int key, int sequence, int kind)
{
    if (kind == 1)
        return ShortIdLine(key, sequence);
    CString line, item;
    for (int i = 0; i < 6; ++i) {
        item.Format("%d,", codes[i]);
        line += item;
    }
    item.Format("%d,%d,%d", key, sequence, HasFlag(key, sequence) ? 1 : 0);
    return line + item;
}

MONDAI_ID_NODE2* SearchInfoStrage11::MakeResultNodes()
{
    MONDAI_ID_NODE2* next = nullptr;
    for (auto it = m_results.rbegin(); it != m_results.rend(); ++it) {
        auto* node = NewNode<MONDAI_ID_NODE2>();
        std::memcpy(node->code, it->data(), sizeof node->code);
        node->key = (*it)[kKey];
        node->sequence = (*it)[kSequence];
        node->flag = (*it)[kFlag];
        node->next = next;
        next = node;
    }
    return next;
}

void SearchInfoStrage11::BuildResultList()
{
    if (m_output)
        m_output->resultList = MakeResultNodes();
}

void SearchInfoStrage20::Load(const void* input, SEARCH_PROC_OUTPUT* output)
{
    if (!BeginLoad(input, output))
        return;
    auto* block = static_cast<const SEARCH_PROC_INPUT20*>(input);
    m_text1 = block->text1;
    m_text2 = block->text2;
    m_text3 = block->text3;
    LoadIdList(block->list);
}

// ---- wrapper

SearchInfoWrapper::~SearchInfoWrapper()
{
    delete m_storage;
}

void SearchInfoWrapper::Init(const void* input, SEARCH_PROC_OUTPUT* output, int mode)
{
    if (m_initialized)
        return;
    if (!input && !output)
        mode = 0;
    switch (mode) {
    case 1:
        m_storage = new SearchInfoStrage10;
        break;
    case 2:
        m_storage = new SearchInfoStrage11;
        break;
    default:
        m_storage = new SearchInfoStrage20;
        break;
    }
    m_storage->Load(input, output);
    m_mode = mode;
    m_initialized = true;
}

void SearchInfoWrapper::SetResultPath(const CString& path)
{
    if (m_storage)
        m_storage->SetResultPath(path);
}

CString SearchInfoWrapper::GetText1() const
{
    return m_storage ? m_storage->GetText1() : CString();
}

CString SearchInfoWrapper::GetText2() const
{
    return m_storage ? m_storage->GetText2() : CString();
}

CString SearchInfoWrapper::GetText3() const
{
    return m_storage ? m_storage->GetText3() : CString();
}

int SearchInfoWrapper::GetIdCount() const
{
    return m_storage ? m_storage->GetIdCount() : 0;
}

SearchIdRecord SearchInfoWrapper::GetIdRecord(int index) const
{
    return m_storage ? m_storage->GetIdRecord(index) : SearchIdRecord{};
}

int SearchInfoWrapper::GetIdKey(int index) const
{
    return m_storage ? m_storage->GetIdKey(index) : 0;
}

int SearchInfoWrapper::GetIdSequence(int index) const
{
    return m_storage ? m_storage->GetIdSequence(index) : 0;
}

int SearchInfoWrapper::GetIdFlag(int index) const
{
    return m_storage ? m_storage->GetIdFlag(index) : 0;
}

CString SearchInfoWrapper::FormatIdLine(const int codes[6], int key, int sequence, int kind)
{
    return m_storage ? m_storage->FormatIdLine(codes, key, sequence, kind) : CString();
}

void SearchInfoWrapper::ClearResult()
{
    if (m_storage)
        m_storage->ClearResult();
}

void SearchInfoWrapper::AddResult(const int values[10])
{
    if (!m_storage)
        return;
    SearchIdRecord record;
    std::memcpy(record.data(), values, sizeof(int) * 10);
    m_storage->AddResult(record);
}

void SearchInfoWrapper::BuildResultList()
{
    if (m_storage)
        m_storage->BuildResultList();
}
