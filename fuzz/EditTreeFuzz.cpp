// Fuzz target: an archive of an edit tree, as the clipboard and copies
// carry one. The first byte chooses the writing direction; the rest is the
// archive. A tree that loads is laid out as a worksheet, drawn on the
// canvas and page by page on the recording device, and stored again.
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/RecordingDCBackend.h"

#include <cstdint>
#include <memory>

namespace {

// Pages drawn one by one; the layout covers all of them.
constexpr LONG kPagesDrawn = 3;

std::unique_ptr<CQVXMLNode> LoadTree(const uint8_t* data, size_t size)
{
    CMemFile file(data, static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        return std::unique_ptr<CQVXMLNode>(static_cast<CQVXMLNode*>(ar.ReadOwnedObject(RUNTIME_CLASS(CQVXMLNode))));
    } catch (const CException&) {
        return nullptr;
    }
}

void StoreAgain(CQVXMLNode& node)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar.WriteObject(&node);
    } catch (const CException&) {
    }
}

void LayOutAndDraw(CEditPrint& root, BOOL vertical)
{
    CDC dc(std::make_unique<RecordingDCBackend>(), FALSE);
    CEditMapper mapper;
    mapper.SetResolution(96, 96, 100);
    mapper.SetVertical(vertical);
    LayoutWorksheet(root, &dc, &mapper);
    CEditLayoutParams record;
    root.Draw(&dc, &mapper, &record);
    for (LONG page = 1; page <= root.GetPageCount() && page <= kPagesDrawn; ++page)
        DrawWorksheetPage(root, &dc, &mapper, page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const BOOL vertical = (data[0] & 1) != 0;
    std::unique_ptr<CQVXMLNode> loaded = LoadTree(data + 1, size - 1);
    if (!loaded)
        return 0;
    StoreAgain(*loaded);
    CEditNode* node = loaded->AsEditNode();
    if (!node)
        return 0;
    SetVerticalWriting(vertical);
    if (auto* loadedRoot = dynamic_cast<CEditPrint*>(node)) {
        LayOutAndDraw(*loadedRoot, vertical);
    } else {
        CEditPrint root;
        root.AppendChild(loaded.release());
        LayOutAndDraw(root, vertical);
    }
    SetVerticalWriting(FALSE);
    return 0;
}
