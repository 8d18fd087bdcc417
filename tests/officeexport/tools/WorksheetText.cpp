// vako-worksheet-text PRINT-FILE: the text of a worksheet in the order the
// editor shows it, as the Word and Ichitaro documents must hold it, one
// line per line of the worksheet (UTF-8), each with a tag:
//   T text   a line of text, in the worksheet's order
//   C text   a line of a table cell (a vertical table is turned in the
//            documents, so its cells keep no common order with the page)
//   N text   a line of the name box written at the head of pages
//   O why    something the documents hold otherwise or not at all
//   P n a,b  the worksheet's page count and the pages that carry a name
//            box ("-" for none), as the editor lays it out (the first line)
//   D dir    the writing direction the editor shows the worksheet in,
//            "horizontal" or "vertical" (the second line)
//   I f r    after a T line of a paragraph of the page: where the editor
//            starts that line's first and its following display lines,
//            from the paragraph's left edge in 1/100 mm ("-" for r when
//            the line takes one display line; none for a centred or
//            right-aligned line)
// The print file is read and laid out as the editor does before an export.
// With --pdf OUTPUT the worksheet is also printed as the editor prints it:
// on the page's paper, turned for vertical writing (a page of lines that
// run down the paper is as wide as the page is high), each page drawn in
// the worksheet's writing direction at the printer's resolution from the
// layout the editor shows.
// A file it cannot read, or a worksheet in which it finds no text, ends it
// with status 1 and the reason on standard error: a check must never pass
// on nothing.
#include "ExportWorksheet.h"

#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditContainer.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/KasenRenbanNumbering.h"
#include "model/ProgramFlags.h"
#include "officeexport/ExportNodeKinds.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/PrintFileImport.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace exportkinds;

class CWorksheetText {
public:
    void Page(CEditPrint& root)
    {
        std::string boxPages;
        for (LONG page = 1; page <= LastNameBoxPage(root) && root.GetEffectiveColumnCount() <= 1; ++page) {
            if (root.GetPageNameBoxFlag(page))
                boxPages += (boxPages.empty() ? "" : ",") + std::to_string(page);
        }
        std::printf("P %ld %s\n", static_cast<long>(root.GetPageCount()), boxPages.empty() ? "-" : boxPages.c_str());
        std::printf("D %s\n", IsVerticalWriting() ? "vertical" : "horizontal");
        for (int i = 0; i < root.GetChildCount(); ++i) {
            CEditNode* child = root.GetEditChild(i);
            if (!child)
                continue;
            if (!child->IsVisible()) {
                const std::u16string text = PlainText(*child);
                if (!text.empty())
                    Emit('O', u"hidden part: " + Excerpt(text));
                continue;
            }
            if (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai)
                Container(*child, 'T');
        }
        bool boxes = false;
        for (LONG page = 1; page <= CEditPrint::kMaxPages; ++page)
            boxes = boxes || root.GetPageNameBoxFlag(page);
        if (!boxes)
            return;
        if (root.GetEffectiveColumnCount() > 1)
            Emit('O', u"name box of a two-column worksheet");
        else
            Container(root.GetNameBox(), 'N');
    }

    // Lines of the worksheet's own text written (T, C and N).
    int TextLines() const { return m_textLines; }

private:
    void Emit(char tag, const std::u16string& text)
    {
        std::printf("%c %s\n", tag, Utf16ToUtf8(text).c_str());
        if (tag != 'O')
            ++m_textLines;
    }
    void EndLine(char tag)
    {
        if (!m_line.empty()) {
            Emit(tag, m_line);
            if (tag == 'T' && m_firstStart >= 0)
                std::printf("I %ld %s\n", static_cast<long>(m_firstStart),
                            m_restStart >= 0 ? std::to_string(m_restStart).c_str() : "-");
        }
        m_line.clear();
        ForgetStarts();
    }
    void ForgetStarts()
    {
        m_firstStart = m_restStart = -1;
        m_firstBox = m_firstLine = -1;
    }
    // The display line a child of a paragraph of the page stands on: the
    // first one of a worksheet line gives its first start, any later one
    // the start of the lines that follow.
    void NoteStart(const CEditNode& paragraph, const CEditNode& child)
    {
        const CEditBox* box = static_cast<const CEditContainer&>(paragraph).GetBox(child.BoxIndex());
        const CEditLine* line = box ? box->GetLine(child.DisplayLine()) : nullptr;
        if (!line)
            return;
        // Where the child is drawn: a hidden number before it may keep its
        // room on the line.
        const LONG start = child.CanvasBox().left - box->BoxRect().left;
        if (m_firstStart < 0) {
            m_firstStart = start;
            m_firstBox = child.BoxIndex();
            m_firstLine = child.DisplayLine();
        } else if (m_restStart < 0 && (child.BoxIndex() != m_firstBox || child.DisplayLine() != m_firstLine)) {
            m_restStart = start;
        }
    }
    static std::u16string Excerpt(const std::u16string& text)
    {
        return text.size() > 30 ? text.substr(0, 30) + u"…" : text;
    }
    static std::u16string PlainText(const CEditNode& node)
    {
        std::u16string text;
        for (int i = 0; i < node.GetChildCount(); ++i) {
            const CEditNode* child = node.GetEditChild(i);
            if (!child)
                continue;
            if (IsCharacterLeaf(*child) && !IsLineEnd(*child))
                text += std::u16string(child->TextView());
            else
                text += PlainText(*child);
        }
        return text;
    }

