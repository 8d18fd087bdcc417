#include "editor/ui/CKuntenSettingDlg.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CFontSizeDlg.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditChar.h"
#include "platform/CodePage.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char* const kMincho = "@ＭＳ 明朝";
const char* const kGaiji = "@Korvane Gaiji";

const std::vector<UINT>& MarkListIds()
{
    static const std::vector<UINT> ids = {IDC_KUNTEN_OPEN_BRACKET, IDC_KUNTEN_RETURN_MARKS, IDC_KUNTEN_PUNCTUATION,
                                          IDC_KUNTEN_CLOSE_BRACKET, IDC_KUNTEN_RETURN_MARKS_B};
    return ids;
}

// The "｜" of type B: 12 points at 96 dots per inch in the proportional
// Mincho face.
const LOGFONTA& HyphenFont()
{
    static const LOGFONTA font = [] {
        LOGFONTA lf{};
        lf.lfHeight = -MulDiv(12, 96, 72);
        lf.lfWeight = 400;
        lf.lfCharSet = 128;
        lf.lfOutPrecision = 3;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = 0x12;
        std::strcpy(lf.lfFaceName, "ＭＳ Ｐ明朝");
        return lf;
    }();
    return font;
}

bool IsExternalFace(const char* face) { return face && std::strstr(face, "Korvane") != nullptr; }

CMiniEditWnd::MarkPart PartOfList(UINT listId)
{
    switch (listId) {
    case IDC_KUNTEN_OPEN_BRACKET: return CMiniEditWnd::MarkPart::OpenBracket;
    case IDC_KUNTEN_CLOSE_BRACKET: return CMiniEditWnd::MarkPart::CloseBracket;
    case IDC_KUNTEN_PUNCTUATION: return CMiniEditWnd::MarkPart::Punctuation;
    default: return CMiniEditWnd::MarkPart::ReturnMarks;
    }
}

// The face of a part's first character, or empty.
std::string FirstCharacterFace(const CEditNode* part)
{
    const CEditNode* first = part && part->GetChildCount() > 1 ? part->GetEditChild(0) : nullptr;
    return first ? std::string(first->Format().m_logFont.lfFaceName) : std::string();
}

} // namespace

CKuntenSettingDlg::CKuntenSettingDlg() : CDialog(IDD)
{
    for (UINT id : MarkListIds())
        MapControl(id, CBN_SELCHANGE, [this, id] {
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id)))
                ChooseMark(id, list->GetCurSel());
        });
    MapCommand(IDC_KUNTEN_TYPE_A, [this] { OnTypeChanged(); });
    MapCommand(IDC_KUNTEN_TYPE_B, [this] { OnTypeChanged(); });
    MapCommand(IDC_KUNTEN_PALETTE, [this] { OnPaletteButton(); });
    MapCommand(IDC_KUNTEN_PREVIOUS, [this] { Move(kActionPrevious); });
    MapCommand(IDC_KUNTEN_NEXT, [this] { Move(kActionNext); });
    MapCommand(IDC_KUNTEN_FONT_SIZE, [this] { OnFontSize(); });
    MapMessage(kPlacePalette, [this](WPARAM, LPARAM) -> LRESULT {
        PlacePalette();
        return 0;
    });
    MapMessage(WM_PALETTE_CLOSED, [this](WPARAM wParam, LPARAM) -> LRESULT {
        m_bPaletteShown = wParam != 0;
        if (auto* button = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_PALETTE)))
            button->SetCheck(m_bPaletteShown ? BST_CHECKED : BST_UNCHECKED);
        ShowPalette(m_bPaletteShown, TRUE);
        return 0;
    });
}

CKuntenSettingDlg::~CKuntenSettingDlg()
{
    m_palette.DestroyWindow();
    DestroyWindow();
}

