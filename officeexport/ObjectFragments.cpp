#include "officeexport/ObjectFragments.h"

#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "officeexport/BorrowedNodes.h"
#include "officeexport/FragmentWriter.h"
#include "officeexport/GaijiRuns.h"
#include "platform/OleDispatch.h"
#include "printfile/ExportModelBuilder.h"

#include <unistd.h>

namespace {

constexpr DWORD kFragmentKindKanbunBlock = 0xa0001011;
// A node, file or box the writer needs is not there.
constexpr SCODE kObjectFragmentsMissingElement = static_cast<SCODE>(0x80004003u);

bool ObjectFragmentsIsLineEnd(const CEditNode& node)
{
    return (node.m_nKind & (kKindFlagTextLeaf | kKindFlagLineEnd)) == (kKindFlagTextLeaf | kKindFlagLineEnd);
}

} // namespace

KuntenGroup CollectKuntenGroup(CEditNode& container, int first)
{
    KuntenGroup group;
    CEditNode* block = container.GetEditChild(first);
    group.nodes.push_back(block);
    group.last = first;
    const LONG boxIndex = block->BoxIndex();
    const int count = container.GetChildCount();
    for (int i = first + 1; i < count; ++i) {
        CEditNode* next = container.GetEditChild(i);
        if (!next || next->BoxIndex() != boxIndex)
            break;
        if (next->m_nKind == kFragmentKindKanbunBlock) {
            group.nodes.push_back(next);
        } else if (ObjectFragmentsIsLineEnd(*next)) {
            group.nodes.push_back(next);
            if (i >= count - 2)
                group.returnAfter = true;
        } else if (next->m_nKind == kKindEditHaiten && !next->IsVisible()) {
            // passed over
        } else {
            const CEditNode* before = container.GetEditChild(i - 1);
            if (before && before->m_nKind == kKindTextLineEnd)
                group.returnAfter = true;
            break;
        }
        group.last = i;
    }
    return group;
}

std::string WriteObjectFragment(CEditPrint& root, CEditNode& container, const std::vector<CEditNode*>& nodes,
                                LONG width, LONG height, bool formula, vako::CPrivateTempFolder& folder,
                                std::vector<CString>& messages)
{
    CFoBlockContainer block;
    block.m_nWidth = width;
    block.m_nHeight = height;
    {
        CEditSentence paragraph;
        CBorrowedNodes borrowed(container, paragraph);
        for (CEditNode* node : nodes) {
            if (!borrowed.Borrow(node))
                throw COleException(kObjectFragmentsMissingElement);
        }
        CExportModelBuilder builder(root, nullptr);
        CFoBuildContext context;
        builder.BuildFoTree(&paragraph, &block, &context);
        ConvertGaijiRuns(&block, IsVerticalWriting());
    }
    const std::string path = formula ? folder.CreateUniqueFile("QVI", ".QVI") : folder.CreateUniqueFile("QVH", ".QVH");
    if (path.empty())
        throw COleException(kObjectFragmentsMissingElement);
    CString message;
    const BOOL written = formula ? CFragmentWriter::WriteMathFragment(block, path, IsNoteDisplayOn(), &message)
                                 : CFragmentWriter::WriteKuntenFragment(block, path, &message);
    if (!message.IsEmpty())
        messages.push_back(message);
    if (!written) {
        ::unlink(path.c_str());
        throw COleException(kObjectFragmentsMissingElement);
    }
    return path;
}