    void Container(CEditNode& container, char tag)
    {
        LONG previousStyle = 0;
        const CEditNode* parent = container.GetEditParent();
        const bool onPage = tag == 'T' && parent && parent->m_nKind == kKindEditPrint &&
                            container.m_nKind == kKindEditSentence;
        for (int i = 0; i < container.GetChildCount(); ++i) {
            CEditNode* child = container.GetEditChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (onPage && child->m_nKind != kKindEditFloat)
                NoteStart(container, *child);
            if (IsLineEnd(*child)) {
                // A centred or right-aligned line has no indent to compare.
                if (const auto* end = dynamic_cast<const CEditCR*>(child);
                    onPage && end && (end->m_nTextAlign == 1 || end->m_nTextAlign == 2))
                    ForgetStarts();
                if (!KeepsLineEndsInline(container.m_nKind))
                    EndLine(tag);
                previousStyle = 0;
                continue;
            }
            if (IsCharacterLeaf(*child)) {
                const LONG style = child->Format().m_nKasenStyle;
                if (style != 0 && style != previousStyle)
                    m_line += std::u16string(KasenRenbanLabelText(*child).View());
                m_line += std::u16string(child->TextView());
                previousStyle = style;
                continue;
            }
            Child(*child, tag);
            previousStyle = child->Format().m_nKasenStyle;
        }
    }

    void Child(CEditNode& child, char tag)
    {
        if (child.m_nKind & kKindFlagMath) {
            Emit('O', u"formula as a picture");
            return;
        }
        switch (child.m_nKind) {
        case kKindEditGraphic: Emit('O', u"picture"); break;
        case kKindEditObject: Emit('O', u"embedded object as a picture"); break;
        case kKindKanbunBlock: Emit('O', u"kanbun block as a picture: " + Excerpt(PlainText(child))); break;
        case kKindEditTable: {
            EndLine(tag);
            for (int i = 0; i < child.GetChildCount(); ++i) {
                if (CEditNode* cell = child.GetEditChild(i)) {
                    Container(*cell, tag == 'N' ? 'N' : 'C');
                    EndLine(tag == 'N' ? 'N' : 'C');
                }
            }
            break;
        }
        case kKindEditHaiten: {
            const auto* label = dynamic_cast<const CEditHaiten*>(&child);
            if (label && (label->m_nHaiP1 > 0 || label->m_nHaiP3 > 0))
                m_line += std::u16string(child.TextView());
            break;
        }
        case kKindEditDmonno:
        case kKindEditMonno: m_line += std::u16string(child.TextView()); break;
        case kKindEditCyukai:
            if (!IsNoteDisplayOn()) {
                Emit('O', u"answer hidden: " + Excerpt(PlainText(child)));
                break;
            }
            Container(child, tag);
            break;
        case kKindEditRuby:
            // The base, then its reading.
            for (int i = 0; i < child.GetChildCount() && i < 2; ++i) {
                if (CEditNode* part = child.GetEditChild(i))
                    Container(*part, tag);
            }
            break;
        default:
            if (IsContainerKind(child.m_nKind))
                Container(child, tag);
            break;
        }
    }

    std::u16string m_line;
    int m_textLines = 0;
    LONG m_firstStart = -1, m_restStart = -1;
    LONG m_firstBox = -1, m_firstLine = -1;
};

// Prints every page of the laid-out worksheet to a PDF file as the editing
// view prints it; the pages printed, -1 when the file cannot be made.
int PrintAsTheEditor(CEditPrint& root, const char* path)
{
    const BOOL vertical = IsVerticalWriting();
    const LONG across = vertical ? root.m_nPageHeight : root.m_nPageWidth;
    const LONG down = vertical ? root.m_nPageWidth : root.m_nPageHeight;
    std::unique_ptr<CDC> dc = vako::qt::CreatePdfPrinterDC(path, across, down);
    if (!dc || dc->StartDoc("worksheet") <= 0)
        return -1;
    CEditMapper mapper;
    mapper.SetVertical(vertical);
    mapper.SetResolution(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), CEditMapper::kDefaultZoom);
    mapper.SetOrigin(0, 0);
    const LONG pages = root.GetPageCount();
    for (LONG page = 1; page <= pages; ++page) {
        if (dc->StartPage() <= 0) {
            dc->AbortDoc();
            return -1;
        }
        CEditLayoutParams record;
        record.m_nPage = page;
        root.PlacePage(&record, vertical);
        // Vertical lines run right to left from the paper's right edge.
        dc->SetMapMode(MM_TEXT);
        SIZE extent{root.m_nPageWidth, root.m_nPageHeight};
        mapper.LSizeToDSize(&extent);
        dc->SetWindowOrg(vertical ? -extent.cx : 0, 0);
        CEditLayoutParams drawRecord;
        drawRecord.m_nPage = page;
        root.DrawPage(dc.get(), &mapper, &drawRecord);
        if (dc->EndPage() <= 0) {
            dc->AbortDoc();
            return -1;
        }
    }
    return dc->EndDoc() > 0 ? static_cast<int>(pages) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool pdf = argc == 4 && std::string(argv[1]) == "--pdf";
    if (argc != 2 && !pdf) {
        std::fprintf(stderr, "usage: vako-worksheet-text [--pdf OUTPUT] PRINT-FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    InitDrawingResources();
    CEditPrint root;
    // The program takes file names in its code page, as the editor's
    // command line hands them over: every character of the name kept.
    if (LoadPrintFile(&root, Utf8ToAnsiPath(path).c_str()) != 1) {
        std::fprintf(stderr, "vako-worksheet-text: %s cannot be read\n", path);
        return 1;
    }
    LayOutExportWorksheet(root);
    CWorksheetText text;
    text.Page(root);
    if (text.TextLines() == 0) {
        std::fprintf(stderr, "vako-worksheet-text: no text found in %s\n", path);
        return 1;
    }
    if (pdf && PrintAsTheEditor(root, argv[2]) < 0) {
        std::fprintf(stderr, "vako-worksheet-text: cannot print to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
