// The Ichitaro document writer: the open worksheet written into an empty
// Ichitaro document through the automation library. It sets the document
// style from the worksheet's page set-up, walks the top-level paragraphs and
// writes each at Ichitaro's cursor: runs of equal format with their input
// attributes, returns at line ends, tables as ruled boxes, ruby, pictures as
// JPEG files and kunten blocks and formulas as objects of the sibling
// editors built from fragment files in a private temporary folder.
//
// Ichitaro's failures skip the element they occur in; the writer names each
// part it skipped, so that the caller can tell a complete document from one
// that is not, and the teacher what the document lacks.
#pragma once

#include "officeexport/PartLeftOut.h"
#include "officeexport/TaroAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "platform/CStringW.h"
#include "platform/TempFiles.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CEditNode;
class CEditPrint;
class CEditTable;

// Passed by value into every nested call.
struct TaroWriteState {
    LONG indent = 0; // indent of continuation lines (1/100 mm)
    LONG hideAnswers = 0; // characters written as blanks
    LONG suppressBox = 0; // run attributes leave the box argument out
};

// The Ichitaro colour name of an editor colour (0x00BBGGRR).
std::u16string TaroColorName(COLORREF color);
// Ichitaro's decoration code of an underline or line-through kind and width.
LONG TaroLineCode(LONG kind, LONG width);
// The paper name for a page (1/100 mm); empty when none fits.
std::u16string TaroPaperName(LONG width, LONG height, bool vertical);
// The zoom in per cent that shows pixels at display (1/100 mm) on a
// 96 dots-per-inch base; 0 when either size is not positive.
LONG TaroZoomPercent(LONG display, LONG pixels);

// A cursor position in Ichitaro's page, line and column.
struct TaroPosition {
    LONG page = 0, line = 0, column = 0;
    bool operator==(const TaroPosition&) const = default;
};

class CTaroDocumentWriter {
public:
    // library: the "TaroLibrary" object (not taken over).
    CTaroDocumentWriter(CEditPrint& root, LPDISPATCH library, CWordExportProgress* progress);

    // Writes the worksheet; returns normally in every case.
    void ExportToTaro();
    // Elements left out after a failure (none for a complete document),
    // each named.
    int GetSkippedCount() const { return static_cast<int>(m_leftOut.size()); }
    const std::vector<PartLeftOut>& GetPartsLeftOut() const { return m_leftOut; }
    // Messages of the fragment writers, one per line.
    const std::vector<CString>& GetMessages() const { return m_messages; }

    // The steps of the walk (public for their tests).
    void ExportNodeToTaro(CEditNode* node, TaroWriteState state);
    void InsertShiftedRun(const std::u16string& text, LONG shift);
    void ApplyTaroRunFormat(const CEditNode& node, const TaroWriteState& state, BOOL forceBlack);
    void ExportTableToTaro(CEditTable* table, TaroWriteState state);
    void ExportGridTableToTaro(CEditTable* table, TaroWriteState state);
    // Narrows the grid's column widths (half-width columns) of a name box
    // the page made narrower, so that the grid keeps within the text width.
    void GiveWayToThePage(const CEditTable& table, std::vector<LONG>& widths) const;
    void ExportRubyToTaro(CEditNode* ruby, TaroWriteState state);

private:
    void SetDocumentStyle();
    // Page breaks up to the page the editor placed a node on.
    void BreakToPage(LONG page);
    // The alignment of the line of a page paragraph that starts at child
    // index first, given to the line the cursor stands on.
    void AlignLine(const CEditNode& paragraph, int first);
    void WriteChildren(CEditNode* container, TaroWriteState state);
    void FlushRun(CEditNode*& first, std::u16string& text, const TaroWriteState& state);
    void EndLine(const CEditNode& container, int index, const TaroWriteState& state, LONG indent);
    void SendIndent(LONG indent);
    // The editor's indents of the Ichitaro line that child first of
    // paragraph opens; false when the paragraph is not laid out.
    bool SendEditorIndent(const CEditNode& paragraph, int first);
    void WriteKasenLabel(const CEditNode& node);
    void WriteQuestionNumber(CEditNode& number, const TaroWriteState& state, LONG& indent);
    void WritePicture(CEditNode& picture);
    void WriteObject(CEditNode& object);
    void WriteFormula(CEditNode& formula, CEditNode& container, LONG indent);
    // Returns the index of the last child the kunten group took.
    int WriteKuntenGroup(CEditNode& container, int first, LONG indent);
    void EmbedObject(CEditNode& container, const std::vector<CEditNode*>& nodes, LONG width, LONG height, bool formula);
    TaroPosition ReadPosition(LONG indent);
    void JumpTo(const TaroPosition& position);
    LONG AskLong(VARIANT value);
    static std::u16string WrittenText(const CEditNode& node, const TaroWriteState& state);

    CEditPrint& m_root;
    CTaroLibrary m_library;
    CWordExportProgress* m_progress;
    vako::CPrivateTempFolder m_folder;
    std::vector<PartLeftOut> m_leftOut;
    std::vector<CString> m_messages;
    LONG m_nPage = 1; // the page the document's end stands on
    bool m_indentsFromLayout = false; // inside a paragraph that SendEditorIndent sets
};
