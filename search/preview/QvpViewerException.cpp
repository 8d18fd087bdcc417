#include "search/preview/QvpViewerException.h"

#include "platform/ui/MessageBox.h"

const char* QvpViewerException::GetMessage() const
{
    switch (m_code) {
    case 0: return "TovikPV.dll の読込に失敗しました。";
    case 1: return "プレビューイメージの作成に失敗しました。";
    default: return "プレビュー作成中にエラーが発生しました。";
    }
}

void QvpViewerException::ReportError() const { vako::ui::ShowMessageBox(GetMessage(), "", MB_OK); }
