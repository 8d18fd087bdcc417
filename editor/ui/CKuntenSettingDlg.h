// CKuntenSettingDlg: the kunten settings dialog (template 354 "訓点設定").
// It edits one kanbun block at a time in its mini editor, with five mark
// lists, the block type, moves to the previous and next block and an
// external-character palette. It never closes itself: its buttons set a
// pending action that the command running it reads (OK 1, cancel 2,
// previous 1293, next 1294).
#pragma once

#include "editor/ui/CFontNameCombo.h"
#include "editor/ui/CGlyphPaletteDlg.h"
#include "editor/ui/CMiniEditWnd.h"
#include "platform/ui/CDialog.h"

#include <string>
#include <vector>

class CEditKan;

class CKuntenSettingDlg : public CDialog {
public:
    enum { IDD = 354 };
    static constexpr int kActionNone = 0;
    static constexpr int kActionClose = 1;
    static constexpr int kActionCancel = 2;
    static constexpr int kActionPrevious = 1293;
    static constexpr int kActionNext = 1294;
    static constexpr UINT kPlacePalette = 0x0402;  // WM_USER+2

    // One item of a mark list: its glyphs and the face they are set in.
    struct MarkItem {
        std::u16string glyphs;
        const char* face;
    };

    CKuntenSettingDlg();
    ~CKuntenSettingDlg() override;

    // Creates the modeless dialog over the view, its mini editor (child 1)
    // and its palette.
    BOOL Create(CWnd* ownerView);
    // Puts block into the mini editor and shows its type and marks; the
    // block held before, or null.
    CEditKan* SetCharacter(CEditKan* block);
    // 0: selects the lists' items from the block; otherwise only takes the
    // block's type.
    void UpdateMarkCombos(int flag);
    BOOL HasEditorPainted(BOOL clear) { return m_editor.HasPainted(clear); }
    int GetPendingAction() const { return m_nPendingAction; }
    void SetPendingAction(int action) { m_nPendingAction = action; }

    CMiniEditWnd& GetMiniEdit() { return m_editor; }
    CGlyphPaletteDlg& GetPalette() { return m_palette; }
    // The items of a mark list and its selected index.
    static const std::vector<MarkItem>& MarkItems(UINT listId);
    int GetMarkSelection(UINT listId) const;
    // A choice in a mark list, as the user makes it.
    void ChooseMark(UINT listId, int index);
    // The lists shown for the type: 1297, 1300, 1302 for type A; 1204 and
    // the "｜" for type B.
    BOOL IsControlShown(UINT id) const;
    // The font of the "｜" static.
    CFont& GetHyphenFont() { return m_hyphenFont; }

    BOOL OnInitDialog() override;
    void OnOK() override { m_nPendingAction = kActionClose; }
    void OnCancel() override { m_nPendingAction = kActionCancel; }

    // The palette's visibility, kept by the command between runs.
    BOOL m_bPaletteShown = FALSE;
    LONG m_nKanType = 0;

private:
    void FillMarkLists();
    void ShowListsForType();
    void SelectMarkFromText(UINT listId, const CStringW& text, BOOL external);
    void OnTypeChanged();
    void OnPaletteButton();
    void ShowPalette(BOOL show, BOOL activate);
    void PlacePalette();
public:
    // Button 1255: the manual sizes of the block at the mini editor's caret.
    void OnFontSize();

private:
    void Move(int action);

    CGlyphPaletteDlg m_palette;
    // The five mark lists, in the order of their ids.
    CFontNameCombo m_markLists[5];
    CMiniEditWnd m_editor;
    CFont m_hyphenFont;
    CWnd* m_pOwnerView = nullptr;
    int m_nPendingAction = kActionNone;
};
