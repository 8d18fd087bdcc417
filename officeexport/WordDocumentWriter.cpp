#include "officeexport/WordDocumentWriter.h"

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
#include "platform/ui/Clipboard.h"
#include "printfile/ExportModelBuilder.h"

#include <unistd.h>

#include <memory>

namespace {

using namespace exportkinds;

const VARIANT kWordDocumentWriterMissing = VariantMissing();
// A node, file or box the walk needs is not there.
constexpr SCODE kWordDocumentWriterMissingElement = static_cast<SCODE>(0x80004003u);

} // namespace

LONG WordColorIndex(COLORREF color)
{
    static const COLORREF kColors[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
                                       0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};
    for (size_t i = 0; i < sizeof kColors / sizeof kColors[0]; ++i) {
        if (kColors[i] == color)
            return static_cast<LONG>(i + 1);
    }
    return 0;
}

LONG WordUnderline(LONG kind, LONG width)
{
    static const LONG kNormal[] = {1, 3, 4, 7, 9, 10, 11};
    static const LONG kHeavy[] = {6, 3, 20, 23, 25, 26, 27};
    if (kind < 1 || kind > 7)
        return 0;
    return width == 1 ? kNormal[kind - 1] : kHeavy[kind - 1];
}

float WordPoints(LONG units) { return static_cast<float>(static_cast<double>(units) * 72.0 / 2540.0); }

CWordDocumentWriter::CWordDocumentWriter(CEditPrint& root, LPDISPATCH document, CWordExportProgress* progress)
    : m_root(root), m_progress(progress)
{
    if (document)
        document->AddRef();
    m_document.AttachDispatch(document);
}

LPDISPATCH CWordDocumentWriter::FetchSelection()
{
    CWordWindow window(m_document.GetActiveWindow());
    CWordPane pane(window.GetActivePane());
    return pane.GetSelection();
}

std::u16string CWordDocumentWriter::TypedText(const CEditNode& node, const WORD_EXPORT_CONTEXT& context)
{
    const CStringW& text = node.GetText();
    if (!context.blankText)
        return std::u16string(text.View());
    if (text.IsEmpty())
        return std::u16string();
    return IsHalfWidthCode(text.GetAt(0)) ? u" " : u"\x3000";
}

void CWordDocumentWriter::SetUpPage(CWordSelection& selection)
{
    CWordPageSetup setup(m_document.GetPageSetup());
    CWordLineNumbering(setup.GetLineNumbering()).SetActive(0);
    setup.SetOrientation(0);
    const RECT margins = m_root.GetMargins();
    setup.SetTopMargin(WordPoints(margins.top));
    setup.SetBottomMargin(WordPoints(margins.bottom));
    setup.SetLeftMargin(WordPoints(margins.left));
    setup.SetRightMargin(WordPoints(margins.right));
    setup.SetGutter(0);
    setup.SetHeaderDistance(0);
    setup.SetFooterDistance(0);
    const SIZE page = m_root.GetPageSize();
    setup.SetPageWidth(WordPoints(page.cx));
    setup.SetPageHeight(WordPoints(page.cy));
    setup.SetFirstPageTray(0);
    setup.SetOtherPagesTray(0);
    setup.SetSectionStart(2);
    setup.SetOddAndEvenPagesHeaderFooter(0);
    setup.SetDifferentFirstPageHeaderFooter(0);
    setup.SetVerticalAlignment(0);
    setup.SetSuppressEndnotes(0);
    setup.SetMirrorMargins(0);
    setup.SetTwoPagesOnOne(FALSE);
    setup.PutDispid83(0);
    selection.SetOrientation(IsVerticalWriting() ? 1 : 0);
    CWordTextColumns(setup.GetTextColumns()).SetCount(m_root.GetEffectiveColumnCount() > 1 ? 2 : 1);
    CWordRange whole(m_document.Range(kWordDocumentWriterMissing, kWordDocumentWriterMissing));
    whole.Select();
    CWordParagraphFormat format(selection.GetParagraphFormat());
    format.SetLeftIndent(0);
    format.SetRightIndent(0);
    format.SetLineSpacingRule(3);
    format.SetLineSpacing(0.5f);
}