const std::vector<CKuntenSettingDlg::MarkItem>& CKuntenSettingDlg::MarkItems(UINT listId)
{
    static const std::map<UINT, std::vector<MarkItem>> items = {
        {IDC_KUNTEN_OPEN_BRACKET, {{u"", kMincho}, {u"「", kMincho}, {u"『", kMincho}, {u"「", kGaiji}}},
        {IDC_KUNTEN_RETURN_MARKS,
         {{u"", kMincho},  {u"レ", kGaiji},  {u"一", kMincho}, {u"二", kMincho}, {u"三", kMincho},
          {u"四", kMincho}, {u"上", kMincho}, {u"中", kMincho}, {u"下", kMincho}, {u"甲", kMincho},
          {u"乙", kMincho}, {u"丙", kMincho}, {u"丁", kMincho}, {u"□", kGaiji},  {u"■", kGaiji},
          {u"△", kGaiji}}},
        {IDC_KUNTEN_PUNCTUATION, {{u"", kMincho}, {u"○", kMincho}, {u"ヽ", kMincho}}},
        {IDC_KUNTEN_CLOSE_BRACKET,
         {{u"", kMincho}, {u"」", kMincho}, {u"』", kMincho}, {u"」", kGaiji}, {u"・", kGaiji}}},
        {IDC_KUNTEN_RETURN_MARKS_B,
         {{u"", kMincho}, {u"二", kMincho}, {u"三", kMincho}, {u"四", kMincho}, {u"中", kMincho},
          {u"下", kMincho}, {u"乙", kMincho}, {u"丙", kMincho}, {u"丁", kMincho}}},
    };
    static const std::vector<MarkItem> none;
    auto it = items.find(listId);
    return it == items.end() ? none : it->second;
}

BOOL CKuntenSettingDlg::Create(CWnd* ownerView)
{
    m_pOwnerView = ownerView;
    return CDialog::Create(IDD, ownerView);
}

BOOL CKuntenSettingDlg::OnInitDialog()
{
    // 1.
    CDialog::OnInitDialog();
    RECT place{};
    if (CWnd* placeholder = GetDlgItem(IDC_KUNTEN_EDITOR_PLACE)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_editor.Create(place, this, 1);
    m_palette.Create(this, CGlyphTabCtrl::kModeExternal);
    // 2.
    FillMarkLists();
    // 3.
    if (CWnd* hyphen = GetDlgItem(IDC_KUNTEN_HYPHEN); hyphen && m_hyphenFont.CreateFontIndirect(&HyphenFont()))
        hyphen->SetWindowFont(HyphenFont());
    // 4.
    ShowListsForType();
    m_palette.GetTabCtrl().GetGrid().SetTarget(&m_editor);
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_PALETTE)))
        button->SetCheck(m_bPaletteShown ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow();
    PostMessage(kPlacePalette, 0, 0);
    m_editor.SetFocus();
    return FALSE;
}

void CKuntenSettingDlg::FillMarkLists()
{
    const std::vector<UINT>& ids = MarkListIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        CFontNameCombo& list = m_markLists[i];
        if (!list.GetSafeHwnd() && !list.SubclassDlgItem(ids[i], this))
            continue;
        // Brackets in twenty points, the marks beside the kanji in twelve.
        const bool bracket = ids[i] == IDC_KUNTEN_OPEN_BRACKET || ids[i] == IDC_KUNTEN_CLOSE_BRACKET;
        list.SetGlyphSize(MulDiv(bracket ? 20 : 12, 96, 72));
        list.ResetContent();
        for (const MarkItem& item : MarkItems(ids[i]))
            list.AddItem(Utf16ToAnsi(item.glyphs).c_str(), item.face);
    }
}

BOOL CKuntenSettingDlg::IsControlShown(UINT id) const
{
    CWnd* control = GetDlgItem(id);
    return control && control->IsWindowVisible();
}

void CKuntenSettingDlg::ShowListsForType()
{
    const BOOL typeB = m_nKanType != 0;
    // The type-A lists go with their captions.
    for (UINT id : {IDC_KUNTEN_RETURN_MARKS, IDC_KUNTEN_PUNCTUATION, IDC_KUNTEN_CLOSE_BRACKET,
                    IDC_KUNTEN_PUNCTUATION_CAPTION, IDC_KUNTEN_CLOSE_BRACKET_CAPTION}) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(typeB ? SW_HIDE : SW_SHOW);
    }
    for (UINT id : {IDC_KUNTEN_RETURN_MARKS_B, IDC_KUNTEN_HYPHEN}) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(typeB ? SW_SHOW : SW_HIDE);
    }
    if (auto* a = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_TYPE_A)))
        a->SetCheck(typeB ? BST_UNCHECKED : BST_CHECKED);
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_TYPE_B)))
        b->SetCheck(typeB ? BST_CHECKED : BST_UNCHECKED);
}

