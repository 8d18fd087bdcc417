// Helpers of the document-root tests: a block of fixed layout boxes that
// records what the root asks of it, and a root laid out on the recording
// back end with a one-to-one mapper.
#pragma once

#include "LayoutTestSupport.h"

#include "model/CEditPrint.h"

#include <vector>

namespace root_test {

// A child of the root with fixed boxes: each (width, height); a width of 0
// takes the available width of the measure. Records every measure, place
// and draw record it receives.
class FixedBlock : public CEditContainer {
public:
    explicit FixedBlock(std::vector<SIZE> boxes, DWORD kind = kKindEditGai) : CEditContainer(kind), m_sizes(std::move(boxes)) {}

    void Measure(CDC*, CEditMapper*, CEditLayoutParams* params) override
    {
        measured.push_back(*params);
        DeleteBoxes();
        m_nWidth = m_nHeight = 0;
        if (m_bHidden)
            return;
        for (size_t i = 0; i < m_sizes.size(); ++i) {
            auto* box = new CEditBox;
            box->SetIndex(static_cast<LONG>(i));
            box->m_nWidth = m_sizes[i].cx > 0 ? m_sizes[i].cx : params->m_nAvailWidth;
            box->m_nHeight = m_sizes[i].cy;
            SetBoxAtGrow(static_cast<int>(i), box);
            m_nWidth = std::max(m_nWidth, box->m_nWidth);
            m_nHeight += box->m_nHeight;
        }
    }
    void Place(CEditLayoutParams* params, BOOL) override
    {
        placed.push_back(*params);
        CEditBox* box = GetBox(params->m_nBoxIndex);
        if (!box)
            return;
        box->SetBoxRect(RECT{params->m_nPenX, params->m_nLineTop, params->m_nPenX + box->m_nWidth,
                              params->m_nLineTop + box->m_nHeight});
        if (params->m_nBoxIndex == 0)
            SetBoxRect(box->BoxRect());
    }
    void Draw(CDC*, CEditMapper*, CEditLayoutParams* params) override
    {
        drawn.push_back(params->m_pBoxFilter ? params->m_pBoxFilter->Index() : -1);
    }
    // Answers inside any of its placed boxes; records the point asked.
    CEditNode* HitTest(int x, int y, int& side) override
    {
        asked.push_back(POINT{x, y});
        for (int i = 0; i < GetBoxCount(); ++i) {
            const RECT& r = GetBox(i)->BoxRect();
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                side = 0;
                return this;
            }
        }
        return nullptr;
    }

    // The last place record of box index; null when it was not placed.
    const CEditLayoutParams* PlacedBox(LONG index) const
    {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->m_nBoxIndex == index)
                return &*it;
        }
        return nullptr;
    }

    std::vector<CEditLayoutParams> measured;
    std::vector<CEditLayoutParams> placed;
    std::vector<LONG> drawn;
    std::vector<POINT> asked;

private:
    std::vector<SIZE> m_sizes;
};

inline FixedBlock* AddBlock(CEditPrint& root, std::vector<SIZE> boxes, DWORD kind = kKindEditGai)
{
    auto* block = new FixedBlock(std::move(boxes), kind);
    root.AppendChild(block);
    return block;
}

inline FixedBlock* AddNameBox(CEditPrint& root, LONG height)
{
    auto* box = new FixedBlock({SIZE{0, height}}, kKindEditKimeiran);
    root.GetNameBoxLayer().AppendChild(box);
    return box;
}

// A root on a small page without margins: 10000 x 10000, page gaps 500.
struct RootLayout : layout_test::LayoutDevice {
    RootLayout()
    {
        root.SetPageSize(10000, 10000);
        root.SetMargins(0, 0, 0, 0);
    }
    void Measure()
    {
        CEditLayoutParams record;
        root.Measure(device.dc.get(), &mapper, &record);
    }
    void Place()
    {
        CEditLayoutParams record;
        root.Place(&record, FALSE);
    }
    void Layout()
    {
        Measure();
        Place();
    }
    // Top of the body of page (from 1) on the canvas.
    LONG PageTop(LONG page) const
    {
        return (page - 1) * root.m_nPageHeight + page * root.m_nVerticalPageGap + root.m_nMarginTop;
    }
    LONG BodyLeft() const { return root.m_nHorizontalPageGap + root.m_nMarginLeft; }

    CEditPrint root;
};

} // namespace root_test
