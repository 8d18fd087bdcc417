// Owner-drawn combo boxes: items measured and drawn through the parent's
// handlers, item data, item heights and the selection state.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/QtWndWidget.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>

#include <string>
#include <vector>

namespace {

constexpr UINT kComboId = 1218;

// A combo box whose items record how they are measured and drawn, each
// filled with a colour of its item data.
class CRecordingCombo : public CComboBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override
    {
        measure->itemHeight = 21;
        measured.push_back(int(measure->itemID));
        if (measure->itemID == 0)
            SetItemHeight(-1, 25);
    }
    void DrawItem(LPDRAWITEMSTRUCT draw) override
    {
        ASSERT_NE(draw->hDC, nullptr);
        EXPECT_EQ(draw->CtlType, ODT_COMBOBOX);
        EXPECT_EQ(draw->CtlID, kComboId);
        EXPECT_EQ(draw->hwndItem, this);
        const BYTE shade = BYTE(draw->itemData * 40);
        draw->hDC->FillSolidRect(&draw->rcItem, draw->itemState & ODS_SELECTED ? RGB(0, 0, 255) : RGB(shade, 0, 0));
        drawn.push_back({int(draw->itemID), draw->itemState, draw->itemData});
    }
    struct Drawn {
        int item;
        UINT state;
        ULONG_PTR data;
    };
    std::vector<int> measured;
    std::vector<Drawn> drawn;
};

// A parent that sees the owner-drawn messages before its default hands
// them back to the control.
class CComboParent : public CWnd {
public:
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) override
    {
        log.push_back("measure " + std::to_string(id) + " item " + std::to_string(int(measure->itemID)));
        CWnd::OnMeasureItem(id, measure);
    }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw) override
    {
        log.push_back("draw " + std::to_string(id) + " item " + std::to_string(int(draw->itemID)));
        CWnd::OnDrawItem(id, draw);
    }
    std::vector<std::string> log;
};

class OwnerDrawnCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        ASSERT_TRUE(m_parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(m_combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VISIBLE, RECT{10, 10, 160, 120},
                                   &m_parent, kComboId));
        m_parent.ShowWindow(SW_SHOW);
        // Without CBS_HASSTRINGS the text of an item is its data.
        for (ULONG_PTR data = 1; data <= 3; ++data)
            m_combo.AddString(reinterpret_cast<LPCSTR>(data));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    CComboParent m_parent;
    CRecordingCombo m_combo;
};

} // namespace

TEST_F(OwnerDrawnCombo, AFixedListIsMeasuredOnceThroughTheParent)
{
    EXPECT_EQ(m_combo.GetCount(), 3);
    EXPECT_EQ(m_combo.GetItemData(2), 3u);
    EXPECT_EQ(m_combo.SetItemData(2, 7), 0);
    EXPECT_EQ(m_combo.GetItemData(2), 7u);
    EXPECT_EQ(m_combo.SetItemData(3, 1), CB_ERR);
    // Item 0 measured for all items, when the first one came.
    EXPECT_EQ(m_combo.measured, std::vector<int>{0});
    EXPECT_EQ(m_parent.log, std::vector<std::string>{"measure 1218 item 0"});
    EXPECT_EQ(m_combo.GetItemHeight(2), 21);
    EXPECT_EQ(m_combo.measured.size(), 1u);
    // The first measure set the selection field's height.
    EXPECT_EQ(m_combo.GetItemHeight(-1), 25);
    m_combo.SetItemHeight(0, 30);
    EXPECT_EQ(m_combo.GetItemHeight(1), 30);
    // The dropped list lays its items out at the measured height.
    QAbstractItemView* view = static_cast<QComboBox*>(m_combo.GetWidget())->view();
    EXPECT_EQ(view->sizeHintForRow(1), 30);
}

TEST_F(OwnerDrawnCombo, TheSelectionFieldDrawsTheChosenItemWithTheFocusAsSelected)
{
    auto* combo = static_cast<QComboBox*>(m_combo.GetWidget());
    m_combo.SetCurSel(-1);
    m_combo.drawn.clear();
    combo->grab();
    ASSERT_FALSE(m_combo.drawn.empty());
    EXPECT_EQ(m_combo.drawn.back().item, -1);
    EXPECT_EQ(m_combo.drawn.back().state, ODS_COMBOBOXEDIT);

    m_combo.SetCurSel(1);
    m_combo.drawn.clear();
    QImage picture = combo->grab().toImage();
    ASSERT_FALSE(m_combo.drawn.empty());
    EXPECT_EQ(m_combo.drawn.back().item, 1);
    EXPECT_EQ(m_combo.drawn.back().data, 2u);
    EXPECT_EQ(m_combo.drawn.back().state, ODS_COMBOBOXEDIT);
    // What the item drew is what shows in the field.
    EXPECT_EQ(picture.pixelColor(picture.width() / 3, picture.height() / 2), QColor(80, 0, 0));
    EXPECT_EQ(m_parent.log.back(), "draw 1218 item 1");

    m_combo.SetFocus();
    vako::ui::ProcessPendingEvents();
    if (QApplication::focusWidget() == combo) {
        m_combo.drawn.clear();
        combo->grab();
        ASSERT_FALSE(m_combo.drawn.empty());
        EXPECT_EQ(m_combo.drawn.back().state, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
    }
}

TEST_F(OwnerDrawnCombo, TheDroppedListDrawsEachItemAndMarksTheSelectedOne)
{
    auto* combo = static_cast<QComboBox*>(m_combo.GetWidget());
    m_combo.SetCurSel(2);
    combo->showPopup();
    vako::ui::ProcessPendingEvents();
    QAbstractItemView* view = combo->view();
    m_combo.drawn.clear();
    QImage picture = view->viewport()->grab().toImage();
    combo->hidePopup();
    std::vector<int> items;
    for (const CRecordingCombo::Drawn& drawn : m_combo.drawn) {
        items.push_back(drawn.item);
        EXPECT_EQ(drawn.state & ODS_COMBOBOXEDIT, 0u);
        EXPECT_EQ((drawn.state & ODS_SELECTED) != 0, drawn.item == 2) << drawn.item;
    }
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2}));
    const QRect second = view->visualRect(combo->model()->index(1, 0));
    EXPECT_EQ(second.height(), 21);
    EXPECT_EQ(picture.pixelColor(second.center()), QColor(80, 0, 0));
}
