#include "search/printgen/QvpFormatManager.h"

#include "search/SearchInfo.h"
#include "search/WizardDataStorage.h"
#include "search/printgen/QvpFormatReader.h"
#include "search/printgen/QvpFormatter.h"
#include "search/printsetup/CPropSheetFieldConfig.h"
#include "search/printsetup/CPropSheetPageConfig.h"

#include <algorithm>
#include <utility>

QvpFormatManager* QvpFormatManager::s_instance = nullptr;

int WdsToFormatAdapterRukoA::CountMainQuestions()
{
    int count = 0;
    for (WDS_DATA_LISTTYPE_BASE* record : m_subQuestions->GetSelected())
        if (auto* entry = dynamic_cast<WDS_DATA_SELECTSHOMONAUTO*>(record); entry && entry->count > 0)
            ++count;
    return count;
}

int WdsToFormatAdapterRukoA::CountRows()
{
    int count = 0;
    for (WDS_DATA_LISTTYPE_BASE* record : m_subQuestions->GetSelected())
        if (auto* entry = dynamic_cast<WDS_DATA_SELECTSHOMONAUTO*>(record))
            count += entry->count + 1;
    return count;
}

void WdsToFormatAdapterRukoA::FillRows(PartViewRow* rows)
{
    int d = 0;
    for (WDS_DATA_LISTTYPE_BASE* record : m_subQuestions->GetSelected()) {
        auto* entry = dynamic_cast<WDS_DATA_SELECTSHOMONAUTO*>(record);
        if (!entry)
            continue;
        ++d;
        *rows++ = {d, 0, 1, 0, 0, 0};
        for (int k = 1; k <= entry->count; ++k)
            *rows++ = {d, k, 1, 1, 1, 0};
    }
}

int WdsToFormatAdapterRukoM::CountMainQuestions()
{
    return static_cast<int>(m_mainQuestions->GetSelected().size());
}

int WdsToFormatAdapterRukoM::CountRows()
{
    return static_cast<int>(m_subQuestions->GetSelected().size());
}

void WdsToFormatAdapterRukoM::FillRows(PartViewRow* rows)
{
    int m = 0, k = 0;
    bool first = true;
    int previousFormat = 0;
    for (WDS_DATA_LISTTYPE_BASE* record : m_subQuestions->GetSelected()) {
        auto* question = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
        int format = question ? question->format : 0;
        if (first || format != previousFormat) {
            ++m;
            k = 0;
        } else {
            ++k;
        }
        first = false;
        previousFormat = format;
        *rows++ = k == 0 ? PartViewRow{m, 0, 1, 0, 0, 0} : PartViewRow{m, k, 1, 1, 1, 0};
    }
}

void WdsToFormatAdapterRukoM::FillQuestionKeys(QuestionKey* keys)
{
    for (WDS_DATA_LISTTYPE_BASE* record : m_subQuestions->GetSelected()) {
        auto* question = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
        *keys++ = question ? QuestionKey{question->key, question->sequence} : QuestionKey{};
    }
}

QvpFormatManager* QvpFormatManager::GetInstance()
{
    if (!s_instance)
        s_instance = new QvpFormatManager;
    return s_instance;
}

QvpFormatManager* QvpFormatManager::Existing() { return s_instance; }

void QvpFormatManager::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

void QvpFormatManager::Init(int reSearch, WdsToFormatAdapter* adapter, const char* previousPrintPath)
{
    if (m_initDone) {
        delete adapter;
        return;
    }
    m_reSearch = reSearch;
    m_adapter.reset(adapter);
    m_hasPreviousPrint = false;
    if (previousPrintPath && *previousPrintPath) {
        ReadFromFile(previousPrintPath);
        m_previousPrintPath = previousPrintPath;
        m_hasPreviousPrint = true;
    }
    LoadPreviousQuestionKeys();
    m_initDone = true;
}

void QvpFormatManager::SetAdapter(WdsToFormatAdapter* adapter)
{
    m_adapter.reset(adapter);
}