CEditKan* CKuntenSettingDlg::SetCharacter(CEditKan* block)
{
    CEditKan* previous = m_editor.ReplaceBlock(block);
    if (CEditKan* held = m_editor.GetBlock())
        m_nKanType = held->m_nKanType;
    ShowListsForType();
    UpdateMarkCombos(0);
    return previous;
}

void CKuntenSettingDlg::SelectMarkFromText(UINT listId, const CStringW& text, BOOL external)
{
    const std::vector<MarkItem>& items = MarkItems(listId);
    const std::u16string wanted(text.GetString(), size_t(text.GetLength()));
    int found = 0;
    for (size_t i = 1; i < items.size() && found == 0; ++i) {
        if (items[i].glyphs == wanted && (!external || std::strstr(items[i].face, "Korvane Gaiji")))
            found = int(i);
    }
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(listId)))
        list->SetCurSel(found);
}

void CKuntenSettingDlg::UpdateMarkCombos(int flag)
{
    CEditKan* block = m_editor.GetBlock();
    if (!block)
        return;
    m_nKanType = block->m_nKanType;
    if (flag != 0)
        return;
    CStringW text;
    BOOL external = block->GetOpenBracketText(text);
    SelectMarkFromText(IDC_KUNTEN_OPEN_BRACKET, text, external);
    if (block->IsTypeB()) {
        external = block->GetReturnMarkText(text);
        SelectMarkFromText(IDC_KUNTEN_RETURN_MARKS_B, text, external);
        return;
    }
    external = block->GetCloseBracketText(text);
    SelectMarkFromText(IDC_KUNTEN_CLOSE_BRACKET, text, external);
    external = block->GetPunctuationText(text);
    SelectMarkFromText(IDC_KUNTEN_PUNCTUATION, text, external);
    external = block->GetReturnMarkText(text);
    SelectMarkFromText(IDC_KUNTEN_RETURN_MARKS, text, external);
}

int CKuntenSettingDlg::GetMarkSelection(UINT listId) const
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(listId));
    return list ? list->GetCurSel() : -1;
}

void CKuntenSettingDlg::ChooseMark(UINT listId, int index)
{
    const std::vector<MarkItem>& items = MarkItems(listId);
    CEditKan* block = m_editor.GetBlock();
    if (!block || index < 0 || size_t(index) >= items.size())
        return;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(listId)))
        list->SetCurSel(index);
    const MarkItem& item = items[size_t(index)];
    std::string face = item.face;
    if (!IsExternalFace(item.face)) {
        // A plain mark follows the kanji's face, else the part's own, unless
        // those are external-character faces too.
        const std::string kanjiFace = FirstCharacterFace(block->GetKanjiPart());
        CEditNode* part = nullptr;
        switch (PartOfList(listId)) {
        case CMiniEditWnd::MarkPart::OpenBracket: part = block->GetOpenBracketPart(); break;
        case CMiniEditWnd::MarkPart::CloseBracket: part = block->GetCloseBracketPart(); break;
        case CMiniEditWnd::MarkPart::Punctuation: part = block->GetPunctuationPart(); break;
        case CMiniEditWnd::MarkPart::ReturnMarks: part = block->GetReturnMarkPart(); break;
        }
        const std::string partFace = FirstCharacterFace(part);
        if (!kanjiFace.empty() && !IsExternalFace(kanjiFace.c_str()))
            face = kanjiFace;
        else if (!partFace.empty() && !IsExternalFace(partFace.c_str()))
            face = partFace;
    }
    m_editor.SetPartText(PartOfList(listId), CStringW(item.glyphs.c_str()), face.c_str());
}

