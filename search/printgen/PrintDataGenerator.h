// The print-data generator: turns the chosen questions into one print file
// (UTF-16 XML: the re-search information, one dmon per main question, the
// embedded stylesheet) and copies each question's pictures and objects
// beside it. The base fixes the order of what is written and holds the
// templates; CPrintDataGenerator binds it to the library's services and
// shares the main question's answer field with its sub-questions.
#pragma once

#include "platform/AnsiString.h"
#include "platform/File.h"
#include "platform/ado/Recordset.h"
#include "search/SQLStatementProcessor.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <functional>
#include <string>
#include <vector>

class CPrintDataGeneratorBase {
public:
    virtual ~CPrintDataGeneratorBase() = default;

    // Writes the print file; TRUE with its path, FALSE when generation
    // stopped (the user has been told where there is something to say).
    // A failed generation leaves no print file behind.
    virtual BOOL Generate(CString& outPath);
    // The side files this generation copied, as bare names in the work
    // folder, in the order they were copied.
    const std::vector<std::string>& CopiedSideFiles() const { return m_copiedFiles; }
    // A side file placed beside the print by other means than the copy of
    // a question's pictures.
    void AddCopiedSideFile(const std::string& name) { m_copiedFiles.push_back(name); }
    // 0 B5, 1 A4, 2 B4; any other code selects A4.
    virtual int SetPaperSize(int code);
    virtual void SetPreviewMode(BOOL preview) { m_preview = preview; }
    virtual void SetConversionMode(BOOL conversion) { m_conversion = conversion; }

    // Paper heights and widths in millimetres, by paper-size code.
    static constexpr int kPaperHeight[3] = {257, 297, 364};
    static constexpr int kPaperWidth[3] = {182, 210, 257};

protected:
    using QuestionList = std::vector<SSG_SELECT_QUESTION_SQL*>;

    virtual CString MakeTempFileName() = 0;
    virtual CString MakeOutputFileName() = 0;
    virtual CString GetDataDiscDrive() = 0;
    virtual QuestionList& GetQuestionList() = 0;
    virtual void RegisterTempFile(const CString& path) = 0;
    virtual CString GetWorkFolder() = 0;
    virtual CString GetPictureFolder(BOOL onDisc) = 0;
    virtual int GetPaperSize() { return m_paperSize; }
    virtual int GetPageMargin() { return m_preview ? 2 : 10; }
    virtual void OpenPartFiles(CFile& f1, CFile& f2, CFile& f3);
    virtual void WriteRootTemplateHead(CFile& f1, CFile& f2, CFile& f3);
    virtual BOOL WriteQuestion(int dai, int sub, const SSG_SELECT_QUESTION_SQL& entry, CFile& f1, CFile& f2, CFile& f3);
    // text is null when the column did not hold a string.
    virtual void WritePartData(CFile& file, int part, const std::u16string* text, bool isHeader);
    virtual void WritePartTemplate(CFile& file, int part, const std::u16string* text, const CString& matchTag,
        bool isHeader, bool isRegistered);
    virtual void WritePartDataText(CFile& file, int part, const std::u16string& text, bool isHeader);
    virtual void WritePartTemplateText(CFile& file, int part, const std::u16string& text, bool isHeader);
    virtual void WriteEmptySp(CFile& file);
    virtual void WriteHiddenEmptyBlock(CFile& file);
    virtual void WriteNumberPlaceholder(CFile& file, bool isHeader);
    virtual void WriteNumberBlock(CFile& file, bool isHeader, bool hidden);
    virtual void OnEntryWritten(int key, int sequence) {}
    virtual BOOL CopySideFiles(int key, int sequence, BOOL onDisc);
    virtual _variant_t GetPartData(_RecordsetPtr& rs, int part, int table) = 0;
    virtual _variant_t GetPartTemplate(_RecordsetPtr& rs, int part, int table) = 0;
    virtual void OpenMainQuestion(CFile& file);
    virtual void CloseMainQuestion(CFile& file);
    virtual void WriteRootTemplateTail(CFile& f1, CFile& f2, CFile& f3);
    virtual void ClosePartFiles(CFile& f1, CFile& f2, CFile& f3);
    virtual void WriteSearchInfoFile();
    virtual void WriteSearchInfo(CFile& file) = 0;
    virtual void AssemblePrintFile(CString& outPath);
    virtual void AppendFileBody(CFile& source, CFile& destination) { m_writer.AppendFileBody(source, destination); }
    virtual void WriteBOM(CFile& file) { m_writer.WriteBOM(file); }
    virtual void WriteWide(CFile& file, std::u16string_view text) { m_writer.WriteWide(file, text); }
    virtual void WriteCString(CFile& file, const CString& text) { m_writer.WriteCString(file, text); }
    virtual BOOL IsPreviewMode() { return m_preview; }
    virtual BOOL IsConversionMode() { return m_conversion; }
    virtual BOOL EnsureDataDisc(int pathNumber);
    virtual BOOL OpenQuestionRecord(_RecordsetPtr& rs, const CString& condition, BOOL table40, BOOL onDisc) = 0;
    virtual BOOL OpenTitleRecord(_RecordsetPtr& rs, int pathNumber) = 0;
    virtual BOOL RequestDataDisc(int pathNumber, const CString& title) = 0;
    // After a file handed over: carries over what the previous print holds,
    // then writes the chosen page format and layout. FALSE fails Generate.
    virtual BOOL CarryOverPreviousPrint(const CString& printPath) { return TRUE; }
    virtual BOOL WriteFormat(const CString& printPath) { return TRUE; }
    // Called when Generate fails after the print file was made.
    virtual void DiscardPrintFile(const CString& printPath);

