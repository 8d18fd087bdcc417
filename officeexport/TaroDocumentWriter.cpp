#include "officeexport/TaroDocumentWriter.h"

#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CTovikCntrItem.h"
#include "model/CharClasses.h"
#include "model/EditKinds.h"
#include "model/KasenRenbanNumbering.h"
#include "model/ProgramFlags.h"
#include "officeexport/EditorLineIndent.h"
#include "officeexport/ExportNodeKinds.h"
#include "officeexport/FragmentWriter.h"
#include "officeexport/ObjectFragments.h"
#include "officeexport/ObjectPicture.h"
#include "officeexport/GaijiRuns.h"
#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"
#include "platform/PictureCodec.h"
#include "platform/ui/Clipboard.h"
#include "printfile/ExportModelBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace exportkinds;

// A node, file or box the walk needs is not there.
constexpr SCODE kTaroDocumentWriterMissingElement = static_cast<SCODE>(0x80004003u);
// Lines of a page in the document style the writer sets.
constexpr LONG kLinesPerPage = 40;
// The zoom sent: at least 1 %; no more than a page could hold at all.
constexpr LONG kMinZoom = 1;
constexpr LONG kMaxZoom = 100000;

const VARIANT kTaroDocumentWriterMissing = VariantMissing();
VARIANT L(LONG value) { return VariantLong(value); }
VARIANT S(std::u16string_view text) { return VariantString(text); }

std::u16string TaroDocumentWriterFaceWithoutAt(const char* face)
{
    std::u16string name = AnsiToUtf16(face);
    if (!name.empty() && name[0] == u'@')
        name.erase(0, 1);
    return name;
}

// A length of the document (1/100 mm) in whole millimetres, rounded.
LONG RoundedMillimetres(LONG units) { return units >= 0 ? (units + 50) / 100 : -((50 - units) / 100); }

// The indent in half-width columns of a 10.5 pt character.
LONG IndentColumns(LONG indent) { return MulDiv(indent, 2, 371); }

// Where a cell's text starts: one line below and one column right of its
// box's upper-left corner, in Ichitaro's page, line and column.
struct CELLPOS {
    LONG page = 0, line = 0, column = 0;
};

// Widths (half-width columns) and heights (lines) of a cell's content.
struct CellMeasure {
    LONG width = 2;
    LONG lines = 1;
};

CellMeasure MeasureCell(const CEditNode& cell)
{
    CellMeasure measure;
    const CEditContainer* container = cell.AsEditContainer();
    const CEditBox* box = container ? container->GetBox(0) : nullptr;
    if (!box) {
        measure.width = std::max(cell.GetChildCount() - 1, 1) * 2;
        return measure;
    }
    measure.lines = std::max(box->GetLineCount(), 1);
    measure.width = 2;
    for (int i = 0; i < box->GetLineCount(); ++i) {
        const CEditLine* line = box->GetLine(i);
        LONG count = line ? line->m_nChildCount : 0;
        if (i == box->GetLineCount() - 1)
            --count;
        measure.width = std::max(measure.width, std::max(count, LONG {1}) * 2);
    }
    return measure;
}

// The half-width columns a cell's lines take up to their last word (each
// character counted full width, as MeasureCell counts): Ichitaro's blanks
// keep their width, only those after the last word may wrap.
LONG WordColumns(const CEditNode& cell)
{
    const CEditContainer* container = cell.AsEditContainer();
    const CEditBox* box = container ? container->GetBox(0) : nullptr;
    LONG widest = 0;
    for (int i = 0; box && i < box->GetLineCount(); ++i) {
        const CEditLine* line = box->GetLine(i);
        LONG upToWord = 0;
        for (int k = 0; line && k < line->m_nChildCount; ++k) {
            const CEditNode* child = container->GetEditChild(line->m_nFirstChild + k);
            if (child && !CEditContainer::IsLineEnd(*child) && !CEditContainer::IsBlank(*child))
                upToWord = k + 1;
        }
        widest = std::max(widest, upToWord * 2);
    }
    return widest;
}

} // namespace

std::u16string TaroColorName(COLORREF color)
{
    switch (color) {
    case 0x000080: return u"R128G0B0";
    case 0x0000FF: return u"R255G0B0";
    case 0x008000: return u"R0G128B0";
    case 0x00FF00: return u"R0G255B0";
    case 0x008080: return u"R128G128B0";
    case 0x00FFFF: return u"R255G255B0";
    case 0x808080: return u"R128G128B128";
    case 0xFFFFFF: return u"R255G255B255";
    case 0x800000: return u"R0G0B128";
    case 0xFF0000: return u"R0G0B255";
    case 0x800080: return u"R128G0B128";
    case 0xFF00FF: return u"R255G0B255";
    case 0x808000: return u"R0G128B128";
    case 0xFFFF00: return u"R0G255B255";
    case 0xC0C0C0: return u"R192G192B192";
    default: return u"R0G0B0";
    }
}

