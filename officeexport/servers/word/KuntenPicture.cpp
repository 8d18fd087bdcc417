#include "officeexport/servers/word/KuntenPicture.h"

#include "elements/CFoNode.h"
#include "elements/CQVXMLNode.h"
#include "model/CEditCR.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/PrintFileNodeBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The fragment gives its width in whole millimetres, cut down: the line is
// laid out that much wider, so that it breaks where the editor broke it.
constexpr LONG kWidthCutToWholeMillimetres = 100;
// The line length for a container that gives no width, and the page's
// length: every line of the object stays on the one page.
constexpr LONG kUnboundedLength = 1000000;

// The root of one paragraph that the fragment's container makes, as a
// print file's paragraph is made, with its line as long as the container
// is wide.
bool BuildFragmentWorksheet(CEditPrint& root, const IXMLDOMNodePtr& container)
{
    const std::unique_ptr<CQVXMLNode> element(CreateNodeFromElement(container));
    const auto* block = dynamic_cast<const CFoBlockContainer*>(element.get());
    if (!block)
        return false;
    const LONG width = block->m_nWidth > 0 ? block->m_nWidth + kWidthCutToWholeMillimetres : kUnboundedLength;
    root.SetMargins(0, 0, 0, 0);
    root.SetPageSize(width, kUnboundedLength);
    auto* paragraph = new CEditSentence;
    root.AppendChild(paragraph);
    CPrintFileNodeBuilder(root).BuildBlockNodes(block, paragraph);
    const CQVXMLNode* last = paragraph->GetLastChild();
    if (!last || !HasKindFlag(last->m_nKind, kKindFlagLineEnd))
        paragraph->AppendChild(new CEditCR);
    return true;
}

std::vector<CEditNode*> KanbunBlocksOf(CEditPrint& root)
{
    std::vector<CEditNode*> blocks;
    CEditNode* paragraph = root.GetEditChild(0);
    for (int i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
        CEditNode* child = paragraph->GetEditChild(i);
        if (child && child->m_nKind == kKindEditKan && child->IsVisible())
            blocks.push_back(child);
    }
    return blocks;
}

RECT ExtentOf(const std::vector<CEditNode*>& blocks)
{
    RECT extent = blocks.front()->BoxRect();
    for (const CEditNode* block : blocks) {
        const RECT rect = block->BoxRect();
        extent.left = std::min(extent.left, rect.left);
        extent.top = std::min(extent.top, rect.top);
        extent.right = std::max(extent.right, rect.right);
        extent.bottom = std::max(extent.bottom, rect.bottom);
    }
    return extent;
}

// Draws the blocks as on paper into a new bitmap compatible with screen.
BOOL DrawBlocks(const std::vector<CEditNode*>& blocks, CDC& dc, CEditMapper& mapper, HDC screen, CBitmap& bitmap)
{
    const RECT extent = ExtentOf(blocks);
    SIZE size{extent.right - extent.left, extent.bottom - extent.top};
    mapper.LSizeToDSize(&size);
    // A vertical page turns the line's bottom edge to the picture's left.
    mapper.SetOrigin(extent.left, mapper.IsVertical() ? extent.bottom : extent.top);
    if (size.cx <= 0 || size.cy <= 0 || !bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy))
        return FALSE;
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.m_bPrinting = TRUE;
    for (CEditNode* block : blocks) {
        CEditLayoutParams record;
        block->Draw(&dc, &mapper, &record);
    }
    dc.m_bPrinting = FALSE;
    dc.SelectObject(previous);
    return TRUE;
}

} // namespace

BOOL RenderKuntenBitmap(const IXMLDOMNodePtr& container, BOOL vertical, int dpi, CBitmap& bitmap)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return FALSE;
    BOOL made = FALSE;
    try {
        CEditPrint root;
        CDC dc;
        CEditMapper mapper;
        mapper.SetVertical(vertical);
        if (BuildFragmentWorksheet(root, container) && dc.CreateCompatibleDC(screen) &&
            mapper.SetResolution(dpi, dpi, CEditMapper::kDefaultZoom)) {
            // Laid out at the resolution it is drawn at, as a print job does.
            LayoutWorksheet(root, &dc, &mapper);
            const std::vector<CEditNode*> blocks = KanbunBlocksOf(root);
            made = !blocks.empty() && DrawBlocks(blocks, dc, mapper, screen, bitmap);
        }
    } catch (...) {
        made = FALSE;
    }
    ReleaseDC(nullptr, screen);
    return made;
}