void QvpFormatManager::RefreshFromWizard()
{
    if (!m_adapter)
        return;
    int n = m_adapter->CountRows();
    std::vector<PartViewRow> rows(static_cast<size_t>(std::max(n, 0)));
    m_adapter->FillRows(rows.data());
    m_viewRows = std::move(rows);
    int m = m_adapter->CountMainQuestions();
    m_mainLayouts.clear();
    for (int i = 1; i <= m; ++i)
        m_mainLayouts.push_back({i, -1});
    if (m_reSearch) {
        std::vector<QuestionKey> keys(m_viewRows.size());
        m_adapter->FillQuestionKeys(keys.data());
        m_currentKeys = std::move(keys);
        // A question the worksheet held shows the parts it showed there,
        // unless the layout sheet sets them otherwise.
        for (size_t i = 0; i < m_viewRows.size(); ++i) {
            for (int part = 0; part < 4; ++part) {
                const int shown = FindPreviousVisibility(m_currentKeys[i], part);
                if (shown >= 0)
                    m_viewRows[i].SetShows(part, shown);
            }
        }
    }
}

void QvpFormatManager::ShowPageSetupSheet(CWnd* parent)
{
    CPropSheetPageConfig sheet(parent);
    PageFormat& edit = m_editFormat;
    sheet.SetMargins(edit.marginTop, edit.marginBottom, edit.marginLeft, edit.marginRight);
    sheet.SetFormat(edit.paperSize, edit.orientation, edit.columns, edit.lineSpacing, edit.letterSpacing);
    sheet.BuildPages();
    if (sheet.DoModal() != IDOK)
        return;
    PageFormat taken = edit;
    sheet.GetMargins(taken.marginTop, taken.marginBottom, taken.marginLeft, taken.marginRight);
    sheet.GetFormat(taken.paperSize, taken.orientation, taken.columns, taken.lineSpacing, taken.letterSpacing);
    ApplyEdit(taken);
}

void QvpFormatManager::ShowLayoutSheet(CWnd* parent, int outputKind)
{
    CPropSheetFieldConfig sheet(parent);
    sheet.SetShowLayoutPage(outputKind == 0);
    sheet.SetPattern(m_editFormat.fieldSequence);
    std::vector<PartViewRow> rows = m_viewRows;
    sheet.SetViewRows(rows.data(), static_cast<int>(rows.size()));
    std::vector<MainQuestionLayout> layouts = m_mainLayouts;
    sheet.SetLayouts(layouts.data(), static_cast<int>(layouts.size()));
    sheet.BuildPages();
    if (sheet.DoModal() != IDOK)
        return;
    PageFormat taken = m_editFormat;
    sheet.GetPattern(taken.fieldSequence);
    sheet.GetViewRows(rows.data());
    sheet.GetLayouts(layouts.data());
    m_viewRows = std::move(rows);
    m_mainLayouts = std::move(layouts);
    ApplyEdit(taken);
}

int QvpFormatManager::WriteFormatToFile(const char* printPath)
{
    if (!printPath || !*printPath)
        return 0;
    int total = 0;
    QvpFormatReader reader;
    if (reader.CountParts(printPath, &total, nullptr, nullptr) < 0)
        total = 0;
    std::vector<PartLayout> records(static_cast<size_t>(total));
    BuildPartLayouts(records);
    QvpFormatter formatter;
    if (formatter.Open(printPath) < 0)
        return 0;
    bool failed = formatter.SetPageFormat(m_pageFormat) < 0;
    failed |= formatter.ApplyPartLayouts(records.data(), static_cast<int>(records.size())) < 0;
    // A failed step leaves the file as the generator wrote it.
    if (failed)
        return 0;
    return formatter.Save(printPath) < 0 ? 0 : 1;
}

