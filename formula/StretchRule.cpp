#include "formula/StretchRule.h"

#include "formula/CEditMathContainer.h"
#include "formula/StretchyGlyphs.h"
#include "model/CEditContainer.h"
#include "model/CEditMapper.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

namespace stretch_rule {

namespace {

constexpr COLORREF kBlack = 0x000000;

bool IsArrowOrOverline(WCHAR code)
{
    return code == 0x2190 || code == 0x2192 || code == 0x2194 || code == 0xFFE3;
}

bool IsArcOrBrace(WCHAR code)
{
    return code == 0x2322 || code == 0xFE35 || code == 0xFE36 || code == 0xFE37 || code == 0xFE38;
}

bool IsPrivateArrow(WCHAR code)
{
    return code == 0xF576 || code == 0xF577 || code == 0xF578;
}

int DeviceLength(CEditMapper* mapper, LONG length)
{
    SIZE size{length, length};
    if (mapper)
        mapper->LSizeToDSize(&size);
    return static_cast<int>(size.cx);
}

SIZE DeviceSize(CEditMapper* mapper, LONG cx, LONG cy)
{
    SIZE size{cx, cy};
    if (mapper)
        mapper->LSizeToDSize(&size);
    return size;
}

} // namespace

Stretch StretchOfCode(WCHAR code, StretchSet set)
{
    switch (set) {
    case StretchSet::kScript:
    case StretchSet::kScriptWithBoth:
        if (IsArrowOrOverline(code))
            return Stretch::kQuarterHeight;
        if (IsArcOrBrace(code) || (set == StretchSet::kScriptWithBoth && code == 0x21C4))
            return Stretch::kKeepHeight;
        return Stretch::kNone;
    case StretchSet::kBase:
        return code == 0x21C4 || IsPrivateArrow(code) ? Stretch::kKeepHeight : Stretch::kNone;
    }
    return Stretch::kNone;
}

Stretch StretchOfLine(const CEditNode* candidate, StretchSet set)
{
    if (!candidate || candidate->GetText().IsEmpty())
        return Stretch::kNone;
    const auto* next = dynamic_cast<const CEditNode*>(candidate->GetNextSibling());
    if (!next || !CEditContainer::IsLineEnd(*next))
        return Stretch::kNone;
    return StretchOfCode(candidate->GetText().GetString()[0], set);
}

void ApplyStretch(Stretch stretch, CEditLine& line, CEditNode& node, LONG width)
{
    if (stretch == Stretch::kNone)
        return;
    if (stretch == Stretch::kQuarterHeight) {
        line.m_nHeight /= 4;
        node.m_nHeight = line.m_nHeight;
    }
    node.m_nWidth = width;
    line.m_nWidth = width;
}

BOOL StretchLine(CEditLine& line, CEditNode* candidate, StretchSet set, LONG width)
{
    const Stretch stretch = StretchOfLine(candidate, set);
    ApplyStretch(stretch, line, *candidate, width);
    return stretch != Stretch::kNone;
}

BOOL DrawStretchedCharacter(CDC* dc, CEditMapper* mapper, const CEditNode& node, StretchSet set)
{
    const CStringW& text = node.GetText();
    if (!dc || text.IsEmpty())
        return FALSE;
    const WCHAR code = text.GetString()[0];
    const bool bothSides = set != StretchSet::kScript;
    RECT box = node.BoxRect();
    if (mapper)
        mapper->LRectToDRect(&box);
    const int halfPoint = DeviceLength(mapper, CEditMathContainer::kHalfPointPen);
    const int quarterPoint = DeviceLength(mapper, CEditMathContainer::kQuarterPointPen);
    const SIZE longHead = DeviceSize(mapper, 110, 75);
    const SIZE shortHead = DeviceSize(mapper, 75, 110);
    switch (code) {
    case 0x2190:
    case 0x2192:
    case 0x2194: {
        const int heads = code == 0x2190 ? stretchy::kHeadLeft : code == 0x2192 ? stretchy::kHeadRight : stretchy::kHeadBoth;
        stretchy::DrawHorizontalArrow(dc, quarterPoint, box, longHead.cx, longHead.cy, heads, kBlack);
        return TRUE;
    }
    case 0xF576:
    case 0xF577:
    case 0xF578: {
        if (!bothSides)
            return FALSE;
        const int heads = code == 0xF576 ? stretchy::kHeadLeft : code == 0xF577 ? stretchy::kHeadRight : stretchy::kHeadBoth;
        stretchy::DrawHorizontalArrow(dc, quarterPoint, box, shortHead.cx, shortHead.cy, heads, kBlack);
        return TRUE;
    }
    case 0x21C4: {
        if (!bothSides)
            return FALSE;
        const int half = (box.bottom - box.top) / 2;
        const RECT upper{box.left, box.top, box.right, box.top + half};
        const RECT lower{box.left, box.bottom - half, box.right, box.bottom};
        stretchy::DrawHorizontalArrow(dc, quarterPoint, upper, shortHead.cx, shortHead.cy, stretchy::kHeadRight, kBlack);
        stretchy::DrawHorizontalArrow(dc, quarterPoint, lower, shortHead.cx, shortHead.cy, stretchy::kHeadLeft, kBlack);
        return TRUE;
    }
    case 0xFFE3: {
        POINT from{node.BoxRect().left, node.BoxRect().bottom};
        POINT to{node.BoxRect().right, node.BoxRect().bottom};
        if (mapper) {
            mapper->LPtoDP(&from);
            mapper->LPtoDP(&to);
        }
        CPen pen(PS_SOLID, halfPoint, kBlack);
        CPen* previous = dc->SelectObject(&pen);
        dc->MoveTo(from);
        dc->LineTo(to);
        if (previous)
            dc->SelectObject(previous);
        return TRUE;
    }
    case 0x2322:
    case 0xFE35:
    case 0xFE36: {
        const int dy = DeviceLength(mapper, node.m_nAscent);
        if (code == 0xFE36)
            stretchy::DrawInvertedArcAccent(dc, halfPoint, box, dy, kBlack);
        else
            stretchy::DrawArcAccent(dc, halfPoint, box, dy, kBlack);
        return TRUE;
    }
    case 0xFE37:
    case 0xFE38:
        stretchy::DrawHorizontalBrace(dc, quarterPoint, box,
                                      code == 0xFE37 ? stretchy::kTipUp : stretchy::kTipDown, kBlack);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace stretch_rule