LONG TaroLineCode(LONG kind, LONG width)
{
    static const LONG kThin[] = {1, 7, 4, 4, 8, 10, 12};
    static const LONG kThick[] = {2, 7, 5, 5, 9, 11, 13};
    if (kind < 1 || kind > 7)
        return 0;
    return width == 1 ? kThin[kind - 1] : kThick[kind - 1];
}

std::u16string TaroPaperName(LONG width, LONG height, bool vertical)
{
    const bool upright = vertical ? height <= width : width <= height;
    const LONG longSide = std::max(width, height);
    const LONG shortSide = std::min(width, height);
    const char16_t* size = nullptr;
    if (longSide > 29700 && shortSide > 21000)
        size = u"B4";
    else if (longSide > 25700 && longSide <= 29700 && shortSide > 18200 && shortSide <= 21000)
        size = u"A4";
    else if (longSide <= 25700 && shortSide <= 18200)
        size = u"B5";
    if (!size)
        return {};
    return std::u16string(size) + (upright ? u" 単票・縦方向" : u" 単票・横方向");
}

LONG TaroZoomPercent(LONG display, LONG pixels)
{
    if (display <= 0 || pixels <= 0)
        return 0;
    // Pixels at 96 per inch; display in 1/100 mm.
    const double percent = static_cast<double>(display) * 96.0 * 100.0 / (2540.0 * static_cast<double>(pixels));
    return static_cast<LONG>(
        std::clamp(std::trunc(percent), static_cast<double>(kMinZoom), static_cast<double>(kMaxZoom)));
}

CTaroDocumentWriter::CTaroDocumentWriter(CEditPrint& root, LPDISPATCH library, CWordExportProgress* progress)
    : m_root(root), m_progress(progress)
{
    if (library)
        library->AddRef();
    m_library.AttachDispatch(library);
}

LONG CTaroDocumentWriter::AskLong(VARIANT value)
{
    LONG out = 0;
    VariantToLong(value, out);
    return out;
}

TaroPosition CTaroDocumentWriter::ReadPosition(LONG indent)
{
    TaroPosition position;
    position.page = AskLong(m_library.GetPage());
    position.line = AskLong(m_library.GetRow());
    position.column = indent < 1 ? AskLong(m_library.GetColumn()) : IndentColumns(indent);
    return position;
}

void CTaroDocumentWriter::JumpTo(const TaroPosition& position)
{
    m_library.Jump(L(position.page), L(position.line), L(position.column));
}

std::u16string CTaroDocumentWriter::WrittenText(const CEditNode& node, const TaroWriteState& state)
{
    const CStringW& text = node.GetText();
    if (!state.hideAnswers)
        return std::u16string(text.View());
    if (text.IsEmpty())
        return std::u16string();
    return IsHalfWidthCode(text.GetAt(0)) ? u" " : u"\x3000";
}

