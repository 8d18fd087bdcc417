// The statement processor: turns the wizard's storages into the WHERE-clause
// pieces of the question statements, and makes the statement records that
// select the bodies of the chosen questions. Every value it writes into a
// clause is an integer or the page range, formatted from the storages; no
// text from outside enters a statement.
#pragma once

#include "platform/AnsiString.h"
#include "search/SelectQuestionRecords.h"
#include "search/ServiceSingleton.h"
#include "search/WizardDataStorage.h"

#include <vector>

// Removes a leading " AND " (any case).
void RemoveLeadingAnd(CString& text);
// Puts "WHERE " in front of a text that is not empty and does not begin
// with "WHERE" (any case).
void AddWherePrefix(CString& text);

// A question's identity and the clause that selects its body.
struct SSG_SELECT_QUESTION_SQL : WDS_DATA_SELECTQUESTION_KEY {
    CString clause;
};

class CSQLStatementGeneratorBase {
public:
    virtual ~CSQLStatementGeneratorBase() = default;
    void SetStorage(CWizardDataStorageBase* storage) { m_storage = storage; }
    CWizardDataStorageBase* GetStorage() const { return m_storage; }

protected:
    CWizardDataStorageBase* m_storage = nullptr;
};

class CSSGSelectBook : public CSQLStatementGeneratorBase {
public:
    CString Build() const;
};

class CSSGSelectJoken : public CSQLStatementGeneratorBase {
public:
    CString Build() const;
    CString RangeByContents() const;
    CString RangeByPage() const;
    CString Levels() const;
    CString Targets() const;
    // A content entry's position code: its levels 1 to depth as two-digit
    // groups (level 3 section 2 is 302).
    static int PositionCode(const WDS_DATA_SELECTINDEX_BASE& entry);

private:
    CWDSSelectJoken* Storage() const { return dynamic_cast<CWDSSelectJoken*>(m_storage); }
};

class CSSGSelectDaimon : public CSQLStatementGeneratorBase {
public:
    CString FormatList() const;
    CString TypeList() const;
    CString CodeList() const;
};

class CSSGSelectQuestionBase : public CSQLStatementGeneratorBase {
public:
    virtual void Build(std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const;
    static void Fill(SSG_SELECT_QUESTION_SQL& statement, const WDS_DATA_SELECTQUESTION_BASE& question);
    static void Append(const SSG_SELECT_QUESTION_SQL& statement, std::vector<SSG_SELECT_QUESTION_SQL*>& statements);

protected:
    void BuildFrom(const WdsRecordList& records, std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const;
};

class CSSGSelectQuestion : public CSSGSelectQuestionBase {
public:
    void Build(std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const override;
};

class CSQLStatementProcessorBase {
public:
    virtual ~CSQLStatementProcessorBase();

    virtual void FreeTexts(std::vector<CString*>& texts);
    virtual void ClearTexts() { FreeTexts(m_texts); }
    virtual void ClearQuestionStatements();
    virtual void AddExtra(void* entry) { m_extras.push_back(entry); }
    virtual void RegisterStorage(CWizardDataStorageBase* storage) { m_storages.push_back(storage); }
    virtual void SetValue(int value) { m_value = value; }
    virtual std::vector<CString*>& GetTexts();
    virtual std::vector<SSG_SELECT_QUESTION_SQL*>& BuildQuestionStatements(bool fromPreview);
    virtual CString GetBookCondition();
    virtual CString GetQuestionBookCondition();
    virtual CString GetConditions();
    virtual CString GetFormatCondition();
    virtual CString GetTypeCondition();

    // The storage registered at an index; null when there is none.
    CWizardDataStorageBase* GetStorage(int index) const;
    // Forgets the registered storages (the pages that own them are gone).
    void ClearStorages() { m_storages.clear(); }

private:
    std::vector<CString*> m_texts;
    std::vector<SSG_SELECT_QUESTION_SQL*> m_statements;
    std::vector<void*> m_extras;
    std::vector<CWizardDataStorageBase*> m_storages;
    int m_value = 0;
};

class CSQLStatementProcessor : public CSQLStatementProcessorBase,
                               public CServiceSingleton<CSQLStatementProcessor> {};

// Storage indexes as the main dialog registers them.
enum WizardStorageIndex {
    kStorageBook = 0,
    kStorageConditions = 1,
    kStorageFormatsAuto = 2,
    kStorageSubQuestionsAuto = 3,
    kStorageOutput = 4,
    kStorageFormatsManual = 5,
    kStorageSubQuestionsManual = 6,
    kStoragePreview = 7,
};
