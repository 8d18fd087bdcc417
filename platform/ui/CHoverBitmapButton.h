// A picture button: owner-drawn, with its own pictures for the normal,
// mouse-over, pressed, marked and disabled looks, and its own mouse cursor.
// The pictures are registered picture resources of one size; a set names
// them with seven values.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CComboBox.h"

#include <array>
#include <memory>

// Cursor id, normal, mouse-over, pressed, marked and disabled picture ids,
// and the disable-when-marked flag. A picture id of 0 falls back: mouse-over
// to normal, pressed to mouse-over, marked and disabled to normal.
struct HoverBitmapSet {
    UINT cursorId = 0;
    UINT normalId = 0;
    UINT hoverId = 0;
    UINT pressedId = 0;
    UINT markedId = 0;
    UINT disabledId = 0;
    UINT disableWhenMarked = 1;
};

constexpr DWORD BS_BITMAP = 0x0080;
constexpr DWORD BS_NOTIFY = 0x4000;

class CHoverBitmapButton : public CButton {
public:
    CHoverBitmapButton();
    ~CHoverBitmapButton() override;

    // Makes the button owner-drawn, then loads the set.
    virtual BOOL Setup(const HoverBitmapSet& set);
    // FALSE when a picture is missing or the pictures differ in size; the
    // button then draws its caption as a plain button does.
    virtual BOOL LoadBitmapSet(const HoverBitmapSet& set);
    virtual void SetMarked(BOOL marked);
    virtual void SetDisableWhenMarked(BOOL flag) { m_set.disableWhenMarked = flag; }
    // A marked button with the disable-when-marked flag stays disabled.
    virtual void EnableButton(BOOL enable);
    virtual UINT GetNormalId() const { return m_set.normalId; }
    virtual UINT GetHoverId() const { return m_set.hoverId ? m_set.hoverId : GetNormalId(); }
    virtual UINT GetPressedId() const { return m_set.pressedId ? m_set.pressedId : GetHoverId(); }
    virtual UINT GetMarkedId() const { return m_set.markedId ? m_set.markedId : GetNormalId(); }
    virtual UINT GetDisabledId() const { return m_set.disabledId ? m_set.disabledId : GetNormalId(); }
    // The picture shown in an item state (ODS_ bits): 0 normal, 1 mouse-over,
    // 2 pressed, 3 marked, 4 disabled.
    virtual int SelectBitmap(UINT state) const;
    BOOL IsMarked() const { return m_marked; }
    BOOL IsHover() const { return m_hover; }
    BOOL HasPictures() const { return m_loaded; }
    // The id of the picture a state shows.
    UINT PictureIdOf(int picture) const;
    CSize GetPictureSize() const { return CSize(m_width, m_height); }

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

protected:
    virtual BOOL LoadBitmaps();
    virtual BOOL CheckSizes();
    virtual void DeleteBitmaps();

private:
    HoverBitmapSet m_set;
    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_marked = FALSE;
    BOOL m_loaded = FALSE;
    int m_width = 0;
    int m_height = 0;
    std::array<std::unique_ptr<CBitmap>, 5> m_pictures;
};

// A three-state check box that the user switches only between on and off:
// the indeterminate state (2, BST_INDETERMINATE of SetCheck and GetCheck)
// is set by the program, and a click on it turns it off.
class CThreeStateCheckButton : public CButton {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Takes over a dialog's check box and makes it three-state.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

private:
    void Install();
};