void CWordDocumentWriter::ExportToWord()
{
    try {
        CWordSelection selection(FetchSelection());
        try {
            SetUpPage(selection);
        } catch (const CException&) {
            // The page set-up ends; the content is still written.
            m_leftOut.push_back({"page set-up", {}, {}, 0});
        }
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
                BreakToPage(selection, FirstPlacedPage(*child));
            if (child->m_nKind == kKindEditSentence) {
                auto* paragraph = dynamic_cast<CEditSentence*>(child);
                CWordParagraphFormat(selection.GetParagraphFormat()).SetAlignment(WordLineAlignment(*child, 0));
                ExportNodeToWord(child, {paragraph ? paragraph->m_nInheritedIndent : 0, 0, 1, 0});
            } else if (child->m_nKind == kKindEditGai) {
                // It takes no indents from the layout: a name box in front
                // of it leaves it as it is.
                m_pageHeadIndents.try_emplace(m_nPage);
                AlignLine(selection, *child, 0);
                ExportNodeToWord(child, {0, 0, 1, 0});
                selection.TypeParagraph();
            } else if (child->m_nKind == kKindEditKaiPage && PageBreakBeginsPage(m_root, i)) {
                selection.InsertBreak(VariantLong(7));
                ++m_nPage;
            }
        }
        // Pages the editor shows without visible text still count.
        BreakToPage(selection, m_root.GetPageCount());
        CWordParagraphFormat format(selection.GetParagraphFormat());
        format.SetLeftIndent(0);
        format.SetRightIndent(0);
        // The last paragraph's hanging first line is no name box's.
        format.SetFirstLineIndent(0);
        if (m_root.GetEffectiveColumnCount() <= 1) {
            for (LONG page = 1; page <= LastNameBoxPage(m_root); ++page) {
                if (m_root.GetPageNameBoxFlag(page))
                    WriteNameBoxAtPage(selection, page);
            }
        }
    } catch (...) {
        // The rest of the worksheet is left out.
        m_leftOut.push_back({"the rest of the worksheet", {}, {}, m_nPage});
    }
}

LONG CWordDocumentWriter::WordLineAlignment(const CEditNode& paragraph, int first)
{
    // Left, centre, right, justified and distributed are Word's own; a
    // bulleted line, or none, is justified.
    const CEditCR* lineEnd = LineEndFrom(paragraph, first);
    return lineEnd && lineEnd->m_nTextAlign >= 0 && lineEnd->m_nTextAlign <= 4 ? lineEnd->m_nTextAlign : 3;
}

void CWordDocumentWriter::AlignLine(CWordSelection& selection, const CEditNode& paragraph, int first)
{
    try {
        CWordParagraphFormat(selection.GetParagraphFormat()).SetAlignment(WordLineAlignment(paragraph, first));
    } catch (const CException&) {
        PartLeftOut alignment = PartOfNode(paragraph, "alignment of a line of");
        if (const CEditNode* opening = paragraph.GetEditChild(first))
            alignment.page = opening->PlacedPage();
        m_leftOut.push_back(alignment);
    }
}

void CWordDocumentWriter::BreakToPage(CWordSelection& selection, LONG page)
{
    for (; m_nPage < page; ++m_nPage)
        selection.InsertBreak(VariantLong(7));
}

void CWordDocumentWriter::ExportNodeToWord(CEditNode* node, WORD_EXPORT_CONTEXT context)
{
    if (!node || !node->IsVisible())
        return;
    try {
        CWordSelection selection(FetchSelection());
        try {
            CWordFont(selection.GetFont()).SetName("Korvane Gaiji");
            selection.TypeText(u" ");
            selection.TypeBackspace();
        } catch (const CException&) {
        }
        if (node->m_nKind == kKindEditTable)
            ExportTableToWord(dynamic_cast<CEditTable*>(node), context);
        else if (IsContainerKind(node->m_nKind))
            WriteChildren(node, context);
    } catch (...) {
        m_leftOut.push_back(PartOfNode(*node));
    }
}