void CTaroDocumentWriter::SetDocumentStyle()
{
    const bool vertical = IsVerticalWriting() != 0;
    m_library.DocumentStyleFont(S(u"ＭＳ 明朝"), S(u"標準"), S(u"Times New Roman"), S(u"標準"), L(11),
                                VariantDouble(10.5), L(3), L(100), L(100));
    m_library.DocumentStyleLayout(L(40), L(40), VariantDouble(m_root.Format().m_nLetterSpacing / 100.0),
                                  VariantDouble(m_root.m_nLineSpacing * 2 / 100.0), L(1), L(vertical ? 2 : 1), L(0));
    const SIZE page = m_root.GetPageSize();
    const std::u16string paper = TaroPaperName(page.cx, page.cy, vertical);
    if (!paper.empty())
        m_library.DocumentStylePaper(S(paper));
    m_library.DocumentStyleDoubleLeaf(L(0), kTaroDocumentWriterMissing, L(1), L(1), L(0));
    const RECT margins = m_root.GetMargins();
    m_library.DocumentStyleMargin(L(margins.top / 100), L(margins.bottom / 100), L(margins.left / 100),
                                  L(margins.right / 100), L(1));
    m_library.DocumentStyleRoman(L(0), L(0), L(0), L(0), L(1), L(0), L(0), L(0), L(1), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, L(0), L(1),
                                 L(1), L(2), L(0), L(1));
    m_library.DocumentStylePage(L(0), L(0), L(1), S(u"- ? -"), L(0), L(0), L(1), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing,
                                kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
    m_library.DocumentStylePageDecoration(L(0), kTaroDocumentWriterMissing, L(1), L(0), kTaroDocumentWriterMissing, L(1), L(0), kTaroDocumentWriterMissing, L(1), L(0),
                                          kTaroDocumentWriterMissing, L(1), L(0), L(0), L(1));
    m_library.SetDocumentStyle();
    if (m_root.GetEffectiveColumnCount() > 1)
        m_library.Columns(L(m_root.GetEffectiveColumnCount()));
    m_library.Jump(L(1), L(1), L(1));
    try {
        if (AskLong(m_library.GetLineType()) == 1)
            m_library.Indent(L(0), L(0), L(0), L(0), L(0), L(1));
    } catch (const COleDispatchException&) {
    }
}

void CTaroDocumentWriter::AlignLine(const CEditNode& paragraph, int first)
{
    const CEditCR* end = LineEndFrom(paragraph, first);
    if (!end)
        return;
    // The alignment goes to the line the cursor stands on; nothing is
    // typed for it, so no blank stays in the paragraph.
    try {
        switch (end->m_nTextAlign) {
        case 0: m_library.FormatLeft(); break;
        case 1: m_library.FormatCenter(kTaroDocumentWriterMissing); break;
        case 2: m_library.FormatRight(kTaroDocumentWriterMissing); break;
        default: break;
        }
    } catch (const COleDispatchException&) {
    }
}

void CTaroDocumentWriter::ExportToTaro()
{
    try {
        SetDocumentStyle();
        const int count = m_root.GetChildCount();
        if (m_progress)
            m_progress->SetRange(count);
        for (int i = 0; i < count; ++i) {
            if (m_progress)
                m_progress->SetPosition(i);
            CEditNode* child = m_root.GetEditChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai)
                BreakToPage(FirstPlacedPage(*child));
            if (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai)
                AlignLine(*child, 0);
            if (child->m_nKind == kKindEditSentence) {
                const auto* paragraph = dynamic_cast<const CEditSentence*>(child);
                ExportNodeToTaro(child, {paragraph ? paragraph->m_nInheritedIndent : 0, 0, 0});
            } else if (child->m_nKind == kKindEditGai) {
                ExportNodeToTaro(child, {0, 0, 0});
                m_library.InsertReturn(L(1), L(1));
            } else if (child->m_nKind == kKindEditKaiPage && PageBreakBeginsPage(m_root, i)) {
                m_library.InsertPage(L(1));
                ++m_nPage;
            }
        }
        // Pages the editor shows without visible text still count.
        BreakToPage(m_root.GetPageCount());
        if (m_root.GetEffectiveColumnCount() > 1)
            return;
        for (LONG page = 1; page <= LastNameBoxPage(m_root); ++page) {
            if (!m_root.GetPageNameBoxFlag(page))
                continue;
            m_library.Jump(L(page), L(1), L(1));
            ExportNodeToTaro(&m_root.GetNameBox(), {0, 0, 0});
        }
    } catch (...) {
        // The rest of the worksheet is left out.
        m_leftOut.push_back({"the rest of the worksheet", {}, {}, m_nPage});
    }
}

void CTaroDocumentWriter::BreakToPage(LONG page)
{
    for (; m_nPage < page; ++m_nPage)
        m_library.InsertPage(L(1));
}

void CTaroDocumentWriter::ExportNodeToTaro(CEditNode* node, TaroWriteState state)
{
    if (!node || !node->IsVisible())
        return;
    if (node->m_nKind == kKindEditTable)
        ExportGridTableToTaro(dynamic_cast<CEditTable*>(node), state);
    else if (IsContainerKind(node->m_nKind))
        WriteChildren(node, state);
}

void CTaroDocumentWriter::FlushRun(CEditNode*& first, std::u16string& text, const TaroWriteState& state)
{
    if (!first)
        return;
    ApplyTaroRunFormat(*first, state, FALSE);
    const LONG shift = first->Format().m_nBaselineShift;
    if (shift == 1 || shift == 2)
        InsertShiftedRun(text, shift);
    else
        m_library.Insert(S(text));
    first = nullptr;
    text.clear();
}

void CTaroDocumentWriter::InsertShiftedRun(const std::u16string& text, LONG shift)
{
    // Typing has no raised or lowered input format, so the run is selected
    // by the positions before and after it and given its position there:
    // a superscript written as a plain digit would change the worksheet.
    TaroPosition start;
    bool located = true;
    try {
        start = ReadPosition(0);
    } catch (const COleDispatchException&) {
        located = false;
    }
    m_library.Insert(S(text));
    if (!located)
        return;
    try {
        const TaroPosition end = ReadPosition(0);
        JumpTo(start);
        m_library.SelectRangeStart(L(1));
        JumpTo(end);
        const VARIANT& m = kTaroDocumentWriterMissing;
        m_library.CharacterAttribute(m, m, m, m, m, m, m, m, m, m, L(shift), m, m, m, m, m, m, m, m, m, m, m, m, m, m, m,
                                     m);
        m_library.CancelSelectRange();
    } catch (const COleDispatchException&) {
    }
}

void CTaroDocumentWriter::SendIndent(LONG indent)
{
    // A laid-out page paragraph takes its indents from the editor's layout.
    if (m_indentsFromLayout)
        return;
    m_library.Indent(L(1), L(indent < 1 ? 0 : indent / 100), L(0), L(0), L(0), L(1));
}

