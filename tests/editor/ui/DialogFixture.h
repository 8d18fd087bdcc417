// The editor's dialogs offscreen: resources registered, scripted dialogs
// and message boxes installed, the framework's caption "Vako".
#pragma once

#include "editor/resources/ResourceIds.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::ui::RegisterFrameworkStrings();
        vako::editor::RegisterEditorResources();
        vako::ui::SetAfxMessageBoxCaption("Vako");
    }

    // Runs dialog with one scripted step; its result.
    template <class Dialog>
    int Run(Dialog& dialog, std::function<void(Dialog&)> step)
    {
        m_dialogs.QueueStep([step](CDialog& shown) {
            vako::ui::ProcessPendingEvents();
            step(static_cast<Dialog&>(shown));
        });
        return dialog.DoModal();
    }

    // The text of a control of a made dialog.
    static std::string Text(CDialog& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItemText(int(id), text);
        return text.str();
    }

    // The messages shown so far, as "caption|text|type".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> shown;
        for (const auto& request : m_messages.Shown())
            shown.push_back(request.caption + "|" + request.text + "|" + std::to_string(request.type));
        return shown;
    }

    vako::ui::CScriptedDialogs m_dialogs;
    vako::ui::CScriptedMessageBox m_messages;
};

inline std::string BadNumber(const char* caption)
{
    return std::string(caption) + "|数値が正しくありません。|" + std::to_string(MB_OK | MB_ICONINFORMATION);
}
