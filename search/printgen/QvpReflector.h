// The re-search carry-over. Into a freshly generated print, QvpReflector
// carries from the previous print the questions the user changed in the
// editor, the name field and the gai sections; QvpForeignFileEraser then
// deletes the side files this generation copied that the new print no
// longer references. QvpMondaiIdTagAnalizer reads a print's question ids.
#pragma once

#include "search/printgen/QvpParser.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Six level codes, key, sequence, changed flag, and a word kept 0.
struct QvpQuestionRecord {
    int codes[6] = {};
    int key = 0;
    int seq = 0;
    int flag = 0;
    int reserved = 0;
};

class QvpMondaiIdTagAnalizer {
public:
    virtual ~QvpMondaiIdTagAnalizer() = default;
    // Nine integers per record, separated by anything that is not a digit;
    // integers after the last full group are ignored. False for empty text.
    virtual bool Parse(std::u16string_view text);
    virtual int GetCount() const { return static_cast<int>(m_records.size()); }
    virtual void CopyRecords(QvpQuestionRecord* destination) const;
    const std::vector<QvpQuestionRecord>& Records() const { return m_records; }

private:
    std::vector<QvpQuestionRecord> m_records;
};

class QvpForeignFileEraser {
public:
    virtual ~QvpForeignFileEraser() = default;
    // Remembers the side files the new print references as generated; only
    // bare names among `copied` (what this generation copied) count.
    virtual bool CollectGenerated(const char* printPath, const IXMLDOMDocumentPtr& document);
    virtual bool EraseForeign(const char* printPath, const IXMLDOMDocumentPtr& document);
    virtual bool CollectReferencedFiles(const char* printPath, const IXMLDOMDocumentPtr& document,
        std::set<std::string>& files);
    virtual bool CollectAttributeValues(const IXMLDOMDocumentPtr& document, std::u16string_view element,
        std::u16string_view attribute, std::vector<std::string>& values);
    virtual std::string GetAttributeNarrow(const IXMLDOMNodePtr& node, std::u16string_view attribute);

    // The side files this generation copied into the print's folder, by
    // bare name: nothing else is ever deleted.
    void SetCopiedFiles(std::set<std::string> names) { m_copied = std::move(names); }
    // A name that stays inside the print's folder: no separator, no drive,
    // not "." or "..".
    static bool IsBareName(const std::string& name);

private:
    std::set<std::string> m_generatedFiles;
    std::set<std::string> m_keptFiles;
    std::set<std::string> m_copied;
};

class QvpReflector : public QvpParser {
public:
    virtual bool Prepare(const char* previousPath, const char* newPath);
    // With a path: saves the new print (under a temporary name, renamed)
    // and erases the foreign side files. Releases both documents.
    virtual bool Finish(const char* newPath);
    virtual bool SelectQuestionElements(const IXMLDOMDocumentPtr& document, std::vector<IXMLDOMNodePtr>& list);
    virtual bool SelectMainTemplates(const IXMLDOMDocumentPtr& document, std::vector<IXMLDOMNodePtr>& list);
    virtual bool ReadQuestionIds(const IXMLDOMDocumentPtr& document, std::vector<QvpQuestionRecord>& records);
    virtual bool ReadQuestionOrder(const IXMLDOMDocumentPtr& document, std::vector<std::pair<int, int>>& order);
    virtual bool CarryAll();
    virtual bool CarryChangedQuestions();
    virtual bool ReplaceQuestionElement(const QvpQuestionRecord& record, size_t index);
    virtual bool CarryQuestionTemplates(const QvpQuestionRecord& record, size_t index);
    virtual int FindNewIndex(const QvpQuestionRecord& record);
    virtual bool ReplaceTemplateContent(const IXMLDOMNodePtr& previous, const IXMLDOMNodePtr& current);
    virtual bool CarryNameField();
    virtual bool CopyNameFieldData();
    virtual bool CopyNameFieldTemplate();
    virtual bool AddNameFieldCall();
    virtual bool UseNameFieldPageMaster();
    virtual bool CarryGaiSections();
    virtual bool CopyGaiData();
    virtual bool CopyGaiTemplates();
    virtual bool CopyGaiCalls();
    virtual bool CopyGaiNodes(std::u16string_view element, std::u16string_view attribute);
    // 1 when carried (or nothing to carry), 0 when the new print was left
    // as the generator wrote it.
    virtual int Reflect(const char* previousPath, const char* newPath);

    QvpForeignFileEraser& Eraser() { return m_eraser; }

private:
    bool m_prepared = false;
    QvpForeignFileEraser m_eraser;
    IXMLDOMDocumentPtr m_previousDoc, m_newDoc;
    std::vector<IXMLDOMNodePtr> m_previousQuestions, m_newQuestions;
    std::vector<IXMLDOMNodePtr> m_previousTemplates, m_newTemplates;
    std::vector<QvpQuestionRecord> m_previousIds, m_newIds;
    std::vector<std::pair<int, int>> m_previousOrder, m_newOrder;
    PrintTemplateIndex m_previousIndex, m_newIndex;
};
