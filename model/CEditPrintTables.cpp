// The root's question about tables, beside the tables: whether a change of
// the column count would leave a table wider than a column.
#include "model/CEditPrint.h"
#include "model/CEditTable.h"

namespace {

// Depth first below node, skipping what is hidden; tables are not searched
// inside.
BOOL HasTableWiderThan(const CQVXMLNode& node, long long width)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const auto* child = dynamic_cast<const CEditNode*>(node.GetChildAt(i));
        if (!child || child->m_bHidden)
            continue;
        if (child->m_nKind == kKindEditTable) {
            if (static_cast<long long>(child->BoxRect().right) - child->BoxRect().left > width)
                return TRUE;
            continue;
        }
        if (HasTableWiderThan(*child, width))
            return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CEditPrint::HasTableWiderThanColumn(LONG columns) const
{
    if (columns <= 1)
        return 0;
    try {
        const long long bodyWidth = GetBodySize().cx;
        const long long columnWidth = (bodyWidth - (columns - 1LL) * m_nColumnGap) / columns;
        return HasTableWiderThan(*this, columnWidth);
    } catch (...) {
        return 0;
    }
}
