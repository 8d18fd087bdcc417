// The Word writer's formats: the font of a run, one-line tables as framed
// text, tables, and ruby as phonetic guides.
#include "officeexport/WordDocumentWriter.h"
#include "officeexport/ExportNodeKinds.h"

#include "model/CEditContainer.h"
#include "model/CEditPrint.h"
#include "model/CEditTable.h"
#include "model/CharClasses.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const VARIANT kMissing = VariantMissing();
constexpr SCODE kMissingElement = static_cast<SCODE>(0x80004003u);

// The face of a LOGFONT with every '@' (vertical-writing mark) removed.
std::string FaceWithoutAt(const LOGFONTA& font)
{
    std::string face(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    face.erase(std::remove(face.begin(), face.end(), '@'), face.end());
    return face;
}

// A second reference to an object, for a wrapper of another kind (late
// binding lets a table answer "Range" and "Select").
LPDISPATCH Shared(LPDISPATCH object)
{
    if (object)
        object->AddRef();
    return object;
}


// The paragraph format every table cell and the table itself get.
void ResetParagraphFormat(CWordParagraphFormat format)
{
    format.SetLeftIndent(0);
    format.SetRightIndent(0);
    format.SetLineSpacingRule(3);
    format.SetLineSpacing(0.5f);
}

// The line count of a cell's first layout box; a cell with no box counts
// as one line.
int CellLineCount(const CEditNode* cell)
{
    const CEditContainer* container = cell ? cell->AsEditContainer() : nullptr;
    const CEditBox* box = container ? container->GetBox(0) : nullptr;
    return box ? box->GetLineCount() : 1;
}

} // namespace

void CWordDocumentWriter::ApplyWordFont(CWordSelection& owner, const CEditNode& node,
                                        const WORD_EXPORT_CONTEXT& context, BOOL forceBlack)
{
    const LOGFONTA& logFont = node.Format().m_logFont;
    CWordFont font(owner.GetFont());
    const char* face = logFont.lfFaceName[0] == '@' ? logFont.lfFaceName + 1 : logFont.lfFaceName;
    font.SetName(face);
    font.SetSize(WordPoints(std::abs(logFont.lfHeight)));
    font.SetColorIndex(forceBlack ? 1 : WordColorIndex(exportkinds::DrawnTextColor(node)));
    font.SetBold(logFont.lfWeight > 400 ? 1 : 0);
    font.SetItalic(logFont.lfItalic != 0 ? 1 : 0);
    font.SetUnderline(WordUnderline(node.Format().m_nUnderlineKind, node.Format().m_nUnderlineWidth));
    font.SetStrikeThrough(node.Format().m_nLineThroughKind > 0 ? 1 : 0);
    font.SetScaling(node.Format().m_nFontStretch == 1 ? 50 : node.Format().m_nFontStretch == 2 ? 200 : 100);
    if (node.Format().m_nBaselineShift == 1) {
        font.SetSubscript(1);
    } else if (node.Format().m_nBaselineShift == 2) {
        font.SetSuperscript(1);
    } else {
        font.SetSubscript(0);
        font.SetSuperscript(0);
    }
    CWordShading shading(font.GetShading());
    const bool patterned = node.Format().m_nBackgroundPattern >= 1 && node.Format().m_nBackgroundPattern <= 6;
    // No background (white) gives index 8, so that a hatch without a
    // background keeps its white ground.
    shading.SetBackgroundPatternColorIndex(WordColorIndex(node.Format().m_crBackground));
    shading.SetTexture(patterned ? -12 : 0);
    if (!context.noCharBorders) {
        CWordBorders borders(font.GetBorders());
        CWordBorder(borders.Item(1)).SetLineStyle(node.Format().m_nBorderKind == 1 ? 1 : 0);
    }
}

bool CWordDocumentWriter::IsWordTable(const CEditTable& table)
{
    if (table.GetRowCount() > 1 || table.GetColumnCount() > 1)
        return true;
    const CEditNode* cell = table.GetEditChild(0);
    return cell && cell->m_nKind == kKindEditCell && CellLineCount(cell) > 1;
}

void CWordDocumentWriter::ExportFrameToWord(CEditTable* table, WORD_EXPORT_CONTEXT context)
{
    if (!table)
        throw COleException(kMissingElement);
    if (IsWordTable(*table)) {
        ExportTableToWord(table, context);
        return;
    }
    CEditNode* cell = table->GetEditChild(0);
    if (!cell)
        throw COleException(kMissingElement);
    CWordSelection selection(FetchSelection());
    auto guarded = [this, table](auto step) {
        try {
            step();
        } catch (const CException&) {
            m_leftOut.push_back(PartOfNode(*table, "frame of"));
        }
    };
    guarded([&] { CWordParagraphFormat(selection.GetParagraphFormat()).SetLeftIndent(WordPoints(context.indent)); });
    guarded([&] { CWordBorder(CWordBorders(CWordFont(selection.GetFont()).GetBorders()).Item(1)).SetLineStyle(1); });
    guarded([&] { ExportNodeToWord(cell, {0, context.blankText, 0, 1}); });
    guarded([&] { CWordBorder(CWordBorders(CWordFont(selection.GetFont()).GetBorders()).Item(1)).SetLineStyle(0); });
}

