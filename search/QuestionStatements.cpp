#include "search/QuestionStatements.h"

namespace QuestionStatements {

namespace {
constexpr const char* kFormatsByTypeHead =
    "SELECT M25MSYU,FIRST(M25MSYUNM) AS M25MSYUNM,FIRST(M25DMTYPE) AS M25DMTYPE,Count(*) AS M30COUNT "
    "FROM Q_M25_DMTYPE INNER JOIN Q_M30_QUESTION ON Q_M25_DMTYPE.M25DMTYPE=Q_M30_QUESTION.M30DMTYPE ";
constexpr const char* kFormatsHead =
    "SELECT M25MSYU,FIRST(M25MSYUNM) AS M25MSYUNM,FIRST(M25DMTYPE) AS M25DMTYPE,FIRST(M25TEXT) AS M25TEXT,"
    "Count(*) AS M30COUNT FROM Q_M25_DAIMON INNER JOIN Q_M30_QUESTION ON Q_M25_DAIMON.M25MSYU=Q_M30_QUESTION.M30MSYU ";
constexpr const char* kGroupByFormat = " GROUP BY M25MSYU";

CString Formatted(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}
} // namespace

CString Where(CString clause)
{
    RemoveLeadingAnd(clause);
    AddWherePrefix(clause);
    return clause;
}

CString Textbooks(CMdbControllerBase& db)
{
    return db.MakeSelect(10, CString());
}

CString Contents(CMdbControllerBase& db, CSQLStatementProcessorBase& sql)
{
    return db.MakeSelect(20, Where(sql.GetBookCondition()));
}

CString FormatsByType(CSQLStatementProcessorBase& sql)
{
    return kFormatsByTypeHead + QuestionCondition(sql) + kGroupByFormat;
}

CString Formats(CSQLStatementProcessorBase& sql)
{
    return kFormatsHead + QuestionCondition(sql) + kGroupByFormat;
}

CString FormatsForAutomaticChoice(CSQLStatementProcessorBase& sql)
{
    return kFormatsHead + Where(sql.GetQuestionBookCondition() + sql.GetConditions() + sql.GetTypeCondition()) +
           kGroupByFormat;
}

CString MainQuestionHeaders(int format)
{
    return Formatted("SELECT * FROM Q_M30_DAIMON WHERE M30MSEQ=0 AND M30MSYU=%d", format);
}

CString QuestionCondition(CSQLStatementProcessorBase& sql)
{
    return Where(sql.GetQuestionBookCondition() + sql.GetConditions());
}

CString FormatQuestionsWhere(const CString& where, int format)
{
    return "SELECT * FROM Q_M30_QUESTION " + where + Formatted(" AND M30MSYU=%d", format);
}

CString FormatQuestions(CSQLStatementProcessorBase& sql, int format)
{
    return FormatQuestionsWhere(QuestionCondition(sql), format);
}

CString FormatHeaderRows(int format)
{
    return Formatted("SELECT * FROM M30 WHERE M30MSYU=%d AND M30MSEQ=0", format);
}

CString Words(CSQLStatementProcessorBase& sql)
{
    return "SELECT DISTINCT TRIM(M30TEXT) AS M30TEXT FROM Q_M30_QUESTION " + QuestionCondition(sql) +
           " AND M30MSEQ<>0";
}

CString QuestionRow(CMdbControllerBase& db, int key, int sequence)
{
    CString where;
    where.Format("WHERE M30MKEY=%d AND M30MSEQ=%d", key, sequence);
    return db.MakeSelect(30, where);
}

CString DataDisc(CMdbControllerBase& db, int path)
{
    return db.MakeSelect(5, Formatted("WHERE M05PATH=%d", path));
}

int BodyTable(const WDS_DATA_SELECTQUESTION_KEY& question)
{
    return question.IsPathZeroOrSpecial() ? 40 : 50;
}

CString QuestionBody(CMdbControllerBase& db, const SSG_SELECT_QUESTION_SQL& statement)
{
    return db.MakeSelect(BodyTable(statement), statement.clause);
}

} // namespace QuestionStatements
