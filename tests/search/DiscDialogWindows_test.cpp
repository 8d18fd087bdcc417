// The data-disc dialogs as windows: their templates' texts, the message,
// the drive chooser nested in the insert dialog, and the disc search driven
// through them.
#include "SearchTestSupport.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ScreenPicture.h"

namespace {

using vako::ui::ClickDlgItem;
using vako::ui::CScriptedDialogs;
using vako::ui::SelectDlgItem;

CString ItemText(CDialog& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(int(id), text);
    return text;
}

std::vector<CString> ListEntries(CDialog& dialog)
{
    std::vector<CString> entries;
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(IDC_DRIVE_LIST));
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString entry;
        list->GetLBText(i, entry);
        entries.push_back(entry);
    }
    return entries;
}

// Under a real display, VAKO_DIALOG_PICTURES names a folder that receives a
// picture of the screen showing the dialog.
void SavePicture(const char* name)
{
    if (const char* folder = std::getenv("VAKO_DIALOG_PICTURES")) {
        EXPECT_TRUE(vako::ui::SaveScreenPicture((std::string(folder) + "/" + name).c_str()));
    }
}

class DiscDialogWindows : public ::testing::Test {
protected:
    void SetUp() override { InstallDiscDialogWindows(); }
    void TearDown() override { SetDiscDialogPresenter(nullptr); }

    std::vector<DiscDrive> m_drives{{"/media/cdrom", kDriveCdRom}, {"/mnt/share", kDriveRemote}};
};

TEST_F(DiscDialogWindows, InsertDialogShowsItsTextsAndTheChooserChangesTheDrive)
{
    CScriptedDialogs script;
    CMDlgInsertCD dialog(m_drives);
    dialog.SetDrive("/media/cdrom");
    dialog.SetTitle("英語 1年");
    script.QueueStep([&](CDialog& shown) {
        EXPECT_EQ(shown.GetWindowText(), "CD-ROMをセットしてください");
        EXPECT_EQ(ItemText(shown, IDOK), "OK");
        EXPECT_EQ(ItemText(shown, IDCANCEL), "ｷｬﾝｾﾙ");
        EXPECT_EQ(ItemText(shown, IDC_CHANGE_DRIVE), "ドライブ変更...");
        EXPECT_EQ(ItemText(shown, IDC_INSERT_MESSAGE),
                  "ドライブ /media/cdrom に\n\n「英語 1年」\n\nをセットしてください。");
        SavePicture("dialog-801.png");
        ClickDlgItem(shown, IDC_CHANGE_DRIVE);
        EXPECT_EQ(ItemText(shown, IDC_INSERT_MESSAGE),
                  "ドライブ /mnt/share に\n\n「英語 1年」\n\nをセットしてください。");
        ClickDlgItem(shown, IDOK);
    });
    script.QueueStep([&](CDialog& chooser) {
        EXPECT_EQ(chooser.GetWindowText(), "CDドライブ選択");
        EXPECT_EQ(ItemText(chooser, IDC_STATIC), "使用するドライブを選択してください");
        EXPECT_EQ(ListEntries(chooser),
                  (std::vector<CString>{"[/media/cdrom] CD-ROM", "[/mnt/share] Remote Drive"}));
        EXPECT_EQ(ItemText(chooser, IDC_DRIVE_LIST), "[/media/cdrom] CD-ROM");  // the preset drive
        SavePicture("dialog-802.png");
        SelectDlgItem(chooser, IDC_DRIVE_LIST, 1);
        ClickDlgItem(chooser, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.Shown(), (std::vector<UINT>{IDD_INSERT_CD, IDD_SELECT_CD_DRIVE}));
    EXPECT_EQ(dialog.GetDrive(), "/mnt/share");
}

TEST_F(DiscDialogWindows, ChooserCancelledOrEmptyLeavesOrClearsTheDrive)
{
    CScriptedDialogs script;
    // Cancel keeps the drive; an unknown preset drive selects the first entry.
    CMDlgSelCDDrive chooser(m_drives);
    chooser.SetDrive("/elsewhere");
    script.QueueStep([&](CDialog& shown) {
        EXPECT_EQ(ItemText(shown, IDC_DRIVE_LIST), "[/media/cdrom] CD-ROM");
        ClickDlgItem(shown, IDCANCEL);
    });
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(chooser.GetDrive(), "/elsewhere");

    // No drive at all: OK gives an empty drive.
    CMDlgSelCDDrive empty({});
    empty.SetDrive("/media/cdrom");
    script.QueueStep([&](CDialog& shown) {
        EXPECT_TRUE(ListEntries(shown).empty());
        ClickDlgItem(shown, IDOK);
    });
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(empty.GetDrive(), "");
}

// The disc search asks through the windows until the disc is found.
TEST_F(Installation, DiscSearchAsksThroughTheDialogWindows)
{
    InstallDiscDialogWindows();
    CScriptedDialogs script;
    std::string disc = SampleBank() + "/disc";
    WriteText(m_root + "/mounts", "/dev/sr0 /media/empty iso9660 ro 0 0\nsrv:/d " + disc + " nfs rw 0 0\n");
    TestPathManager paths;
    paths.mountTable = m_root + "/mounts";
    ASSERT_EQ(InitFails(paths), -1);

    script.QueueStep([](CDialog& shown) { ClickDlgItem(shown, IDCANCEL); });
    EXPECT_EQ(paths.FindDataDisc(kSampleDiscNumber, "Disc Title"), 0);

    script.QueueStep([](CDialog& shown) {
        ClickDlgItem(shown, IDC_CHANGE_DRIVE);
        ClickDlgItem(shown, IDOK);
    });
    script.QueueStep([](CDialog& chooser) {
        SelectDlgItem(chooser, IDC_DRIVE_LIST, 1);
        ClickDlgItem(chooser, IDOK);
    });
    EXPECT_EQ(paths.FindDataDisc(kSampleDiscNumber, "Disc Title"), 1);
    EXPECT_EQ(paths.GetCdDrive(), CString((disc + "/").c_str()));
    EXPECT_EQ(script.Shown(), (std::vector<UINT>{IDD_INSERT_CD, IDD_INSERT_CD, IDD_SELECT_CD_DRIVE}));
    SetDiscDialogPresenter(nullptr);
}

} // namespace
