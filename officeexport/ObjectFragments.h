// What both document writers do for kunten blocks and formulas: the group
// of kunten blocks written as one object, and the fragment file of the
// sibling editor built from nodes lent to a temporary paragraph.
#pragma once

#include "platform/AnsiString.h"
#include "platform/TempFiles.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CEditNode;
class CEditPrint;

// The kunten blocks (with the line ends between them) that follow the one
// at index first in the same layout box of container.
struct KuntenGroup {
    std::vector<CEditNode*> nodes;
    int last = 0; // index of the last child the group took
    bool returnAfter = false; // a paragraph return follows the object
};
KuntenGroup CollectKuntenGroup(CEditNode& container, int first);

// Builds the export model of nodes (lent from container and given back)
// in a block of width x height and writes it as a ".QVI" (formula) or
// ".QVH" (kunten) fragment file in folder. Returns the file's path; a
// writer's message goes to messages. Throws COleException when the model
// or the file cannot be made (no file is left then).
std::string WriteObjectFragment(CEditPrint& root, CEditNode& container, const std::vector<CEditNode*>& nodes,
                                LONG width, LONG height, bool formula, vako::CPrivateTempFolder& folder,
                                std::vector<CString>& messages);