    CString m_dataFile, m_templateFile, m_rootFile, m_searchInfoFile;
    int m_paperSize = 1;
    BOOL m_preview = FALSE;
    BOOL m_conversion = FALSE;

private:
    BOOL WriteQuestions(CFile& f1, CFile& f2, CFile& f3);
    CUnicodeFileGenerator m_writer;
    std::vector<std::string> m_copiedFiles;
};

class CPrintDataGenerator : public CPrintDataGeneratorBase {
public:
    static CPrintDataGenerator* GetInstance();
    static void Release();

    // The main dialog's writer of the re-search information: it owns this
    // hook and sets it while it lives.
    using SearchInfoWriter = std::function<void(CFile&)>;
    void SetSearchInfoWriter(SearchInfoWriter writer) { m_searchInfoWriter = std::move(writer); }
    // The previous print of a re-search (empty: none).
    void SetPreviousPrint(const CString& path) { m_previousPrint = path; }
    const CString& GetPreviousPrint() const { return m_previousPrint; }

protected:
    CString MakeTempFileName() override;
    CString MakeOutputFileName() override;
    CString GetDataDiscDrive() override;
    QuestionList& GetQuestionList() override;
    void RegisterTempFile(const CString& path) override;
    CString GetWorkFolder() override;
    CString GetPictureFolder(BOOL onDisc) override;
    void WritePartData(CFile& file, int part, const std::u16string* text, bool isHeader) override;
    void WritePartTemplate(CFile& file, int part, const std::u16string* text, const CString& matchTag,
        bool isHeader, bool isRegistered) override;
    void WritePartDataText(CFile& file, int part, const std::u16string& text, bool isHeader) override;
    _variant_t GetPartData(_RecordsetPtr& rs, int part, int table) override;
    _variant_t GetPartTemplate(_RecordsetPtr& rs, int part, int table) override;
    void WriteSearchInfo(CFile& file) override;
    BOOL OpenQuestionRecord(_RecordsetPtr& rs, const CString& condition, BOOL table40, BOOL onDisc) override;
    BOOL OpenTitleRecord(_RecordsetPtr& rs, int pathNumber) override;
    BOOL RequestDataDisc(int pathNumber, const CString& title) override;
    BOOL CarryOverPreviousPrint(const CString& printPath) override;
    BOOL WriteFormat(const CString& printPath) override;
    void DiscardPrintFile(const CString& printPath) override;
    virtual void WritePartTemplateBody(CFile& file, int part, const std::u16string* text, bool isHeader,
        bool isRegistered);

    // The folder of a print handed over: a new private folder in the
    // temporary folder, made on first use for one Generate; a re-search
    // never writes into the previous print's folder.
    CString HandOverFolder();
    // After the carry-over of a re-search: the side files the carried
    // content refers to, copied from the previous print's folder into the
    // new print's (never over a file there).
    BOOL CopyCarriedSideFiles(const CString& printPath);

private:
    // The main question's answer field, shared by its sub-questions; one
    // generation's, cleared at every header row.
    std::u16string m_answerFieldData;
    std::u16string m_answerFieldTemplate;
    SearchInfoWriter m_searchInfoWriter;
    CString m_previousPrint;
    CString m_handOverFolder;
    bool m_ownFolder = false;

    static CPrintDataGenerator* s_instance;

public:
    BOOL Generate(CString& outPath) override;
};