void CKuntenSettingDlg::OnTypeChanged()
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_TYPE_B));
    const LONG type = b && b->GetCheck() == BST_CHECKED ? 1 : 0;
    if (type == m_nKanType)
        return;
    m_nKanType = type;
    ShowListsForType();
    m_editor.SetType(type);
    UpdateMarkCombos(0);
}

void CKuntenSettingDlg::OnPaletteButton()
{
    auto* button = dynamic_cast<CButton*>(GetDlgItem(IDC_KUNTEN_PALETTE));
    m_bPaletteShown = button && button->GetCheck() == BST_CHECKED;
    ShowPalette(m_bPaletteShown, TRUE);
}

void CKuntenSettingDlg::ShowPalette(BOOL show, BOOL activate)
{
    if (!m_palette.GetSafeHwnd())
        return;
    m_palette.ShowWindow(show ? (activate ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CKuntenSettingDlg::PlacePalette()
{
    if (CWnd* sizeButton = GetDlgItem(IDC_KUNTEN_FONT_SIZE); sizeButton && m_palette.GetSafeHwnd()) {
        RECT button{};
        sizeButton->GetWindowRect(&button);
        RECT palette{};
        m_palette.GetWindowRect(&palette);
        m_palette.MoveWindow(button.left, button.bottom, palette.right - palette.left, palette.bottom - palette.top);
    }
    ShowPalette(m_bPaletteShown, FALSE);
    m_editor.Layout();
    m_editor.UpdateCaret(TRUE);
}

void CKuntenSettingDlg::Move(int action)
{
    m_nPendingAction = action;
    m_editor.SetFocus();
}

namespace {

// The character height of a part: its first character's (its line end's
// when it is empty).
int PartCharacterSize(const CEditNode* part)
{
    const CEditNode* first = part ? part->GetEditChild(0) : nullptr;
    return first ? std::abs(int(first->Format().m_logFont.lfHeight)) : 0;
}

void SetPartCharacterSize(CEditNode* part, int size)
{
    for (int i = 0; part && i < part->GetChildCount(); ++i) {
        if (CEditNode* child = part->GetEditChild(i)) {
            EditFormat format = child->Format();
            format.m_logFont.lfHeight = -size;
            format.m_logFont.lfWidth = 0;
            child->SetFormat(format);
            child->MarkLayoutChanged();
        }
    }
}

bool IsInside(const CEditNode* node, const CEditNode* part)
{
    for (const CQVXMLNode* up = node; up; up = up->GetParent()) {
        if (up == part)
            return true;
    }
    return false;
}

} // namespace

void CKuntenSettingDlg::OnFontSize()
{
    // 1.
    CEditKan* block = m_editor.GetBlock();
    CEditNode* caret = m_editor.GetCaret().GetNode();
    if (!block || !IsInside(caret, block)) {
        m_editor.SetFocus();
        return;
    }
    CEditNode* kanji = block->GetKanjiPart();
    CEditNode* left = block->GetLeftKanaPart();
    CEditNode* right = block->GetRightKanaPart();
    // 2, 3.
    CFontSizeDlg sizes(this);
    sizes.m_nFocus = IsInside(caret, left)    ? CFontSizeDlg::kFocusLeft
                     : IsInside(caret, right) ? CFontSizeDlg::kFocusRight
                                              : CFontSizeDlg::kFocusKanji;
    sizes.m_nRightSize = PartCharacterSize(right);
    sizes.m_nLeftSize = PartCharacterSize(left);
    sizes.m_nKanjiSize = PartCharacterSize(kanji);
    // 4.
    if (sizes.DoModal() == IDOK) {
        SetPartCharacterSize(kanji, sizes.m_nKanjiSize);
        block->ApplyKanjiSize(nullptr);
        SetPartCharacterSize(left, sizes.m_nLeftSize);
        SetPartCharacterSize(right, sizes.m_nRightSize);
        m_editor.SetCharSize(sizes.m_nKanjiSize);
        m_editor.GetRoot().SetDirtyAll(TRUE);
        m_editor.Layout();
        m_editor.UpdateCaret(TRUE);
        m_editor.Invalidate(FALSE);
    }
    m_editor.SetFocus();
}