void CWordDocumentWriter::ExportTableToWord(CEditTable* table, WORD_EXPORT_CONTEXT context)
{
    if (!table)
        throw COleException(kMissingElement);
    const bool vertical = IsVerticalWriting() != FALSE;
    CWordSelection selection(FetchSelection());
    const bool inNameBox = table->FindAncestorByKind(kKindEditKimeiran, TRUE) != nullptr;
    // A table that opens its line goes in before the paragraph the
    // selection stands at the head of: a paragraph mark would stand as an
    // empty line the editor does not have. LibreOffice sets a table in
    // vertical writing over the line before it, so that one empty line
    // stands there, which also keeps the table apart from a table before.
    const bool opensLine = m_tableOpensLine;
    m_tableOpensLine = false;
    if (!opensLine || (vertical && !inNameBox))
        selection.TypeParagraph();
    if (!opensLine && !inNameBox)
        selection.TypeParagraph();
    const RECT margins = m_root.GetMargins();
    const LONG leftLimit = MulDiv(context.indent + margins.left, 72, 2540);
    const LONG rows = table->GetRowCount();
    const LONG columns = table->GetColumnCount();
    const LONG wordRows = vertical ? columns : rows;
    const LONG wordColumns = vertical ? rows : columns;
    CWordTables tables(m_document.GetTables());
    CWordRange range(selection.GetRange());
    CWordTable wordTable(tables.Add(range.m_lpDispatch, wordRows, wordColumns));
    wordTable.PutDispid71(0.0f);
    wordTable.PutDispid72(0.0f);
    wordTable.PutDispid73(0.0f);
    wordTable.PutDispid74(0.0f);
    {
        CWordRange tableRange(CWordSelection(Shared(wordTable.m_lpDispatch)).GetRange());
        tableRange.Select();
        ResetParagraphFormat(CWordParagraphFormat(selection.GetParagraphFormat()));
    }
    wordTable.AutoFitBehavior(1);
    if (vertical) {
        CWordRange(Shared(wordTable.m_lpDispatch)).Select();
        selection.SetOrientation(1);
    }
    // The grid's extents: the rows' heights are used in vertical writing
    // only.
    const size_t slots = static_cast<size_t>(2 * std::max(rows, columns));
    std::vector<LONG> columnWidths(slots, 0);
    std::vector<LONG> rowHeights(slots, 0);
    int totalLines = 0;
    for (LONG r = 0; r < rows; ++r) {
        int rowLines = 1;
        for (LONG c = 0; c < columns; ++c) {
            const CEditNode* cell = table->GetEditChild(static_cast<int>(r * columns + c));
            if (!cell)
                throw COleException(kMissingElement);
            // A name box's cell stands as narrow as the page made it.
            const auto* laidOut = dynamic_cast<const CEditCell*>(cell);
            const LONG w = laidOut ? laidOut->LaidOutWidth() : cell->m_nWidth;
            const LONG h = cell->m_nHeight;
            if (!vertical) {
                columnWidths[static_cast<size_t>(c)] = std::max(columnWidths[static_cast<size_t>(c)], w);
                rowHeights[static_cast<size_t>(r)] = std::max(rowHeights[static_cast<size_t>(r)], h);
            } else {
                const size_t column = static_cast<size_t>(rows - r - 1);
                columnWidths[column] = std::max(columnWidths[column], h);
                rowHeights[static_cast<size_t>(c)] = std::max(rowHeights[static_cast<size_t>(c)], w);
            }
            rowLines = std::max(rowLines, CellLineCount(cell));
        }
        totalLines += rowLines;
    }
    if (vertical) {
        CWordRows wordRowsObject(wordTable.GetRows());
        wordRowsObject.PutDispid0D(0.0f);
        wordRowsObject.PutDispid0E(0.0f);
        wordRowsObject.PutDispid14(0.0f);
        wordRowsObject.PutDispid15(0.0f);
        wordRowsObject.PutDispid11(WordPoints(context.indent));
        const LONG count = wordRowsObject.GetCount();
        for (LONG i = 1; i <= count; ++i) {
            try {
                CWordRow(wordRowsObject.Item(i)).SetHeight(WordPoints(rowHeights[static_cast<size_t>(i - 1)]));
            } catch (const CException&) {
                m_leftOut.push_back(PartOfNode(*table, ("height of row " + std::to_string(i) + " of").c_str()));
            }
        }
    }
    // A horizontal table's columns are as wide as the editor's, as a
    // vertical one's are: fitted to their text, the columns of a table
    // wider than the page would share its width alike and wrap their text.
    if (!vertical || !inNameBox)
        SetColumnWidths(selection, *table, wordTable, columnWidths);
    for (LONG r = 0; r < rows; ++r) {
        for (LONG c = 0; c < columns; ++c) {
            const LONG wordRow = vertical ? c + 1 : r + 1;
            const LONG wordColumn = vertical ? rows - r : c + 1;
            try {
                CWordRange(CWordSelection(wordTable.Cell(wordRow, wordColumn)).GetRange()).Select();
                ResetParagraphFormat(CWordParagraphFormat(selection.GetParagraphFormat()));
            } catch (const CException&) {
                // The content is still written at the selection.
            }
            ExportNodeToWord(table->GetEditChild(static_cast<int>(r * columns + c)),
                             {0, context.blankText, context.cellParagraphs, context.noCharBorders});
        }
    }
    const LONG lastRow = vertical ? columns : rows;
    const LONG lastColumn = vertical ? rows : columns;
    CWordRange(CWordSelection(wordTable.Cell(lastRow, lastColumn)).GetRange()).Select();
    selection.MoveRight(VariantLong(1), VariantLong(2), VariantLong(0));
    if (!vertical) {
        selection.TypeParagraph();
        return;
    }
    for (int i = 0; i < totalLines + 1; ++i) {
        const VARIANT position = selection.GetInformation(5);
        LONG x = 0;
        if (!VariantToLong(position, x) || x <= leftLimit)
            break;
        selection.TypeParagraph();
    }
}

