// CHtmlExporter: a worksheet as one HTML page (UTF-16 with a byte-order
// mark) and a folder of pictures beside it ("<name>.files"): the FO tree
// becomes div, span, sub, sup, ruby, table and img elements with inline
// styles taken from the FO attributes; pictures are copied into the
// folder, embedded objects and formulas drawn into PNG pictures there.
#pragma once

#include "model/CEditMapper.h"
#include "model/ProgramFlags.h"
#include "platform/TempFiles.h"
#include "printfile/CFoDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CStringW;

class CHtmlExporter : public CFoDocument {
public:
    CHtmlExporter();
    ~CHtmlExporter() override;

    // Writes the page at path (code page 932) and its pictures; with
    // deleteFlag set the loaded print file and every side file consumed are
    // deleted. The page is written beside the target and takes its place
    // only when complete. 1 on success; 0 for an empty path, an export
    // without a successful Load, or when a picture cannot be copied, drawn
    // or saved or the page cannot be written (GetFailure says which).
    int Export(const char* path, int deleteFlag);

    // Convert one FO element with its subtree, or a node's children, into
    // nodes appended under an HTML parent; 0 when the element's conversion
    // stopped on an error.
    int ConvertElement(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent);
    int ConvertChildren(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent);

    // What the last export left out of the page and wrote without (a
    // picture whose file is missing or that is reached through a link
    // another user could change, an object reached through such a link),
    // one message each in the words the worksheet's reader uses for it;
    // the program's code page.
    const std::vector<CString>& GetPartsLeftOut() const { return m_partsLeftOut; }

private:
    // A new HTML element as the parent's last child, with the style
    // attribute when the style is not empty.
    IXMLDOMNodePtr AppendElement(const IXMLDOMNodePtr& parent, const char16_t* name,
                                 const std::u16string& style = std::u16string());
    // The width the print gives a question number, in hundredths of a
    // millimetre.
    LONG NumberWidth(const CStringW& text, const char16_t* face) const;
    // The indent an answer field, answer or explanation takes from its
    // question text's number, as a style entry; "" for other parts.
    std::u16string InheritedIndent() const;
    static std::u16string LineSpacingOf(const IXMLDOMNodePtr& container);
    // A line of a part: a block standing in the part's block-container.
    static bool IsLineOfContainer(const IXMLDOMNodePtr& block);
    void ConvertInlineContainer(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent);
    // The inline content of a block and of the blocks in it, without a
    // line of its own.
    void ConvertLineContent(const IXMLDOMNodePtr& block, const IXMLDOMNodePtr& parent);
    // Text of a name-box cell: each run of words in a span that keeps it
    // on one line, the blanks between them as text where lines may break.
    void AppendWholeWords(const IXMLDOMNodePtr& parent, std::u16string_view text);
    void ConvertKanbun(const IXMLDOMNodePtr& kanaRight, const IXMLDOMNodePtr& line, const IXMLDOMNodePtr& kanaLeft,
                       const IXMLDOMNodePtr& parent);
    // Inside an in-sentence answer while the view hides them: its text is
    // written as blanks.
    bool HidesAnswerText() const { return m_nAnswerDepth > 0 && !IsNoteDisplayOn(); }
    void ConvertForeignObject(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent);
    void ConvertGraphic(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent);
    bool CopyPicture(const std::u16string& name, const IXMLDOMNodePtr& img);
    // No name, a name whose file is not there, or one reached through a
    // link another user could change, which is not opened.
    bool IsMissingPicture(const std::u16string& name) const;
    // Records a picture left out, said as the worksheet's reader says it.
    void NotePictureLeftOut(const std::u16string& name);
    // Records a part left out once, however often the page holds it.
    void NoteLeftOut(const CString& told);
    // A picture side file's size from its pixels at 96 dpi; 0 by 0 when it
    // cannot be read.
    SIZE PixelSize(const std::u16string& name) const;
    void ConvertObject(const IXMLDOMNodePtr& object, const IXMLDOMNodePtr& parent);
    void ConvertFormula(const IXMLDOMNodePtr& math, const IXMLDOMNodePtr& parent);
    void AppendNumberSpan(const IXMLDOMNodePtr& parent, const CStringW& text);

    // The picture folder, made when first needed and held open; false (and
    // the export failed) when it cannot be made, or when what stands under
    // its name is not the user's own folder reached without a link. Every
    // picture goes into the folder held as a new file that takes its
    // name's place.
    bool EnsureFolder();
    // A picture written (write gets the path that reopens the new file)
    // into a new file of the picture folder, put in its place only with
    // the page: false (and the export failed) when a folder stands under
    // its name or it cannot be written (failure and failurePath: what to
    // say; error: the error number to tell, -1 for errno).
    bool StagePicture(const std::string& name, const std::function<bool(const std::string&)>& write,
                      const std::string& failure, const std::string& failurePath, int error);
    // Puts the pictures staged in their places, just before the page;
    // false (and the export failed) when one cannot be.
    bool CommitPictures();
    void RemovePartialOutput();
    // Gives every empty element but img a start and an end tag: the page
    // is read by browsers as HTML, where "<span/>" opens a span.
    void WriteEndTagsOfEmptyElements();
    // A side-file name of the print file that may be used: a bare name.
    bool CheckSideFileName(const std::u16string& name);
    // A part of the page being written as a failure names it: the page's
    // path, then the kind of part and its name beside the page ("ws.files/
    // ws-01.png"); the files the page is made from are temporary copies
    // the teacher never asked for.
    std::string PartOfPage(const char* kind, const std::string& name) const;
    // Records the first failure; later ones add nothing.
    void Fail(const std::string& what, const std::string& ansiPath);
    // The same for a file or folder the system would not write, with the
    // error number (errno) that tells why.
    void FailToWrite(const std::string& what, const std::string& ansiPath, int error);
    // Shows the first failure recorded.
    void ReportFirstFailure();

    CString m_strOutPath;
    CString m_strOutDrive;
    CString m_strOutDir;
    CString m_strOutFName;
    CString m_strOutExt;
    CString m_strFolder; // drive + directory + name + ".files"
    IXMLDOMDocumentPtr m_pHtml;
    CEditMapper m_mapper;
    IXMLDOMNodePtr m_partDiv;         // the div of the flow part being converted
    std::map<std::pair<LONG, LONG>, LONG> m_hangings; // question numbers' widths by (main, sub)
    std::u16string m_lineSpacing;     // of the part whose lines are converted
    int m_nAnswerDepth = 0;           // in-sentence answers around the element converted
    bool m_bInNameBox = false;        // converting the static content of the name box
    bool m_bInNameBoxCell = false;    // converting a table cell of the name box
    bool m_bFailed = false;
    bool m_bFolderMade = false;       // this export made the picture folder
    vako::CHeldFolder m_folder;       // the picture folder, once taken
    std::vector<std::unique_ptr<vako::CStagedFile>> m_pictures; // written, not yet in place
    std::vector<std::string> m_copies; // names of the pictures it put in the folder where none stood
    std::vector<CString> m_partsLeftOut;
    std::string m_strFirstFailure;
    std::string m_strFailurePath;
    std::optional<int> m_failureError; // the first failure's error number, when a write failed
};
