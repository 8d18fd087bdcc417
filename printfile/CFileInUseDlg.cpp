#include "printfile/CFileInUseDlg.h"

#include "platform/ui/MessageBox.h"

CFileInUseDlg::CFileInUseDlg(CWnd* parent) : m_pParent(parent) {}

int CFileInUseDlg::DoModal()
{
    const char* title = m_strCaption.IsEmpty() ? "処理を選択して下さい" : static_cast<const char*>(m_strCaption);
    // The message-box presenter places the box over the program's main
    // window, which is the parent the exports pass.
    return vako::ui::ShowModalChoice("ファイルが使用中です。", title, MB_ICONINFORMATION,
                                     {{kRetry, "再試行"}, {kChangeName, "ファイル名変更"}, {kCancel, "ｷｬﾝｾﾙ"}},
                                     kRetry, kCancel);
}
