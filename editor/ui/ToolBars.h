// The editor's tool bars: the standard bar with the other-formats button
// and the zoom combo, the format bar with the font-name and font-size
// combos, the math bar (kept hidden) and the question bar with its search
// button. They reach the view only through command ids, update handlers
// and the notifications the frame routes (13, 1025, 1026).
#pragma once

#include "editor/ui/CFontSizeCombo.h"
#include "editor/ui/CHoverButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CControlBar.h"

// The button of the old command id takes the new id, keeping its style and
// image.
void ReplaceToolBarButtonId(CToolBar* bar, UINT oldId, UINT newId);

class CStandardToolBar : public CToolBar {
public:
    BOOL Create(CWnd* frame);
    // Puts the other-formats button and the zoom combo in their places.
    void PlaceControls();
    // The zoom in percent, 50 to 500.
    int GetZoom() const;
    void SetZoom(int percent);
    CComboBox& GetZoomCombo() { return m_zoom; }
    CHoverButton& GetOtherFormatsButton() { return m_other; }
    UINT GetFocusId() const { return m_nFocusId; }

    int OnCreate(LPCREATESTRUCT createStruct) override;
    BOOL PreTranslateMessage(MSG* message) override;

private:
    CComboBox m_zoom;
    CHoverButton m_other;
    UINT m_nFocusId = 0;
};

class CFormatBar : public CToolBar {
public:
    BOOL Create(CWnd* frame);
    // Selects the font of the face; -1 (the face shown as text) when no
    // item has it.
    int SelectFontName(const char* face);
    // The size typed or chosen, in hundredths of a millimetre.
    BOOL GetFontSize(int& size) const;
    int SetFontSize(int size);
    // The selected font with the chosen size; -1 when none is selected.
    int GetSelectedFont(LOGFONTA& font) const;
    CComboBox& GetFontNameCombo() { return m_fontName; }
    CComboBox& GetFontSizeCombo() { return m_fontSize; }
    UINT GetFocusId() const { return m_nFocusId; }

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL PreTranslateMessage(MSG* message) override;

private:
    CComboBox m_fontName;
    CFontSizeCombo m_fontSize;
    UINT m_nFocusId = 0;
};

class CMathToolBar : public CToolBar {
public:
    BOOL Create(CWnd* frame);
};

class CQuestionToolBar : public CToolBar {
public:
    BOOL Create(CWnd* frame);
    CHoverButton& GetSearchButton() { return m_search; }

private:
    CHoverButton m_search;
};

// The size boxes' parse (ParseFontSizeText) and list.
#include "editor/ui/DialogLengthRules.h"
