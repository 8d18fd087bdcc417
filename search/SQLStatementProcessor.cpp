#include "search/SQLStatementProcessor.h"

namespace {

// "%d," per value, the last comma dropped.
CString JoinValues(const std::vector<int>& values)
{
    CString text;
    for (int value : values) {
        CString item;
        item.Format("%d,", value);
        text += item;
    }
    if (!text.IsEmpty())
        text.Delete(text.GetLength() - 1);
    return text;
}

} // namespace

void RemoveLeadingAnd(CString& text)
{
    if (text.IsEmpty())
        return;
    CString head = text.Left(5);
    head.MakeUpper();
    if (head == " AND ")
        text.Delete(0, 5);
}

void AddWherePrefix(CString& text)
{
    if (text.IsEmpty())
        return;
    CString head = text.Left(5);
    head.MakeUpper();
    if (head != "WHERE")
        text.Insert(0, "WHERE ");
}

// ---- generators

CString CSSGSelectBook::Build() const
{
    CString text;
    if (auto* storage = dynamic_cast<CWDSSelectBook*>(m_storage))
        text.Format(" AND M20SKEY=%d", storage->GetBook());
    return text;
}

int CSSGSelectJoken::PositionCode(const WDS_DATA_SELECTINDEX_BASE& entry)
{
    int code = 0;
    for (int level = 1; level <= entry.GetDepth() && level < WDS_DATA_SELECTINDEX_BASE::kLevels; ++level)
        code = code * 100 + entry.level[level];
    return code;
}

CString CSSGSelectJoken::RangeByContents() const
{
    std::vector<int> codes;
    for (auto* record : Storage()->GetSelected()) {
        if (auto* entry = dynamic_cast<WDS_DATA_SELECTINDEX_BASE*>(record))
            codes.push_back(PositionCode(*entry));
    }
    CString text;
    if (!codes.empty())
        text.Format(" AND M30INDEX IN(%s)", static_cast<const char*>(JoinValues(codes)));
    return text;
}

CString CSSGSelectJoken::RangeByPage() const
{
    CString text;
    text.Format(" AND M30PAGE BETWEEN %.2f AND %.2f", Storage()->GetRangeStart(), Storage()->GetRangeEnd());
    return text;
}

CString CSSGSelectJoken::Levels() const
{
    CWDSSelectJoken* storage = Storage();
    std::vector<int> codes;
    for (int i = 0; i < 2; ++i) {
        if (storage->IsLevelOn(i))
            codes.push_back(CWDSSelectJoken::LevelCode(i));
    }
    CString text;
    if (!storage->AreAllLevelsOn() && !codes.empty())
        text.Format(" AND M30LEVEL IN(0,%s)", static_cast<const char*>(JoinValues(codes)));
    return text;
}

CString CSSGSelectJoken::Targets() const
{
    CWDSSelectJoken* storage = Storage();
    std::vector<int> codes;
    for (int i = 0; i < 3; ++i) {
        if (storage->IsTargetOn(i))
            codes.push_back(CWDSSelectJoken::TargetCode(i));
    }
    CString text;
    if (!storage->AreAllTargetsOn() && !codes.empty())
        text.Format(" AND M30TAISHO IN(%s)", static_cast<const char*>(JoinValues(codes)));
    return text;
}

CString CSSGSelectJoken::Build() const
{
    if (!Storage())
        return CString();
    CString text = Storage()->IsRangeByContents() ? RangeByContents() : RangeByPage();
    text += Levels();
    text += Targets();
    return text;
}

CString CSSGSelectDaimon::CodeList() const
{
    std::vector<int> codes;
    if (auto* storage = dynamic_cast<CWDSListTypeBase*>(m_storage)) {
        for (auto* record : storage->GetSelected()) {
            if (auto* format = dynamic_cast<WDS_DATA_SELECTDAIMON*>(record))
                codes.push_back(format->code);
        }
    }
    return JoinValues(codes);
}

CString CSSGSelectDaimon::FormatList() const
{
    CString text;
    text.Format(" AND M30MSYU IN(%s)", static_cast<const char*>(CodeList()));
    return text;
}