bool CTaroDocumentWriter::SendEditorIndent(const CEditNode& paragraph, int first)
{
    const EditorLineIndent indent = EditorLineIndentAt(paragraph, first);
    if (!indent.known)
        return false;
    // Ichitaro counts indents in whole millimetres.
    const LONG left = RoundedMillimetres(indent.left);
    const LONG firstLine = RoundedMillimetres(indent.left + indent.firstLine) - left;
    try {
        if (AskLong(m_library.GetLineType()) == 1)
            m_library.Indent(L(1), L(left), L(0), L(firstLine), L(0), L(1));
    } catch (const COleDispatchException&) {
    }
    return true;
}

void CTaroDocumentWriter::EndLine(const CEditNode& container, int index, const TaroWriteState&, LONG indent)
{
    const bool cell = container.m_nKind == kKindEditCell;
    if (cell) {
        if (index + 2 < container.GetChildCount())
            m_library.InsertReturn(L(1), L(1));
    } else if (!KeepsLineEndsInline(container.m_nKind)) {
        m_library.InsertReturn(L(1), L(1));
        // Each line of a page paragraph is aligned as the editor aligns it.
        if (AlignsItsLines(container, m_root) && index + 1 < container.GetChildCount())
            AlignLine(container, index + 1);
    }
    // Only a page paragraph's own line ends open lines the layout indents;
    // those of the notes and floats inside it leave the line as it is.
    const bool pageParagraph = container.GetParent() == &m_root && container.m_nKind == kKindEditSentence;
    if (m_indentsFromLayout && pageParagraph && SendEditorIndent(container, index + 1))
        return;
    if (AskLong(m_library.GetLineType()) == 1 && !cell)
        SendIndent(indent);
}

void CTaroDocumentWriter::WriteChildren(CEditNode* container, TaroWriteState state)
{
    CEditNode* runFirst = nullptr;
    std::u16string runText;
    LONG previousStyle = 0;
    // A page of the editor may begin inside a paragraph of the worksheet.
    const bool pageBreaks = container->GetParent() == &m_root && container->m_nKind != kKindEditKimeiran;
    // The paragraph's lines start where the editor starts them; the indents
    // its children would send (in the notes and floats inside it too) are
    // left out while it is written.
    const bool layoutIndents = pageBreaks && container->m_nKind == kKindEditSentence &&
                               SendEditorIndent(*container, 0);
    const bool outerLayoutIndents = m_indentsFromLayout;
    m_indentsFromLayout = m_indentsFromLayout || layoutIndents;
    std::vector<CEditNode*> rightFloats;
    const auto writeRightFloats = [&] {
        FlushRun(runFirst, runText, state);
        for (CEditNode* floating : rightFloats)
            ExportNodeToTaro(floating, state);
        rightFloats.clear();
    };
    CEditNode* current = container;
    try {
        for (int i = 0; i < container->GetChildCount(); ++i) {
            CEditNode* child = container->GetEditChild(i);
            if (!child)
                throw COleException(kTaroDocumentWriterMissingElement);
            current = child;
            if (!child->IsVisible())
                continue;
            if (IsLineEnd(*child) && !rightFloats.empty())
                writeRightFloats();
            if (FloatsRight(*child)) {
                rightFloats.push_back(child);
                continue;
            }
            if (pageBreaks && child->PlacedPage() > m_nPage) {
                FlushRun(runFirst, runText, state);
                BreakToPage(child->PlacedPage());
                if (!layoutIndents || !SendEditorIndent(*container, i)) {
                    if (AskLong(m_library.GetLineType()) == 1)
                        SendIndent(state.indent);
                }
            }
            if (child->m_nKind == kKindEditFloat) {
                // The characters before the float are written first.
                FlushRun(runFirst, runText, state);
                ExportNodeToTaro(child, state);
                previousStyle = 0;
                continue;
            }
            if (container->m_nKind == kKindEditCyukai && !IsNoteDisplayOn())
                state.hideAnswers = 1;
            if (!IsCharacterLeaf(*child))
                FlushRun(runFirst, runText, state);
            if (IsLineEnd(*child)) {
                FlushRun(runFirst, runText, state);
                EndLine(*container, i, state, state.indent);
                previousStyle = 0;
                continue;
            }
            if (IsCharacterLeaf(*child)) {
                const LONG style = child->Format().m_nKasenStyle;
                const bool sameGroup = style == 0 || style == previousStyle;
                if (runFirst && runFirst->IsSameFormat(*child) && sameGroup) {
                    runText += WrittenText(*child, state);
                } else {
                    FlushRun(runFirst, runText, state);
                    runFirst = child;
                    runText = WrittenText(*child, state);
                }
                // The label goes in while the group's text is still
                // pending, so it stands before that text.
                if (style != 0 && style != previousStyle)
                    WriteKasenLabel(*child);
                previousStyle = style;
                continue;
            }
            if (child->m_nKind & kKindFlagMath) {
                WriteFormula(*child, *container, state.indent);
                previousStyle = child->Format().m_nKasenStyle;
                continue;
            }
            switch (child->m_nKind) {
            case kKindEditGraphic: WritePicture(*child); break;
            case kKindEditObject: WriteObject(*child); break;
            case kKindEditTable: ExportTableToTaro(dynamic_cast<CEditTable*>(child), state); break;
            case kKindEditHaiten: {
                const auto* label = dynamic_cast<const CEditHaiten*>(child);
                if (label && (label->m_nHaiP1 > 0 || label->m_nHaiP3 > 0)) {
                    ApplyTaroRunFormat(*child, state, FALSE);
                    m_library.Insert(S(child->TextView()));
                }
                break;
            }
            case kKindEditRuby: ExportRubyToTaro(child, state); break;
            case kKindEditKasen:
            case kKindEditCyukai: ExportNodeToTaro(child, state); break;
            case kKindEditDmonno:
            case kKindEditMonno: WriteQuestionNumber(*child, state, state.indent); break;
            case kKindKanbunBlock: i = WriteKuntenGroup(*container, i, state.indent); break;
            default: break;
            }
            previousStyle = child->Format().m_nKasenStyle;
        }
        current = container;
        writeRightFloats();
    } catch (...) {
        // The rest of this container is left out.
        m_leftOut.push_back(RestOfContainer(*container, *current, runFirst, runText));
    }
    m_indentsFromLayout = outerLayoutIndents;
}

