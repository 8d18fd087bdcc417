// CFontSizeDlg: the manual sizes of a kanbun block (dialog 136
// "フォントサイズ（手動）"): the kanji size in a size box, the left and right
// kana sizes in edit boxes with up-downs of range 1..99, all in hundredths
// of a millimetre, and which control has the focus when it opens.
#pragma once

#include "editor/ui/CFontSizeCombo.h"
#include "platform/ui/CDialog.h"

class CFontSizeDlg : public CDialog {
public:
    enum { IDD = 136 };
    // The control that gets the focus.
    static constexpr int kFocusLeft = 0;
    static constexpr int kFocusKanji = 1;
    static constexpr int kFocusRight = 2;

    explicit CFontSizeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nKanjiSize = 371;
    int m_nLeftSize = 185;
    int m_nRightSize = 185;
    int m_nFocus = kFocusKanji;

private:
    CFontSizeCombo m_size;
};
