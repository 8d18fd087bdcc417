// The statements the wizard sends to the question bank, composed from the
// storages through the statement processor. Every value in them is an
// integer or the page range.
#pragma once

#include "search/MdbController.h"
#include "search/SQLStatementProcessor.h"

namespace QuestionStatements {

// x without its leading " AND ", with "WHERE " in front.
CString Where(CString clause);

CString Textbooks(CMdbControllerBase& db);                                      // 1
CString Contents(CMdbControllerBase& db, CSQLStatementProcessorBase& sql);      // 2
CString FormatsByType(CSQLStatementProcessorBase& sql);                         // 3
CString Formats(CSQLStatementProcessorBase& sql);                               // 4
CString FormatsForAutomaticChoice(CSQLStatementProcessorBase& sql);             // 5
CString MainQuestionHeaders(int format);                                        // 6
CString FormatQuestions(CSQLStatementProcessorBase& sql, int format);           // 7
CString FormatQuestionsWhere(const CString& where, int format);                 // 7, clause made before
// W(book clause of the question table + conditions).
CString QuestionCondition(CSQLStatementProcessorBase& sql);
CString FormatHeaderRows(int format);                                           // 8
CString Words(CSQLStatementProcessorBase& sql);                                 // 9
CString QuestionRow(CMdbControllerBase& db, int key, int sequence);             // 10
CString DataDisc(CMdbControllerBase& db, int path);                             // 11
// 12: the body of a question; its table is 40 or 50 by the record.
CString QuestionBody(CMdbControllerBase& db, const SSG_SELECT_QUESTION_SQL& statement);
int BodyTable(const WDS_DATA_SELECTQUESTION_KEY& question);

} // namespace QuestionStatements