void CTaroDocumentWriter::ApplyTaroRunFormat(const CEditNode& node, const TaroWriteState& state, BOOL forceBlack)
{
    try {
        const LOGFONTA& font = node.Format().m_logFont;
        m_library.InputBold(L(font.lfWeight == 700 ? 1 : 0));
        m_library.InputItalic(L(font.lfItalic));
        const std::u16string colour = forceBlack ? u"R0G0B0" : TaroColorName(DrawnTextColor(node));
        const LONG underline = TaroLineCode(node.Format().m_nUnderlineKind, node.Format().m_nUnderlineWidth);
        const LONG strike = TaroLineCode(node.Format().m_nLineThroughKind, node.Format().m_nLineThroughWidth);
        if (state.suppressBox)
            m_library.InputDecoration(S(colour), kTaroDocumentWriterMissing, L(underline), L(strike), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
        else
            m_library.InputDecoration(S(colour), kTaroDocumentWriterMissing, L(underline), L(strike), kTaroDocumentWriterMissing,
                                      L(node.Format().m_nBorderKind == 1 ? 1 : 0), kTaroDocumentWriterMissing);
        m_library.InputFont(S(TaroDocumentWriterFaceWithoutAt(font.lfFaceName)), kTaroDocumentWriterMissing);
        m_library.InputSizePoint(VariantDouble(std::abs(static_cast<double>(font.lfHeight)) * 72.0 / 2540.0));
    } catch (const COleDispatchException&) {
    }
}

void CTaroDocumentWriter::WriteKasenLabel(const CEditNode& node)
{
    try {
        const CStringW label = KasenRenbanLabelText(node);
        const LONG length = static_cast<LONG>(label.GetLength());
        m_library.InputFont(S(AnsiToUtf16(node.Format().m_szKasenFaceName)), kTaroDocumentWriterMissing);
        m_library.InputBold(L(0));
        m_library.InputItalic(L(0));
        m_library.InputDecoration(S(u"R0G0B0"), kTaroDocumentWriterMissing, L(0), L(0), kTaroDocumentWriterMissing, L(0), kTaroDocumentWriterMissing);
        m_library.Insert(S(label.View()));
        m_library.CursorLeft(L(length));
        m_library.SelectRangeStart(L(1));
        m_library.CursorRight(L(length));
        m_library.CharacterSize(L(IsVerticalWriting() ? 9 : 8), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
        m_library.CancelSelectRange();
        m_library.InputCharacterSize(L(1), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
    } catch (const COleDispatchException&) {
        m_leftOut.push_back(PartOfKasenLabel(node));
    }
}

void CTaroDocumentWriter::WriteQuestionNumber(CEditNode& number, const TaroWriteState& state, LONG& indent)
{
    BorderRestore restore{number, number.m_format};
    if (const auto* numbered = dynamic_cast<const CEditQuestionNumber*>(&number);
        numbered && numbered->GetStyle() == 2) {
        EditFormat framed = number.Format();
        framed.m_nBorderKind = 1;
        framed.m_nBorderWidth = 1;
        number.SetFormat(framed);
    }
    std::u16string text(number.TextView());
    if (!text.empty() && text[0] == u'\x3000') {
        ApplyTaroRunFormat(DefaultSpace(), state, TRUE);
        m_library.Insert(S(u"\x3000"));
        text.erase(0, 1);
    }
    bool trailing = false;
    if (number.m_nKind == kKindEditMonno && text.size() > 1 && text.back() == u'\x3000') {
        text.pop_back();
        trailing = true;
    }
    ApplyTaroRunFormat(number, state, TRUE);
    if (!text.empty())
        m_library.Insert(S(text));
    if (trailing) {
        ApplyTaroRunFormat(DefaultSpace(), state, TRUE);
        m_library.Insert(S(u"\x3000"));
    }
    if (!m_indentsFromLayout && AskLong(m_library.GetLineType()) == 1)
        m_library.Indent(L(0), L(0), L(0), L(0), L(0), L(1));
    indent = number.m_nWidth;
}

void CTaroDocumentWriter::ExportTableToTaro(CEditTable* table, TaroWriteState state)
{
    if (!table)
        return;
    try {
        if (table->GetRowCount() > 1 || table->GetColumnCount() > 1) {
            ExportGridTableToTaro(table, state);
            return;
        }
        CEditNode* cell = table->GetCell(0, 0);
        if (!cell)
            return;
        const CEditContainer* holder = cell->AsEditContainer();
        const CEditBox* box = holder ? holder->GetBox(0) : nullptr;
        if (box && box->GetLineCount() > 1) {
            ExportGridTableToTaro(table, state);
            return;
        }
        try {
            SendIndent(state.indent);
        } catch (const COleDispatchException&) {
        }
        const TaroPosition start = ReadPosition(0);
        ExportNodeToTaro(cell, {0, state.hideAnswers, 1});
        const TaroPosition end = ReadPosition(0);
        JumpTo(start);
        m_library.SelectRangeStart(L(1));
        JumpTo(end);
        const VARIANT& m = kTaroDocumentWriterMissing;
        m_library.CharacterAttribute(m, m, m, m, m, m, m, m, L(1), m, m, m, m, m, m, m, m, m, m, L(1), m, m, m, m, m, m,
                                     m);
        m_library.CancelSelectRange();
    } catch (...) {
        m_leftOut.push_back(PartOfNode(*table));
    }
}

// A name box the page made narrower (its blanks gave way) keeps within the
// text width in Ichitaro's columns too, with its ruled lines and a column
// of room beside each cell's text: the columns give up the columns of
// their blanks, the one with the most first, as the editor's cells do;
// the words keep theirs.
void CTaroDocumentWriter::GiveWayToThePage(const CEditTable& table, std::vector<LONG>& widths) const
{
    bool narrowed = false;
    for (int i = 0; i < table.GetChildCount(); ++i) {
        const auto* cell = dynamic_cast<const CEditCell*>(table.GetEditChild(i));
        narrowed = narrowed || (cell && cell->LaidOutWidth() < cell->m_nWidth);
    }
    if (!narrowed)
        return;
    const LONG columns = table.GetColumnCount();
    LONG excess = -(IndentColumns(m_root.GetBodySize().cx) - 2 * columns - 1);
    for (LONG width : widths)
        excess += width;
    std::vector<LONG> words(widths.size(), 2);
    for (LONG r = 0; r < table.GetRowCount(); ++r) {
        for (LONG c = 0; c < columns; ++c) {
            if (const CEditCell* cell = table.GetCell(r, c))
                words[static_cast<size_t>(c)] = std::max(words[static_cast<size_t>(c)], WordColumns(*cell));
        }
    }
    std::vector<size_t> order(widths.size());
    for (size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return widths[a] - words[a] > widths[b] - words[b]; });
    for (size_t c : order) {
        const LONG taken = std::clamp<LONG>(excess, 0, std::max<LONG>(widths[c] - words[c], 0));
        widths[c] -= taken;
        excess -= taken;
    }
}

void CTaroDocumentWriter::ExportGridTableToTaro(CEditTable* table, TaroWriteState state)
{
    if (!table)
        return;
    const LONG rows = table->GetRowCount();
    const LONG columns = table->GetColumnCount();
    if (rows < 1 || columns < 1)
        return;
    try {
        // 1. Measure.
        std::vector<LONG> widths(static_cast<size_t>(columns), 0);
        std::vector<LONG> heights(static_cast<size_t>(rows), 1);
        LONG total = 0;
        for (LONG r = 0; r < rows; ++r) {
            for (LONG c = 0; c < columns; ++c) {
                CEditNode* cell = table->GetCell(r, c);
                if (!cell)
                    return;
                const CellMeasure measure = MeasureCell(*cell);
                widths[c] = std::max(widths[c], measure.width);
                heights[r] = std::max(heights[r], measure.lines);
            }
            total += heights[r];
        }
        GiveWayToThePage(*table, widths);
        // 2.-4. Make room below the start and come back to it.
        const TaroPosition start = ReadPosition(state.indent);
        m_library.InsertReturn(L(total), L(1));
        if (start.line <= 1)
            m_library.InsertReturn(L(1), L(1));
        JumpTo(start);
        const TaroPosition origin = ReadPosition(0);
        // 5.-7. Draw the boxes.
        m_library.KeisenMode(L(2), L(2), L(3));
        std::vector<CELLPOS> cellPositions(static_cast<size_t>(rows * columns));
        try {
            const TaroPosition draw = ReadPosition(0);
            LONG line = draw.line;
            for (LONG r = 0; r < rows; ++r) {
                LONG column = draw.column;
                for (LONG c = 0; c < columns; ++c) {
                    m_library.Jump(L(draw.page), L(line), L(column));
                    m_library.KeisenStart();
                    cellPositions[static_cast<size_t>(r * columns + c)] = {draw.page, line + 1, column + 1};
                    column += widths[c] + 1;
                    m_library.Jump(L(draw.page), L(line + heights[r]), L(column));
                    m_library.KeisenEnd();
                    m_library.Keisen(L(1), L(1), S(u"R0G0B0"));
                }
                line += heights[r];
            }
        } catch (const COleDispatchException&) {
            m_leftOut.push_back(PartOfNode(*table, "ruled lines of"));
        }
        m_library.CancelMode();
        // 8. Fill the cells.
        LONG line = origin.line;
        for (LONG r = 0; r < rows; ++r) {
            LONG rowLines = 1;
            for (LONG c = 0; c < columns; ++c) {
                CEditNode* cell = table->GetCell(r, c);
                const CELLPOS& position = cellPositions[static_cast<size_t>(r * columns + c)];
                m_library.Jump(L(position.page), L(position.line),
                               L(cellPositions[static_cast<size_t>(r * columns)].column));
                if (c > 0)
                    m_library.RightCell(L(c));
                ExportNodeToTaro(cell, {0, state.hideAnswers, state.suppressBox});
                rowLines = std::max(rowLines, MeasureCell(*cell).lines);
            }
            line += rowLines;
        }
        // 9.-10. Below the table, on the first line that is ordinary text;
        // the search ends when the cursor stops moving or the document's
        // lines are used up.
        m_library.Jump(L(origin.page), L(line + 1), L(origin.column));
        const LONG bound = kLinesPerPage * (std::max(origin.page, LONG {1}) + 1) + total;
        TaroPosition before = ReadPosition(0);
        for (LONG step = 0; step < bound && AskLong(m_library.GetLineType()) != 1; ++step) {
            m_library.CursorDown(kTaroDocumentWriterMissing);
            const TaroPosition after = ReadPosition(0);
            if (after == before)
                break;
            before = after;
        }
    } catch (...) {
        m_leftOut.push_back(PartOfNode(*table));
    }
}

void CTaroDocumentWriter::ExportRubyToTaro(CEditNode* ruby, TaroWriteState state)
{
    try {
        CEditNode* base = ruby ? ruby->GetEditChild(0) : nullptr;
        CEditNode* guide = ruby ? ruby->GetEditChild(1) : nullptr;
        if (!base || !guide)
            throw COleException(kTaroDocumentWriterMissingElement);
        // The base is selected by the positions before and after it is
        // written, whatever its children hold.
        const TaroPosition start = ReadPosition(0);
        ExportNodeToTaro(base, state);
        const TaroPosition end = ReadPosition(0);
        if (guide->GetChildCount() < 2 || base->GetChildCount() < 2)
            return;
        std::u16string text;
        for (int i = 0; i + 1 < guide->GetChildCount(); ++i) {
            const CEditNode* child = guide->GetEditChild(i);
            if (child && IsCharacterLeaf(*child))
                text += WrittenText(*child, state);
        }
        JumpTo(start);
        m_library.SelectRangeStart(L(1));
        JumpTo(end);
        m_library.Ruby(L(1), S(text), L(1), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, L(1));
        m_library.CancelSelectRange();
    } catch (...) {
        m_leftOut.push_back(ruby ? PartOfNode(*ruby) : PartLeftOut{"ruby", {}, {}, 0});
    }
}

void CTaroDocumentWriter::WritePicture(CEditNode& node)
{
    const auto* graphic = dynamic_cast<const CEditGraphic*>(&node);
    // The cursor comes back to where the picture went in, so that the text
    // after it follows it. The indent's column is no place on a line that
    // already holds text (a question number): text typed there would cut
    // the line.
    TaroPosition start;
    try {
        start.page = AskLong(m_library.GetPage());
        start.line = AskLong(m_library.GetRow());
        start.column = AskLong(m_library.GetColumn());
    } catch (const COleDispatchException&) {
    }
    const std::vector<BYTE> dib = graphic && graphic->GetDib() ? GlobalBytes(graphic->GetDib()) : std::vector<BYTE>();
    if (dib.empty())
        return; // a picture frame without a picture
    // Written without loss, as the Word document keeps it: a worksheet's
    // bitmaps are mostly lines and text, which JPEG blurs.
    std::string path = m_folder.CreateUniqueFile("IMG", ".PNG");
    if (!path.empty() && !GetPictureCodec().Save(path, dib.data(), dib.size(), PictureFormat::Png, 0)) {
        ::unlink(path.c_str());
        path.clear();
    }
    if (path.empty()) {
        m_leftOut.push_back(PartOfNode(node));
        return;
    }
    LONG frame = 0;
    try {
        frame = AskLong(m_library.InsertPicture(S(Utf8ToUtf16(path)), L(0), L(1), L(1), L(3), L(0), L(0), L(1)));
    } catch (const COleDispatchException&) {
        m_leftOut.push_back(PartOfNode(node));
    }
    ::unlink(path.c_str());
    LONG page = 0;
    try {
        page = AskLong(m_library.GetPage());
    } catch (const COleDispatchException&) {
    }
    if (frame > 0) {
        const SIZE onPaper = graphic->GetSizeOnPaper(IsVerticalWriting());
        const LONG horizontal = TaroZoomPercent(onPaper.cx, graphic->GetPixelWidth());
        const LONG vertical = TaroZoomPercent(onPaper.cy, graphic->GetPixelHeight());
        if (horizontal > 0 && vertical > 0) {
            try {
                m_library.SelectFrameID(L(frame));
                m_library.ZoomFrameMode(L(1));
                m_library.ZoomFrame(L(horizontal), L(vertical), L(0));
                m_library.CancelMode();
            } catch (const COleDispatchException&) {
            }
            try {
                m_library.CancelSelectFrame();
            } catch (const COleDispatchException&) {
            }
        }
    }
    try {
        if (page >= 1 && page != start.page)
            m_library.Jump(L(page), L(1), L(1));
        else
            m_library.Jump(L(page), L(start.line), L(start.column));
    } catch (const COleDispatchException&) {
    }
}

void CTaroDocumentWriter::WriteObject(CEditNode& node)
{
    // An object without its picture is shown as the editor shows it, a
    // crossed frame of its size.
    ObjectPicture picture = PictureOfObject(node);
    if (picture.dib.empty())
        return; // a blank object
    if (picture.placeholder)
        m_messages.push_back(MissingObjectPictureMessage(node));
    // The object goes to the server directly, never through the user's
    // clipboard.
    CAutomationClipboard::SetData(CF_DIB, std::move(picture.dib));
    try {
        m_library.PasteOLEObject(L(1), L(0), L(3), L(0), L(0), L(1), L(0), kTaroDocumentWriterMissing, kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
    } catch (const COleDispatchException&) {
        m_leftOut.push_back(PartOfNode(node));
    }
    CAutomationClipboard::Clear();
}

void CTaroDocumentWriter::EmbedObject(CEditNode& container, const std::vector<CEditNode*>& nodes, LONG width,
                                      LONG height, bool formula)
{
    const std::string path = WriteObjectFragment(m_root, container, nodes, width, height, formula, m_folder, m_messages);
    struct RemoveFile {
        const std::string& path;
        ~RemoveFile() { ::unlink(path.c_str()); }
    } remove{path};
    m_library.InsertOLEObject(L(2), S(Utf8ToUtf16(path)), L(3), L(0), L(formula ? 2 : 0), L(1), L(0), kTaroDocumentWriterMissing,
                              kTaroDocumentWriterMissing, kTaroDocumentWriterMissing);
}

void CTaroDocumentWriter::WriteFormula(CEditNode& formula, CEditNode& container, LONG indent)
{
    try {
        const auto* holder = container.AsEditContainer();
        const CEditBox* box = holder ? holder->GetBox(formula.BoxIndex()) : nullptr;
        if (!box) {
            m_leftOut.push_back(PartOfNode(formula));
            return;
        }
        const bool inNote = formula.FindAncestorByKind(kKindEditCyukai, TRUE) != nullptr;
        struct RestorePartType {
            CEditNode& node;
            LONG type;
            ~RestorePartType() { node.m_nPartType = type; }
        } restore {formula, formula.m_nPartType};
        if (inNote)
            formula.m_nPartType = PART_TYPE_CYUKAI;
        EmbedObject(container, {&formula}, box->m_nWidth - indent, box->m_nHeight, true);
    } catch (...) {
        m_leftOut.push_back(PartOfNode(formula));
    }
}

int CTaroDocumentWriter::WriteKuntenGroup(CEditNode& container, int first, LONG indent)
{
    const KuntenGroup group = CollectKuntenGroup(container, first);
    const LONG boxIndex = group.nodes.front()->BoxIndex();
    const bool returnAfter = group.returnAfter;
    const int last = group.last;
    try {
        const auto* holder = container.AsEditContainer();
        const CEditBox* box = holder ? holder->GetBox(boxIndex) : nullptr;
        if (!box) {
            m_leftOut.push_back(PartOfNode(*group.nodes.front()));
            return last;
        }
        EmbedObject(container, group.nodes, box->m_nWidth - indent, box->m_nHeight, false);
        if (returnAfter)
            m_library.InsertReturn(L(1), L(1));
    } catch (...) {
        m_leftOut.push_back(PartOfNode(*group.nodes.front()));
    }
    return last;
}