void CWordDocumentWriter::SetColumnWidths(CWordSelection& selection, const CEditTable& table, CWordTable& wordTable,
                                          const std::vector<LONG>& widths)
{
    const LONG columnCount = CWordRows(wordTable.GetDispatchProperty(u"Columns")).GetCount();
    for (LONG j = 1; j <= columnCount && static_cast<size_t>(j) <= widths.size(); ++j) {
        try {
            CWordRange(CWordSelection(wordTable.Cell(1, j)).GetRange()).Select();
            selection.SelectColumn();
            CWordColumns selected(selection.GetColumns());
            selected.PutDispid6A(3);
            selected.PutDispid69(WordPoints(widths[static_cast<size_t>(j - 1)]));
        } catch (const CException&) {
            m_leftOut.push_back(PartOfNode(table, ("width of column " + std::to_string(j) + " of").c_str()));
        }
    }
}

void CWordDocumentWriter::ExportRubyToWord(CEditNode* ruby, WORD_EXPORT_CONTEXT context)
{
    CEditNode* base = ruby ? ruby->GetEditChild(0) : nullptr;
    CEditNode* guide = ruby ? ruby->GetEditChild(1) : nullptr;
    if (!base || !guide)
        throw COleException(kMissingElement);
    CWordSelection selection(FetchSelection());
    // The base is selected by the positions before and after it is typed,
    // whatever its children hold (hidden nodes, surrogate pairs, nested
    // containers).
    std::u16string baseText;
    bool external = false;
    for (int i = 0; i < base->GetChildCount(); ++i) {
        const CEditNode* child = base->GetEditChild(i);
        if (!child || !IsCharacterLeaf(*child) || (child->m_nKind & kKindFlagLineEnd) || !child->IsVisible())
            continue;
        baseText += TypedText(*child, context);
        if (std::strstr(child->Format().m_logFont.lfFaceName, "Korvane"))
            external = true;
    }
    const int shapesBefore = m_nInlineShapes;
    ExportNodeToWord(base, context);
    const int shapesInBase = m_nInlineShapes - shapesBefore;
    const int n = base->GetChildCount() - 1;
    if (n < 1 || (external && !context.blankText))
        return;
    const int m = guide->GetChildCount() - 1;
    if (m < 1)
        return;
    std::u16string guideText;
    for (int i = 0; i < m; ++i) {
        const CEditNode* child = guide->GetEditChild(i);
        if (child && IsCharacterLeaf(*child))
            guideText += TypedText(*child, context);
    }
    const CEditNode* firstGuide = guide->GetEditChild(0);
    const std::string face = FaceWithoutAt(firstGuide->Format().m_logFont);
    const LONG size = std::abs(MulDiv(firstGuide->Format().m_logFont.lfHeight, 72, 2540));
    // The characters the base typed, counted in UTF-16 units as the server
    // counts them, and a character for each picture or object it put in.
    const LONG typed = static_cast<LONG>(baseText.size()) + shapesInBase;
    if (typed < 1)
        return;
    selection.MoveStart(VariantLong(1), VariantLong(-typed));
    CWordRange(selection.GetRange()).PhoneticGuide(guideText, 2, 0, size, face.c_str());
    selection.Move(VariantLong(1), VariantLong(2));
}