void CWordDocumentWriter::WriteRun(CWordSelection& selection, CEditNode*& first, std::u16string& text,
                                   const WORD_EXPORT_CONTEXT& context)
{
    if (!first)
        return;
    ApplyWordFont(selection, *first, context, FALSE);
    selection.TypeText(text);
    first = nullptr;
    text.clear();
}

void CWordDocumentWriter::SetLeftIndent(CWordSelection& selection, LONG units)
{
    // A laid-out page paragraph takes its indents from the editor's layout.
    if (m_indentsFromLayout)
        return;
    try {
        CWordParagraphFormat(selection.GetParagraphFormat()).SetLeftIndent(WordPoints(units));
    } catch (const CException&) {
    }
}

bool CWordDocumentWriter::ApplyEditorIndent(CWordSelection& selection, const CEditNode& paragraph, int first)
{
    const EditorLineIndent indent = EditorLineIndentAt(paragraph, first);
    if (!indent.known)
        return false;
    // The page's first paragraph is the first to get its indents once the
    // page has begun.
    m_pageHeadIndents.try_emplace(m_nPage, indent);
    SetIndents(selection, indent.left, indent.firstLine);
    return true;
}

void CWordDocumentWriter::SetIndents(CWordSelection& selection, LONG left, LONG firstLine)
{
    try {
        CWordParagraphFormat format(selection.GetParagraphFormat());
        format.SetLeftIndent(WordPoints(left));
        format.SetFirstLineIndent(WordPoints(firstLine));
    } catch (const CException&) {
    }
}

void CWordDocumentWriter::WriteNameBoxAtPage(CWordSelection& selection, LONG page)
{
    COleDispatchDriver(selection.GoTo(VariantLong(1), VariantLong(2), kWordDocumentWriterMissing, VariantLong(page)));
    // The box is typed into the page's first paragraph, and the lines it
    // splits off take that paragraph's format while its own line ends set
    // the format of the paragraph after them, the page's first again: the
    // box's lines start at the margin, and that paragraph gets its own
    // indents back after the box.
    const auto head = m_pageHeadIndents.find(page);
    const bool known = head != m_pageHeadIndents.end() && head->second.known;
    if (known)
        SetIndents(selection, 0, 0);
    ExportNodeToWord(&m_root.GetNameBox(), {0, 0, 1, 0});
    if (known)
        SetIndents(selection, head->second.left, head->second.firstLine);
}

void CWordDocumentWriter::SetBaseLineCentre(CWordSelection& selection)
{
    try {
        CWordParagraphFormat(selection.GetParagraphFormat()).SetBaseLineAlignment(1);
    } catch (const CException&) {
    }
}