void QvpFormatManager::BuildPartLayouts(std::vector<PartLayout>& out)
{
    size_t total = std::min(out.size(), m_viewRows.size() * 4);
    for (size_t i = 0; i < m_viewRows.size(); ++i)
        for (int p = 0; p < 4; ++p)
            if (4 * i + p < total)
                out[4 * i + p] = {m_viewRows[i].mainNo, m_viewRows[i].subNo, p, -1, m_viewRows[i].Shows(p) ? 1 : 0};
    long cursor = -1;
    for (size_t j = 0; j < total; ++j) {
        PartLayout& record = out[j];
        if (record.subNo == 0 && record.part == 0)
            ++cursor;
        int split = cursor >= 0 && static_cast<size_t>(cursor) < m_mainLayouts.size()
                        ? m_mainLayouts[static_cast<size_t>(cursor)].split
                        : -1;
        bool alone = record.subNo == 0 && (j + 4 >= total || out[j + 4].mainNo != record.mainNo);
        if (split != -1 && record.subNo == 0 && !alone) {
            record.width = 0;
        } else if (split != -1) {
            int q = -1, a = -1;
            SplitWidth(split, q, a);
            record.width = record.part == 0 ? q : record.part == 3 ? -1 : a;
        } else if (m_reSearch) {
            QuestionKey key = j / 4 < m_currentKeys.size() ? m_currentKeys[j / 4] : QuestionKey{};
            record.width = FindPreviousWidth(key, record.part);
        } else {
            record.width = -1;
        }
    }
}

void QvpFormatManager::SplitWidth(int split, int& questionWidth, int& answerWidth)
{
    if (split == -1) {
        questionWidth = answerWidth = -1;
        return;
    }
    int size = std::clamp(m_editFormat.paperSize, 0, 2);
    int width = m_editFormat.orientation == 1 ? kFormatPaperHeight[size] : kFormatPaperWidth[size];
    bool twoColumns = m_pageFormat.columns == 1;
    int usable = width - (twoColumns ? 5 : 0) - m_editFormat.marginRight - m_editFormat.marginLeft;
    int column = twoColumns ? usable / 2 : usable;
    questionWidth = 20 + (column - 40) * split / 100;
    answerWidth = column - questionWidth;
}

int QvpFormatManager::FindPreviousWidth(const QuestionKey& key, int part)
{
    const PartLayout* previous = FindPreviousPart(key, part);
    return previous ? previous->width : -1;
}

int QvpFormatManager::FindPreviousVisibility(const QuestionKey& key, int part) const
{
    const PartLayout* previous = FindPreviousPart(key, part);
    return previous ? previous->visible : -1;
}

const PartLayout* QvpFormatManager::FindPreviousPart(const QuestionKey& key, int part) const
{
    if (!m_hasPreviousPrint)
        return nullptr;
    size_t index = m_previousKeys.size();
    for (size_t i = 0; i < m_previousKeys.size() && index == m_previousKeys.size(); ++i) {
        if (m_previousKeys[i].key == key.key && m_previousKeys[i].seq == key.seq)
            index = i;
    }
    std::vector<std::pair<int, int>> questions;
    for (const PartLayout& record : m_previousLayouts)
        questions.emplace_back(record.mainNo, record.subNo);
    std::sort(questions.begin(), questions.end());
    questions.erase(std::unique(questions.begin(), questions.end()), questions.end());
    if (index >= questions.size())
        return nullptr;
    for (const PartLayout& record : m_previousLayouts) {
        if (record.mainNo == questions[index].first && record.subNo == questions[index].second && record.part == part)
            return &record;
    }
    return nullptr;
}

void QvpFormatManager::ReadFromFile(const char* printPath)
{
    QvpFormatReader reader;
    int count = 0;
    if (reader.CountParts(printPath, &count, nullptr, nullptr) < 0)
        return;
    std::vector<PartLayout> records(static_cast<size_t>(count));
    if (reader.ReadAll(printPath, &m_pageFormat, records.data(), count) < 0)
        return;
    m_previousLayouts = std::move(records);
    CopyToEdit();
}

void QvpFormatManager::CopyToEdit()
{
    m_editFormat = m_pageFormat;
}

void QvpFormatManager::ApplyEdit(const PageFormat& edit)
{
    m_editFormat = edit;
    m_pageFormat = edit;
}

void QvpFormatManager::LoadPreviousQuestionKeys()
{
    m_previousKeys.clear();
    if (!m_searchInfo)
        return;
    for (int i = 0; i < m_searchInfo->GetIdCount(); ++i)
        m_previousKeys.push_back({m_searchInfo->GetIdKey(i), m_searchInfo->GetIdSequence(i)});
}
