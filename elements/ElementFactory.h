// The element factory: the element object for a kind code of the print
// file's vocabulary.
#pragma once

#include "platform/WinTypes.h"

class CQVXMLNode;

// A new element object of the class for kind, with its defaults; null for a
// kind without a class (the readers then skip the element and its subtree)
// and when memory cannot be had. The caller owns the object.
CQVXMLNode* CreateNode(DWORD kind);
