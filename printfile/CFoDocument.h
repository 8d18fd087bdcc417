// CFoDocument: a print file turned into the XSL-FO document its own
// stylesheet makes, held in a DOM, with what the HTML and text exporters
// need beside it: the parts of the file's path, the writing direction and,
// for every question part the stylesheet's flow applies, its main-question
// and sub-question numbers (the part table).
#pragma once

#include "platform/AnsiString.h"
#include "platform/Object.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <string>

class CEditPrint;
class CXslApplyTemplates;
class CStringW;

class CFoDocument : public CObject {
public:
    CFoDocument();
    ~CFoDocument() override;
    CFoDocument(const CFoDocument&) = delete;
    CFoDocument& operator=(const CFoDocument&) = delete;

    // Loads the print file at path (code page 932), runs its embedded
    // stylesheet on it and keeps the result: 1 when the FO document and the
    // part table are ready, 0 on any failure (parse errors of the file and
    // of the result, and a failing transformation, are shown in a message
    // box). Meant to be called once.
    virtual int Load(const char* path);

    BOOL IsVertical() const { return m_bVertical; }
    const IXMLDOMDocumentPtr& GetDom() const { return m_pDom; }
    // What the last failed export could not do, in the program's code page.
    const CString& GetFailure() const { return m_strFailure; }

protected:
    // Whether the last Load succeeded; an export without one fails at once.
    BOOL IsLoaded() const { return m_bLoaded; }
    // The start of an export: false for an empty path or without a
    // successful Load; else the delete flag is kept.
    bool BeginExport(const char* path, int deleteFlag);

    // The exporters' scratch root, which holds the part table.
    void MakeScratchRoot();
    void FreeScratchRoot();

    // --- Question numbers. The exporters call EnterFlowPart for each
    // block-container that is a direct child of fo:flow (one per part the
    // flow applies, hidden ones too) and LeaveFlowPart after it; content
    // inside takes that part's numbers, content elsewhere (the name box's
    // static content) and parts beyond the table take 0.
    void EnterFlowPart();
    void LeaveFlowPart();
    LONG CurrentMainNumber() const;
    // 1 question text, 2 answer field, 3 answer, 4 explanation, 5 text box;
    // 0 outside the flow parts.
    LONG CurrentPartKind() const;
    LONG CurrentSubNumber() const;
    // Whether the question numbers of the current content are printed. The
    // print shows them on question text only: in an answer field, an answer,
    // an explanation or a text box of a worksheet without a separate answer
    // sheet they are hidden. Content outside the flow parts shows its
    // numbers.
    bool CurrentPartShowsNumbers() const;
    // Whether an FO element is a direct child of fo:flow.
    static bool IsFlowChild(const IXMLDOMNodePtr& element);

    // The texts of question numbers and points labels, the same in every
    // export: "[n]" (vertical: kanji numeral), "　(n)" (vertical: full-width
    // digits) and the points label of a hai element (empty for type 0 or a
    // type outside 1 to 4).
    CStringW MainNumberText() const;
    CStringW SubNumberText() const;
    CStringW PointsText(const IXMLDOMNodePtr& hai) const;

    // Shows a parse error in a message box, the format taking the code, the
    // line, the position in the line and the reason.
    static void ShowParseError(const char* format, const IXMLDOMParseError& error);
    static constexpr char kXmlParsingError[] =
        "XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s";

    // Records why the export fails and shows it in a message box.
    void ReportFailure(const std::string& what, const std::string& ansiPath);
    // The same for a file or folder the system would not write: after the
    // path, the trouble of the place the error number (errno) tells and
    // what to try there, as a refused save of the worksheet says them.
    void ReportWriteFailure(const std::string& what, const std::string& ansiPath, int error);
    // Deletes the loaded print file when the delete flag is set.
    void DeleteLoadedFile();

    BOOL m_bDelete = 0;   // exports delete the print file and the side files they consume
    CString m_strPath;    // the print file given to Load
    CString m_strDrive;
    CString m_strDir;
    CString m_strFName;
    CString m_strExt;
    IXMLDOMDocumentPtr m_pDom;
    BOOL m_bVertical = 0;
    int m_nBlockContainer = 0; // flow parts met so far
    int m_nPicture = 0;        // the next formula picture's number
    CEditPrint* m_pRoot = nullptr; // scratch root holding the part table; the exporters own it

private:
    bool LoadSteps(const char* path);
    bool BuildPartTable(const IXMLDOMNodePtr& flow);
    const CXslApplyTemplates* CurrentPart() const;

    BOOL m_bLoaded = 0;
    LONG m_nArrangementMode = 0; // the print's separate answer sheet: 0 none
    int m_nCurrentPart = -1; // index of the flow part being exported, -1 outside
    CString m_strFailure;
};