CString CSSGSelectDaimon::TypeList() const
{
    CString text;
    text.Format(" AND M25TAISHO<>0 AND M25DMTYPE IN(%s)", static_cast<const char*>(CodeList()));
    return text;
}

void CSSGSelectQuestionBase::Fill(SSG_SELECT_QUESTION_SQL& statement, const WDS_DATA_SELECTQUESTION_BASE& question)
{
    statement.key = question.key;
    statement.sequence = question.sequence;
    statement.path = question.path;
    int table = question.IsPathZeroOrSpecial() ? 40 : 50;
    CString condition;
    condition.Format("M%dMKEY=%d AND M%dMSEQ=%d", table, question.key, table, question.sequence);
    statement.clause = "WHERE " + condition;
}

void CSSGSelectQuestionBase::Append(const SSG_SELECT_QUESTION_SQL& statement,
    std::vector<SSG_SELECT_QUESTION_SQL*>& statements)
{
    statements.push_back(new SSG_SELECT_QUESTION_SQL(statement));
}

void CSSGSelectQuestionBase::BuildFrom(const WdsRecordList& records,
    std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const
{
    for (auto* record : records) {
        auto* question = dynamic_cast<WDS_DATA_SELECTQUESTION_BASE*>(record);
        if (!question)
            continue;
        SSG_SELECT_QUESTION_SQL statement;
        Fill(statement, *question);
        Append(statement, statements);
    }
}

void CSSGSelectQuestionBase::Build(std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const
{
    if (auto* storage = dynamic_cast<CWDSListTypeBase*>(m_storage))
        BuildFrom(storage->GetSelected(), statements);
}

void CSSGSelectQuestion::Build(std::vector<SSG_SELECT_QUESTION_SQL*>& statements) const
{
    if (auto* container = dynamic_cast<CWDSContainerTypeBase*>(m_storage))
        BuildFrom(container->GetSelected(), statements);
    else
        CSSGSelectQuestionBase::Build(statements);
}

// ---- processor

CSQLStatementProcessorBase::~CSQLStatementProcessorBase()
{
    ClearTexts();
    ClearQuestionStatements();
}

void CSQLStatementProcessorBase::FreeTexts(std::vector<CString*>& texts)
{
    for (CString* text : texts)
        delete text;
    texts.clear();
}

void CSQLStatementProcessorBase::ClearQuestionStatements()
{
    for (auto* statement : m_statements)
        delete statement;
    m_statements.clear();
}

std::vector<CString*>& CSQLStatementProcessorBase::GetTexts()
{
    ClearTexts();
    return m_texts;
}

CWizardDataStorageBase* CSQLStatementProcessorBase::GetStorage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_storages.size()) ? m_storages[index] : nullptr;
}

std::vector<SSG_SELECT_QUESTION_SQL*>& CSQLStatementProcessorBase::BuildQuestionStatements(bool fromPreview)
{
    ClearQuestionStatements();
    CSSGSelectQuestion generator;
    generator.SetStorage(GetStorage(fromPreview ? kStoragePreview : kStorageSubQuestionsManual));
    generator.Build(m_statements);
    return m_statements;
}

CString CSQLStatementProcessorBase::GetBookCondition()
{
    CSSGSelectBook generator;
    generator.SetStorage(GetStorage(kStorageBook));
    return generator.Build();
}

CString CSQLStatementProcessorBase::GetQuestionBookCondition()
{
    CString text = GetBookCondition();
    text.Replace("M20SKEY", "M30SKEY");
    return text;
}

CString CSQLStatementProcessorBase::GetConditions()
{
    CSSGSelectJoken generator;
    generator.SetStorage(GetStorage(kStorageConditions));
    return generator.Build();
}

CString CSQLStatementProcessorBase::GetFormatCondition()
{
    CSSGSelectDaimon generator;
    generator.SetStorage(GetStorage(kStorageFormatsManual));
    return generator.FormatList();
}

CString CSQLStatementProcessorBase::GetTypeCondition()
{
    CSSGSelectDaimon generator;
    generator.SetStorage(GetStorage(kStorageFormatsAuto));
    return generator.TypeList();
}
