// The file-in-use dialog: the Word and Ichitaro exports ask with it what to
// do when the chosen output file cannot be opened for writing.
#pragma once

#include "platform/AnsiString.h"

class CWnd;

class CFileInUseDlg {
public:
    enum { IDD = 460 };
    // Results of DoModal.
    static constexpr int kRetry = 4;
    static constexpr int kChangeName = 1311;
    static constexpr int kCancel = 2;

    explicit CFileInUseDlg(CWnd* parent = nullptr);

    // Shows the dialog ("ファイルが使用中です。" with the buttons "再試行",
    // "ファイル名変更" and "ｷｬﾝｾﾙ" and the information icon) until a button
    // is chosen: kRetry, kChangeName, or kCancel (also when the box is
    // closed). Its title is m_strCaption, or "処理を選択して下さい" when the
    // caller set none.
    int DoModal();

    CString m_strCaption; // the application's title, set by the caller

private:
    CWnd* m_pParent;
};
