// The storages of the wizard's seven pages, by page number: 0 textbook,
// 1 conditions, 2 formats (automatic), 3 sub-questions (automatic), 4 output,
// 5 formats (manual), 6 sub-questions (manual).
#pragma once

#include "search/SQLStatementProcessor.h"
#include "search/WizardDataStorage.h"

#include <vector>

struct CWizardStorageSet {
    CWDSSelectBook book;
    CWDSSelectJoken conditions;
    CWDSSelectDaimon formatsAuto;
    CWDSSelectShomonAuto subQuestionsAuto;
    CWDSSelectOutput output;
    CWDSSelectDaimon formatsManual;
    CWDSSelectShomonManual subQuestionsManual;

    std::vector<CWizardDataStorageBase*> All()
    {
        return {&book, &conditions, &formatsAuto, &subQuestionsAuto, &output, &formatsManual, &subQuestionsManual};
    }
    // Registers the seven storages in page order, as the main dialog does.
    void RegisterWith(CSQLStatementProcessorBase& processor)
    {
        for (CWizardDataStorageBase* storage : All())
            processor.RegisterStorage(storage);
    }
};
