// The part of the kind-code space that the node tree itself reads. Both
// trees share one space of 32-bit kind codes; the edit tree's own codes and
// family bits (model/EditKinds.h) are built on these.
#pragma once

#include "platform/WinTypes.h"

// Set in every edit-node kind: an element node takes only children whose
// kind lacks it, so the two trees never mix.
constexpr DWORD kKindFlagEditNode = 0x00001000;
// The text line end of the edit tree: the one kind that contributes CR LF
// to a subtree's text instead of its own text.
constexpr DWORD kKindTextLineEnd = 0x11001002;

constexpr bool HasKindFlag(DWORD kind, DWORD flag)
{
    return (kind & flag) != 0;
}
