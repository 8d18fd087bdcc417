// Helpers of the layout tests: flows built from text, a floating block
// stand-in, and a device context with a one-to-one mapper (one logical unit
// is one device pixel) so that drawn coordinates read like layout ones.
#pragma once

#include "EditTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CFloatSideRecord.h"

#include <ostream>
#include <string_view>
#include <vector>

// Comparison and printing of the plain records in the tests.
inline bool operator==(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const POINT& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "[" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
}

namespace layout_test {

// Metrics of the recording back end for the default 10.5 pt font
// (lfHeight -371).
constexpr LONG kCell = 408;      // tmHeight
constexpr LONG kAscent = 327;
constexpr LONG kHalf = 185;      // ASCII advance, tmAveCharWidth
constexpr LONG kFull = 370;      // advance of a full-width character
// The body height the layout tests give paragraphs: a column taller than
// any of their text, so every paragraph keeps one box.
constexpr LONG kTallColumn = 1'000'000;

// One node per code unit: '\n' a line end, anything else a character.
inline void AppendText(CEditContainer& container, std::u16string_view text)
{
    for (char16_t c : text) {
        if (c == u'\n')
            container.AppendChild(new CEditCR);
        else
            container.AppendChild(new CEditChar(static_cast<WCHAR>(c)));
    }
}

inline CEditNode* Child(const CEditContainer& container, int index)
{
    return container.GetEditChild(index);
}

// A floating block as the line layout sees one: a container of kind
// 0x20001006 with a side record.
class TestFloat : public CEditContainer, public CFloatSideRecord {
public:
    explicit TestFloat(LONG side) : CEditContainer(kKindEditFloat) { m_nFloatSide = side; }
};

// A container of any container kind.
class OpenContainer : public CEditContainer {
public:
    explicit OpenContainer(DWORD kind = kKindEditCell) : CEditContainer(kind) {}
    using CEditContainer::EditChildAt;
};

struct LayoutDevice {
    LayoutDevice()
    {
        mapper.SetResolution(2540, 2540, 100);
    }

    void Measure(CEditNode& node, LONG availWidth, LONG lineSpacing = 0)
    {
        CEditLayoutParams record;
        record.m_nAvailWidth = availWidth;
        record.m_nChildAvailWidth = availWidth;
        record.m_nLineSpacing = lineSpacing;
        record.m_nReserved6 = kTallColumn;
        node.Measure(device.dc.get(), &mapper, &record);
    }

    void Place(CEditNode& node, LONG x, LONG y, LONG lineSpacing = 0, LONG page = 1)
    {
        CEditLayoutParams record;
        record.m_nPenX = x;
        record.m_nLineTop = y;
        record.m_nLineAscent = node.m_nAscent;
        record.m_nLineCentre = node.m_nCentre;
        record.m_nLineSpacing = lineSpacing;
        record.m_nPage = page;
        node.Place(&record, mapper.IsVertical());
    }

    void Lay(CEditNode& node, LONG availWidth, LONG x = 0, LONG y = 0)
    {
        Measure(node, availWidth);
        Place(node, x, y);
    }

    std::vector<RecordedDrawCall> Draw(CEditNode& node, CEditLayoutParams* record = nullptr)
    {
        device.backend->ClearCalls();
        CEditLayoutParams fresh;
        node.Draw(device.dc.get(), &mapper, record ? record : &fresh);
        return device.backend->Calls();
    }

    std::vector<RecordedDrawCall> CallsOf(const std::string& op) const { return device.backend->CallsOf(op); }

    edit_test::RecordingDC device;
    CEditMapper mapper;
};

} // namespace layout_test
