// Small walks and values the view's editing commands share: the children
// of a node, the characters of a ruby's base, and the application's title
// for message captions.
#pragma once

#include "editor/CTovikApp.h"
#include "model/CEditNode.h"
#include "model/EditKinds.h"

#include <functional>

namespace view_commands {

using NodeAction = std::function<void(CEditNode&)>;

inline void ForEachChild(CEditNode* node, const NodeAction& act)
{
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        if (CEditNode* child = node->GetEditChild(i))
            act(*child);
    }
}

// The characters of a ruby's base (its first child when that is a base);
// with outsideFormulaOnly, formula characters are passed over.
inline void ForBaseCharacters(CEditNode& ruby, bool outsideFormulaOnly, const NodeAction& act)
{
    CEditNode* base = ruby.GetEditChild(0);
    if (!base || base->m_nKind != kKindEditRubyBase)
        return;
    ForEachChild(base, [&](CEditNode& child) {
        if (HasKindFlag(child.m_nKind, kKindFlagTextLeaf) &&
            !(outsideFormulaOnly && HasKindFlag(child.m_nKind, kKindFlagMath)))
            act(child);
    });
}

// The caption of the program's messages; empty without an application.
inline const char* AppTitle()
{
    const CTovikApp* app = GetTovikApp();
    return app ? static_cast<const char*>(app->m_strAppTitle) : "";
}

} // namespace view_commands
