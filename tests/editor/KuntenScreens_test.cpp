// Pictures of the kunten dialog (type A and type B, each with its palette)
// and of both glyph palettes as they are shown, saved into VAKO_SCREEN_OUT
// (else a temporary folder): run on a real X display by the
// KuntenDialogsOnScreen check.
#include "KanbunFixture.h"

#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CGlyphPaletteBar.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "model/CInstalledFontList.h"
#include "model/ProgramFlags.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/WindowPicture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class KuntenScreens : public ::testing::Test {
protected:
    KuntenScreens()
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::editor::RegisterEditorResources();
        // The mark lists find their vertical faces among the installed fonts.
        CClientDC screen(nullptr);
        CInstalledFontList fonts;
        fonts.Fill(&screen);
        SetVerticalWriting(TRUE);
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        m_folder = out ? fs::path(out) : fs::temp_directory_path() / "vako-kunten-screens";
        fs::create_directories(m_folder);
    }
    ~KuntenScreens() override { SetVerticalWriting(FALSE); }

    void Save(CWnd& window, const char* name)
    {
        vako::ui::ProcessPendingEvents();
        const fs::path path = m_folder / name;
        EXPECT_TRUE(vako::ui::SaveWindowPicture(&window, path.c_str())) << path;
        EXPECT_GT(fs::file_size(path), 0u);
    }

    // Lets the events through until done() holds, five seconds at the most.
    template <class Done>
    static bool WaitUntil(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        vako::ui::ProcessPendingEvents();
        while (!done() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }

    fs::path m_folder;
};

} // namespace

TEST_F(KuntenScreens, KuntenDialogOfEachTypeWithItsPalette)
{
    for (bool typeB : {false, true}) {
        CKuntenSettingDlg dialog;
        dialog.m_bPaletteShown = TRUE;
        ASSERT_TRUE(dialog.Create(nullptr));
        dialog.GetMiniEdit().SetCharSize(371);
        // Sized from its kanji as a block of a document is.
        CEditKan* block = kanbun_test::MakeBlock(typeB, false);
        block->ApplyKanjiSize(nullptr);
        delete dialog.SetCharacter(block);
        dialog.GetMiniEdit().GetRoot().AppendChild(edit_tree::CreateTextLeaf(kKindEditKanCR));
        dialog.GetMiniEdit().BindKuntenNode();
        dialog.ShowWindow(SW_SHOW);
        vako::ui::ProcessPendingEvents();
        EXPECT_TRUE(dialog.GetPalette().IsWindowVisible());
        Save(dialog, typeB ? "kunten-type-b.png" : "kunten-type-a.png");
        Save(dialog.GetPalette(), typeB ? "kunten-type-b-palette.png" : "kunten-type-a-palette.png");
    }
}

TEST_F(KuntenScreens, DroppedMarkListsShowTheirGlyphs)
{
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    delete dialog.SetCharacter(kanbun_test::MakeBlock(false, false));
    dialog.ShowWindow(SW_SHOW);
    // A list dropped before its dialog is on the screen may be closed
    // again by the dialog's own mapping: the server is waited for first.
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetWidget()->windowHandle() && dialog.GetWidget()->windowHandle()->isExposed(); }))
        << "the kunten dialog never came on the screen";
    struct Shot {
        UINT id;
        const char* name;
    };
    for (Shot shot : {Shot{IDC_KUNTEN_OPEN_BRACKET, "kunten-open-brackets.png"},
                      Shot{IDC_KUNTEN_RETURN_MARKS, "kunten-return-marks.png"},
                      Shot{IDC_KUNTEN_CLOSE_BRACKET, "kunten-close-brackets.png"}}) {
        auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(shot.id));
        ASSERT_NE(list, nullptr);
        list->ShowDropDown(TRUE);
        EXPECT_TRUE(WaitUntil([&] { return list->GetDroppedState() != FALSE; })) << shot.name;
        // The list is a window of its own: the screen shows it over the dialog.
        const fs::path path = m_folder / shot.name;
        if (vako::ui::SaveScreenPicture(path.c_str())) {
            EXPECT_GT(fs::file_size(path), 0u);
        }
        list->ShowDropDown(FALSE);
        vako::ui::ProcessPendingEvents();
    }
}

TEST_F(KuntenScreens, BothGlyphPalettes)
{
    for (int mode : {0, 2}) {
        CWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "frame", 0, RECT{0, 0, 200, 100}, nullptr, 0));
        CGlyphPaletteBar bar;
        ASSERT_TRUE(bar.Create(&frame, mode, mode == 2));
        bar.ShowWindow(SW_SHOW);
        Save(bar, mode == 2 ? "external-character-palette.png" : "character-palette.png");
    }
}
