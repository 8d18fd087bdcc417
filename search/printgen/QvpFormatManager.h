// The page format and per-part layout of the print the wizard is about to
// make, and their writing into a generated print file. The adapters turn
// the wizard's sub-question storages into rows of main and sub questions.
#pragma once

#include "search/printgen/PrintFormatRecords.h"

#include <memory>
#include <string>
#include <vector>

class CWDSSelectShomonAuto;
class CWDSSelectShomonManual;
class CWDSSelectDaimon;
class SearchInfoWrapper;
class CWnd;

class WdsToFormatAdapter {
public:
    virtual ~WdsToFormatAdapter() = default;
    virtual int CountMainQuestions() = 0;
    virtual int CountRows() = 0;
    virtual void FillRows(PartViewRow* rows) = 0;
    virtual void FillQuestionKeys(QuestionKey* keys) = 0;
};

// Simple mode: one main question per requested format, its requested
// count of sub-questions.
class WdsToFormatAdapterRukoA : public WdsToFormatAdapter {
public:
    explicit WdsToFormatAdapterRukoA(CWDSSelectShomonAuto* subQuestions) : m_subQuestions(subQuestions) {}
    int CountMainQuestions() override;
    int CountRows() override;
    void FillRows(PartViewRow* rows) override;
    void FillQuestionKeys(QuestionKey*) override {}

private:
    CWDSSelectShomonAuto* m_subQuestions;
};

// Detailed mode: the chosen rows, main question by main question.
class WdsToFormatAdapterRukoM : public WdsToFormatAdapter {
public:
    WdsToFormatAdapterRukoM(CWDSSelectShomonManual* subQuestions, CWDSSelectDaimon* mainQuestions)
        : m_subQuestions(subQuestions), m_mainQuestions(mainQuestions) {}
    int CountMainQuestions() override;
    int CountRows() override;
    void FillRows(PartViewRow* rows) override;
    void FillQuestionKeys(QuestionKey* keys) override;

private:
    CWDSSelectShomonManual* m_subQuestions;
    CWDSSelectDaimon* m_mainQuestions;
};

class QvpFormatManager {
public:
    static QvpFormatManager* GetInstance();
    // The run's manager; null when none was made.
    static QvpFormatManager* Existing();
    static void Release();
    virtual ~QvpFormatManager() = default;

    // Acts once per call of the library, until Release (later calls only
    // delete the adapter they are given): takes the re-search flag and the adapter,
    // reads the previous print's format, loads the previous question keys.
    virtual void Init(int reSearch, WdsToFormatAdapter* adapter, const char* previousPrintPath);
    virtual void SetAdapter(WdsToFormatAdapter* adapter);
    virtual void RefreshFromWizard();
    // The page-setup sheet over parent; OK takes its values into the edit
    // copy and the saved record, Cancel changes nothing.
    virtual void ShowPageSetupSheet(CWnd* parent);
    // The layout sheet over parent: the pattern, the visibility rows and,
    // for output to the editor (kind 0), the per-main-question widths.
    virtual void ShowLayoutSheet(CWnd* parent, int outputKind);
    // 1 when the settings were written into the file, 0 otherwise.
    virtual int WriteFormatToFile(const char* printPath);
    virtual void ReadFromFile(const char* printPath);
    virtual void LoadPreviousQuestionKeys();
    virtual void BuildPartLayouts(std::vector<PartLayout>& out);
    virtual void SplitWidth(int split, int& questionWidth, int& answerWidth);
    virtual int FindPreviousWidth(const QuestionKey& key, int part);
    // Whether the previous print showed the part of the question key names
    // (1 shown, 0 hidden), -1 when it did not hold that question.
    int FindPreviousVisibility(const QuestionKey& key, int part) const;

    // The caller's blocks the previous question keys come from.
    void SetSearchInfo(const SearchInfoWrapper* info) { m_searchInfo = info; }
    // The sheets' edit copy and the saved record.
    const PageFormat& GetPageFormat() const { return m_pageFormat; }
    // Takes the edit copy back as a sheet's OK does: the saved record is
    // rebuilt from it.
    void ApplyEdit(const PageFormat& edit);
    std::vector<PartViewRow>& ViewRows() { return m_viewRows; }
    std::vector<MainQuestionLayout>& MainLayouts() { return m_mainLayouts; }
    const std::vector<QuestionKey>& CurrentKeys() const { return m_currentKeys; }
    const std::vector<PartLayout>& PreviousLayouts() const { return m_previousLayouts; }
    bool HasPreviousPrint() const { return m_hasPreviousPrint; }

private:
    void CopyToEdit();
    // The previous print's record of the part of the question key names:
    // the n-th key names the n-th question of that print (a main
    // question's own row, then its sub-questions), in whatever order its
    // flow lists the parts (question by question, or part by part when it
    // was arranged for a separate answer sheet). Null when none.
    const PartLayout* FindPreviousPart(const QuestionKey& key, int part) const;

    std::string m_previousPrintPath;
    bool m_hasPreviousPrint = false;
    int m_reSearch = 0;
    PageFormat m_pageFormat;
    std::vector<PartLayout> m_previousLayouts;
    std::vector<QuestionKey> m_previousKeys;
    // The sheets' edit copy: the record, its margins and field sequence.
    PageFormat m_editFormat = EditDefaults();
    bool m_initDone = false;
    static PageFormat EditDefaults()
    {
        PageFormat format;
        format.fieldSequence = 0;
        return format;
    }
    std::vector<PartViewRow> m_viewRows;
    std::vector<MainQuestionLayout> m_mainLayouts;
    std::vector<QuestionKey> m_currentKeys;
    std::unique_ptr<WdsToFormatAdapter> m_adapter;
    const SearchInfoWrapper* m_searchInfo = nullptr;

    static QvpFormatManager* s_instance;
};