void CWordDocumentWriter::WriteChildren(CEditNode* container, WORD_EXPORT_CONTEXT context)
{
    CWordSelection selection(FetchSelection());
    CEditNode* runFirst = nullptr;
    std::u16string runText;
    LONG indent = context.indent;
    LONG previousStyle = 0;
    // A page of the editor may begin inside a paragraph of the worksheet.
    const bool pageBreaks = container->GetParent() == &m_root && container->m_nKind != kKindEditKimeiran;
    // The paragraph's lines start where the editor starts them; the indents
    // its children would set (in the notes and floats inside it too) are
    // left out while it is written.
    const bool layoutIndents = pageBreaks && container->m_nKind == kKindEditSentence &&
                               ApplyEditorIndent(selection, *container, 0);
    const bool outerLayoutIndents = m_indentsFromLayout;
    m_indentsFromLayout = m_indentsFromLayout || layoutIndents;
    // Each line of a page paragraph is a paragraph of its own, aligned as
    // the editor aligns that line; the walk over the page aligns the first.
    const bool alignsLines = AlignsItsLines(*container, m_root);
    // A Word table that is its line's only content ends its line itself:
    // the paragraph after it is the next line's.
    bool lineOpen = true;
    bool tableAlone = false;
    std::vector<CEditNode*> rightFloats;
    const auto writeRightFloats = [&] {
        WriteRun(selection, runFirst, runText, context);
        for (CEditNode* floating : rightFloats)
            ExportNodeToWord(floating, {indent, context.blankText, context.cellParagraphs, context.noCharBorders});
        rightFloats.clear();
    };
    CEditNode* current = container;
    try {
        for (int i = 0; i < container->GetChildCount(); ++i) {
            CEditNode* child = container->GetEditChild(i);
            if (!child)
                throw COleException(kWordDocumentWriterMissingElement);
            current = child;
            if (!child->IsVisible())
                continue;
            if (IsLineEnd(*child) && !rightFloats.empty())
                writeRightFloats();
            if (FloatsRight(*child)) {
                rightFloats.push_back(child);
                tableAlone = false;
                continue;
            }
            if (pageBreaks && child->PlacedPage() > m_nPage) {
                WriteRun(selection, runFirst, runText, context);
                BreakToPage(selection, child->PlacedPage());
                if (!layoutIndents || !ApplyEditorIndent(selection, *container, i))
                    SetLeftIndent(selection, indent);
            }
            if (child->m_nKind == kKindEditFloat) {
                lineOpen = false;
                tableAlone = false;
                // The characters before the float are typed first.
                WriteRun(selection, runFirst, runText, context);
                ExportNodeToWord(child, {indent, context.blankText, context.cellParagraphs, context.noCharBorders});
                previousStyle = 0;
                continue;
            }
            if (container->m_nKind == kKindEditCyukai && !IsNoteDisplayOn())
                context.blankText = 1;
            if (!IsCharacterLeaf(*child))
                WriteRun(selection, runFirst, runText, context);
            if (IsLineEnd(*child)) {
                WriteRun(selection, runFirst, runText, context);
                // A cell's last line ends in the paragraph the cell holds.
                const bool mark = container->m_nKind == kKindEditCell
                                      ? context.cellParagraphs != 0 && i + 1 < container->GetChildCount()
                                      : !KeepsLineEndsInline(container->m_nKind) && !tableAlone;
                if (mark)
                    selection.TypeParagraph();
                tableAlone = false;
                lineOpen = true;
                if (mark && alignsLines && i + 1 < container->GetChildCount())
                    AlignLine(selection, *container, i + 1);
                if (!layoutIndents || !ApplyEditorIndent(selection, *container, i + 1))
                    SetLeftIndent(selection, indent);
                previousStyle = 0;
                continue;
            }
            const bool opensLine = lineOpen;
            lineOpen = false;
            tableAlone = false;
            if (IsCharacterLeaf(*child)) {
                const LONG style = child->Format().m_nKasenStyle;
                const bool newLabel = style != 0 && style != previousStyle;
                if (runFirst && runFirst->IsSameFormat(*child) && (style == 0 || style == previousStyle)) {
                    runText += TypedText(*child, context);
                } else {
                    WriteRun(selection, runFirst, runText, context);
                    if (newLabel)
                        TypeKasenLabel(selection, *child);
                    runFirst = child;
                    runText = TypedText(*child, context);
                }
                previousStyle = style;
                continue;
            }
            switch (child->m_nKind) {
            case kKindEditGraphic: WritePicture(selection, *child, context, indent, false); break;
            case kKindEditObject: WritePicture(selection, *child, context, indent, true); break;
            case kKindEditTable: {
                // A table's cells are paragraphs of their own.
                const bool outer = m_indentsFromLayout;
                m_indentsFromLayout = false;
                auto* table = dynamic_cast<CEditTable*>(child);
                const bool wordTable = table && IsWordTable(*table);
                m_tableOpensLine = wordTable && opensLine;
                ExportFrameToWord(table, {indent, context.blankText, context.cellParagraphs, context.noCharBorders});
                m_tableOpensLine = false;
                m_indentsFromLayout = outer;
                tableAlone = wordTable && opensLine;
                break;
            }
            case kKindEditHaiten: {
                const auto* label = dynamic_cast<const CEditHaiten*>(child);
                // Written when it has points per question (p1) or a total (p3).
                if (label && (label->m_nHaiP1 > 0 || label->m_nHaiP3 > 0)) {
                    ApplyWordFont(selection, *child, context, FALSE);
                    selection.TypeText(child->TextView());
                }
                break;
            }
            case kKindEditCyukai:
            case kKindEditKasen:
                ExportNodeToWord(child, {indent, context.blankText, context.cellParagraphs, context.noCharBorders});
                break;
            case kKindEditRuby: ExportRubyToWord(child, context); break;
            case kKindEditDmonno:
            case kKindEditMonno: WriteQuestionNumber(selection, *child, context, indent); break;
            case kKindKanbunBlock: i = WriteKuntenGroup(selection, *container, i, context, indent); break;
            default:
                if (child->m_nKind & kKindFlagMath)
                    WriteFormula(selection, *child, *container, context, indent);
                break;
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

void CWordDocumentWriter::TypeKasenLabel(CWordSelection& selection, const CEditNode& node)
{
    try {
        const CStringW label = KasenRenbanLabelText(node);
        CWordFont font(selection.GetFont());
        font.SetName(node.Format().m_szKasenFaceName);
        font.SetSize(10.5f);
        font.SetColorIndex(1);
        font.SetBold(0);
        font.SetItalic(0);
        font.SetUnderline(0);
        font.SetStrikeThrough(0);
        font.SetScaling(100);
        if (IsVerticalWriting()) {
            font.SetSuperscript(1);
            selection.TypeText(label.View());
            font.SetSuperscript(0);
        } else {
            font.SetSubscript(1);
            selection.TypeText(label.View());
            font.SetSubscript(0);
        }
    } catch (const CException&) {
        m_leftOut.push_back(PartOfKasenLabel(node));
    }
}

void CWordDocumentWriter::WriteQuestionNumber(CWordSelection& selection, CEditNode& number,
                                              const WORD_EXPORT_CONTEXT& context, LONG& indent)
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
        ApplyWordFont(selection, DefaultSpace(), context, FALSE);
        selection.TypeText(u"\x3000");
        text.erase(0, 1);
    }
    bool trailing = false;
    if (number.m_nKind == kKindEditMonno && text.size() > 1 && text.back() == u'\x3000') {
        text.pop_back();
        trailing = true;
    }
    ApplyWordFont(selection, number, context, TRUE);
    selection.TypeText(text);
    if (trailing) {
        ApplyWordFont(selection, DefaultSpace(), context, FALSE);
        selection.TypeText(u"\x3000");
    }
    SetLeftIndent(selection, 0);
    indent = number.m_nWidth;
}

void CWordDocumentWriter::WritePicture(CWordSelection& selection, CEditNode& node, const WORD_EXPORT_CONTEXT& context,
                                       LONG indent, bool isObject)
{
    ApplyWordFont(selection, DefaultSpace(), context, FALSE);
    SetLeftIndent(selection, indent);
    std::vector<BYTE> dib;
    // An object without its picture is shown as the editor shows it, a
    // crossed frame of its size.
    bool placeholder = false;
    if (isObject) {
        ObjectPicture picture = PictureOfObject(node);
        dib = std::move(picture.dib);
        placeholder = picture.placeholder;
        if (placeholder)
            m_messages.push_back(MissingObjectPictureMessage(node));
    } else if (const auto* graphic = dynamic_cast<const CEditGraphic*>(&node); graphic && graphic->GetDib()) {
        dib = GlobalBytes(graphic->GetDib());
    }
    if (dib.empty())
        return;
    // The picture goes to the server directly, never through the user's
    // clipboard; the shape just pasted is the one sized.
    CAutomationClipboard::SetData(CF_DIB, std::move(dib));
    try {
        selection.Paste();
        ++m_nInlineShapes;
        if (!isObject || placeholder) {
            selection.MoveStart(VariantLong(1), VariantLong(-1));
            CWordInlineShapes shapes(selection.GetInlineShapes());
            CWordInlineShape shape(shapes.Item(1));
            const auto* graphic = dynamic_cast<const CEditGraphic*>(&node);
            const SIZE size = graphic ? graphic->GetSizeOnPaper(IsVerticalWriting())
                                      : SIZE{node.m_nWidth, node.m_nHeight};
            shape.SetWidth(WordPoints(size.cx));
            shape.SetHeight(WordPoints(size.cy));
            selection.Move(VariantLong(1), VariantLong(1));
        }
    } catch (const CException&) {
        m_leftOut.push_back(PartOfNode(node));
    }
    CAutomationClipboard::Clear();
    SetBaseLineCentre(selection);
}

void CWordDocumentWriter::EmbedObject(CWordSelection& selection, CEditNode& container,
                                      const std::vector<CEditNode*>& nodes, LONG width, LONG height, bool formula)
{
    const std::string path = WriteObjectFragment(m_root, container, nodes, width, height, formula, m_folder, m_messages);
    struct RemoveFile {
        const std::string& path;
        ~RemoveFile() { ::unlink(path.c_str()); }
    } remove{path};
    CWordInlineShapes shapes(selection.GetInlineShapes());
    COleDispatchDriver shape(shapes.AddOLEObject(VariantString(formula ? u"Nirra.Document" : u"Halvo.Document"),
                                                 VariantString(Utf8ToUtf16(path)), VariantBool(false),
                                                 VariantBool(false), kWordDocumentWriterMissing, kWordDocumentWriterMissing, kWordDocumentWriterMissing, kWordDocumentWriterMissing));
    ++m_nInlineShapes;
}

void CWordDocumentWriter::WriteFormula(CWordSelection& selection, CEditNode& formula, CEditNode& container,
                                       const WORD_EXPORT_CONTEXT& context, LONG indent)
{
    try {
        ApplyWordFont(selection, DefaultSpace(), context, FALSE);
        SetLeftIndent(selection, indent);
        const auto* holder = container.AsEditContainer();
        const CEditBox* box = holder ? holder->GetBox(formula.BoxIndex()) : nullptr;
        if (!box) {
            // Not laid out: there is no size to give the object.
            m_leftOut.push_back(PartOfNode(formula));
            return;
        }
        const bool inNote = formula.FindAncestorByKind(kKindEditCyukai, TRUE) != nullptr;
        const LONG partType = formula.m_nPartType;
        if (inNote)
            formula.m_nPartType = PART_TYPE_CYUKAI;
        struct RestorePartType {
            CEditNode& node;
            LONG type;
            ~RestorePartType() { node.m_nPartType = type; }
        } restore{formula, partType};
        EmbedObject(selection, container, {&formula}, box->m_nWidth - indent, box->m_nHeight, true);
    } catch (...) {
        // The whole object is left out: Word, file and model failures alike.
        m_leftOut.push_back(PartOfNode(formula));
    }
}

int CWordDocumentWriter::WriteKuntenGroup(CWordSelection& selection, CEditNode& container, int first,
                                          const WORD_EXPORT_CONTEXT& context, LONG indent)
{
    const KuntenGroup kunten = CollectKuntenGroup(container, first);
    const std::vector<CEditNode*>& group = kunten.nodes;
    const bool paragraphAfter = kunten.returnAfter;
    const int last = kunten.last;
    const LONG boxIndex = group.front()->BoxIndex();
    try {
        ApplyWordFont(selection, DefaultSpace(), context, FALSE);
        SetLeftIndent(selection, indent);
        const auto* holder = container.AsEditContainer();
        const CEditBox* box = holder ? holder->GetBox(boxIndex) : nullptr;
        if (!box) {
            m_leftOut.push_back(PartOfNode(*group.front()));
            return last;
        }
        EmbedObject(selection, container, group, box->m_nWidth - indent, box->m_nHeight, false);
        if (paragraphAfter)
            selection.TypeParagraph();
    } catch (...) {
        // The whole object is left out: Word, file and model failures alike.
        m_leftOut.push_back(PartOfNode(*group.front()));
    }
    return last;
}
