#include "editor/ui/CUnderlineSerialDlg.h"

#include "editor/resources/DialogIds.h"
#include "model/CInstalledFontList.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kAutomatic = "自動";
constexpr int kMaxStart = 100;

void FillList(CComboBox& list, const char* const* items, size_t count)
{
    list.ResetContent();
    list.AddString(kAutomatic);
    for (size_t i = 0; i < count; ++i)
        list.AddString(items[i]);
}

} // namespace

CUnderlineSerialDlg::CUnderlineSerialDlg(CWnd* parent) : CDialog(IDD_UNDERLINE_SERIAL, parent), m_strFace("ＭＳ Ｐゴシック") {}

void CUnderlineSerialDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_UNDERLINE_KIND, m_kind);
    DDX_Control(pDX, IDC_FONT_LIST, m_fonts);
    DDX_CBIndex(pDX, IDC_UNDERLINE_KIND, m_nUnderlineKind);
    DDX_Radio(pDX, IDC_NUMBERING_FIRST, m_nNumberingKind);
    DDX_Text(pDX, IDC_OWN_LABEL, m_strOwnLabel);
    DDX_Text(pDX, IDC_START_NUMBER, m_strStart);
    DDX_CBIndex(pDX, IDC_START_CIRCLED, m_nCircled);
    DDX_CBIndex(pDX, IDC_START_KANA, m_nKana);
    DDX_CBIndex(pDX, IDC_START_LOWER, m_nLower);
    DDX_CBIndex(pDX, IDC_START_UPPER, m_nUpper);
    DDX_Text(pDX, IDC_LABEL_SIZE, m_strSize);
}

void CUnderlineSerialDlg::FillStartLists()
{
    static const char* const circled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩",
                                          "⑪", "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱", "⑲", "⑳"};
    static const char* const kana[] = {
        "(ア)", "(イ)", "(ウ)", "(エ)", "(オ)", "(カ)", "(キ)", "(ク)", "(ケ)", "(コ)", "(サ)", "(シ)",
        "(ス)", "(セ)", "(ソ)", "(タ)", "(チ)", "(ツ)", "(テ)", "(ト)", "(ナ)", "(ニ)", "(ヌ)", "(ネ)",
        "(ノ)", "(ハ)", "(ヒ)", "(フ)", "(ヘ)", "(ホ)", "(マ)", "(ミ)", "(ム)", "(メ)", "(モ)", "(ヤ)",
        "(ユ)", "(ヨ)", "(ラ)", "(リ)", "(ル)", "(レ)", "(ロ)", "(ワ)", "(ヲ)", "(ン)"};
    static const char* const lower[] = {"(ａ)", "(ｂ)", "(ｃ)", "(ｄ)", "(ｅ)", "(ｆ)", "(ｇ)", "(ｈ)", "(ｉ)",
                                        "(ｊ)", "(ｋ)", "(ｌ)", "(ｍ)", "(ｎ)", "(ｏ)", "(ｐ)", "(ｑ)", "(ｒ)",
                                        "(ｓ)", "(ｔ)", "(ｕ)", "(ｖ)", "(ｗ)", "(ｘ)", "(ｙ)", "(ｚ)"};
    static const char* const upper[] = {"(Ａ)", "(Ｂ)", "(Ｃ)", "(Ｄ)", "(Ｅ)", "(Ｆ)", "(Ｇ)", "(Ｈ)", "(Ｉ)",
                                        "(Ｊ)", "(Ｋ)", "(Ｌ)", "(Ｍ)", "(Ｎ)", "(Ｏ)", "(Ｐ)", "(Ｑ)", "(Ｒ)",
                                        "(Ｓ)", "(Ｔ)", "(Ｕ)", "(Ｖ)", "(Ｗ)", "(Ｘ)", "(Ｙ)", "(Ｚ)"};
    struct ListItems {
        UINT id;
        const char* const* items;
        size_t count;
    };
    for (ListItems list : {ListItems{IDC_START_CIRCLED, circled, std::size(circled)},
                           ListItems{IDC_START_KANA, kana, std::size(kana)},
                           ListItems{IDC_START_LOWER, lower, std::size(lower)},
                           ListItems{IDC_START_UPPER, upper, std::size(upper)}}) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list.id)))
            FillList(*combo, list.items, list.count);
    }
}

BOOL CUnderlineSerialDlg::OnInitDialog()
{
    // The number goes into the control of the current kind.
    m_strStart = kAutomatic;
    switch (m_nNumberingKind) {
    case 1:
        if (m_nStartNumber > 0)
            m_strStart.Format("%d", m_nStartNumber);
        else
            m_nKana = m_nStartNumber;
        break;
    case 2: m_nKana = m_nStartNumber; break;
    case 3: m_nLower = m_nStartNumber; break;
    case 4: m_nUpper = m_nStartNumber; break;
    default: m_nCircled = m_nStartNumber; break;
    }
    m_strSize = m_size.Open(m_nSize);
    FillStartLists();
    m_kind.SubclassDlgItem(IDC_UNDERLINE_KIND, this);
    m_fonts.SubclassDlgItem(IDC_FONT_LIST, this);
    m_kind.FillKinds();
    SetDlgSpinRange(*this, IDC_START_NUMBER_SPIN, 0, kMaxStart);
    CDialog::OnInitDialog();
    if (m_nStartNumber <= 0)
        SetDlgItemText(IDC_START_NUMBER, kAutomatic);
    m_fonts.ResetContent();
    int chosen = 0;
    for (int i = 0; i < GetInstalledFontCount(); ++i) {
        const char* face = GetInstalledFontFace(i);
        m_fonts.AddString(face);
        if (std::strcmp(face, m_strFace) == 0 && chosen == 0)
            chosen = i;
    }
    m_fonts.SetCurSel(m_fonts.GetCount() > 0 ? chosen : -1);
    if (m_bNew) {
        for (UINT id : {IDC_UNDERLINE_KIND, IDC_START_NUMBER, IDC_START_KANA, IDC_START_LOWER, IDC_START_UPPER,
                        IDC_NUMBERING_OWN, IDC_OWN_LABEL})
            EnableDlgItem(int(id), FALSE);
    }
    return TRUE;
}

int CUnderlineSerialDlg::ReadStartNumber() const
{
    switch (m_nNumberingKind) {
    case 1: {
        // Only digits and blanks make a number; anything else is automatic.
        const std::string text = m_strStart.str();
        if (text.find_first_not_of("0123456789 ") != std::string::npos)
            return 0;
        return std::atoi(text.c_str());
    }
    case 2: return m_nKana;
    case 3: return m_nLower;
    case 4: return m_nUpper;
    default: return m_nCircled;
    }
}

void CUnderlineSerialDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int number = ReadStartNumber();
    int size = 0;
    if (!m_size.Read(m_strSize, "フォントサイズ", size))
        return;
    m_nStartNumber = number;
    m_nSize = size;
    const int font = m_fonts.GetCurSel();
    LOGFONTA installed{};
    if (font > 0 && GetInstalledFont(font, &installed) >= 0)
        m_strFace = installed.lfFaceName;
    EndDialog(IDOK);
}
