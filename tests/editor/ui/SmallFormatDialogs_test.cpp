// The length rules of the dialogs and the small format dialogs driven
// through their controls.
#include "DialogFixture.h"

#include "editor/resources/DialogIds.h"
#include "editor/ui/CGridSizeDlg.h"
#include "editor/ui/CLineStyleSample.h"
#include "editor/ui/CQuestionNumberFormatDlg.h"
#include "editor/ui/CSpacingDlg.h"
#include "editor/ui/CSplashDlg.h"
#include "editor/ui/CTableFormatDlg.h"
#include "editor/ui/CUnderlineSerialDlg.h"
#include "editor/ui/CZoomDlg.h"
#include "editor/ui/DialogLengthRules.h"
#include "elements/Units.h"
#include "platform/RecordingDCBackend.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"

using vako::ui::ClickDlgItem;
using vako::ui::ClickSpinArrow;
using vako::ui::SelectDlgItem;
using vako::ui::TypeDlgItemText;

TEST(DialogLengthRules, SizeSpacingAndWidthTables)
{
    struct Case {
        const char* text;
        BOOL ok;
        int units;
    };
    for (Case c : {Case{"10.5", TRUE, 370}, Case{"10.", TRUE, 353}, Case{"900", TRUE, 31750}, Case{"1", TRUE, 35},
                   Case{"0", FALSE, 0}, Case{"901", FALSE, 0}, Case{".5", FALSE, 0}, Case{"10.3", FALSE, 0},
                   Case{"10.50", FALSE, 0}, Case{"", FALSE, 0}}) {
        int units = -1;
        EXPECT_EQ(ParseFontSizeText(c.text, units), c.ok) << c.text;
        EXPECT_EQ(units, c.ok ? c.units : -1) << c.text;
    }
    for (Case c : {Case{"10.95", TRUE, 385}, Case{"10.9", TRUE, 385}, Case{".5", TRUE, 18}, Case{"", TRUE, 0},
                   Case{"5.", TRUE, 176}, Case{"3.5", TRUE, 124}, Case{"10.5", TRUE, 371}, Case{"11", FALSE, 0},
                   Case{"-1", FALSE, 0}}) {
        int units = -1;
        EXPECT_EQ(ParseSpacingText(c.text, units), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(units, c.units) << c.text;
        }
    }
    vako::ui::CScriptedMessageBox messages;
    struct Width {
        const char* text;
        LineWidthResult result;
        int units;
        size_t messages;
    };
    for (Width c : {Width{"0", LineWidthResult::Refused, 0, 1}, Width{"0.5", LineWidthResult::Accepted, 17, 0},
                    Width{"2.3", LineWidthResult::KeepOpen, 0, 0}, Width{"11", LineWidthResult::Refused, 0, 1},
                    Width{"10.5", LineWidthResult::Accepted, 370, 0}}) {
        messages.Clear();
        int units = 0;
        EXPECT_EQ(ReadLineWidthText(c.text, units), c.result) << c.text;
        EXPECT_EQ(units, c.units) << c.text;
        ASSERT_EQ(messages.Shown().size(), c.messages) << c.text;
        if (c.messages) {
            EXPECT_EQ(messages.Shown()[0].caption, "線幅");
        }
    }
    // 370 and 371 both show as 10.5.
    EXPECT_EQ(FormatPointSize(370), CString("10.5"));
    EXPECT_EQ(FormatPointSize(371), CString("10.5"));
}

TEST(DialogLengthRules, DecimalTextsStepByTheirWholePart)
{
    CString text;
    EXPECT_TRUE(StepDecimalText("3.5", 1, 0, 10, text));
    EXPECT_EQ(text, CString("4"));
    EXPECT_TRUE(StepDecimalText("3.5", -1, 0, 10, text));
    EXPECT_EQ(text, CString("3"));
    EXPECT_FALSE(StepDecimalText("10.5", 1, 0, 10, text));  // 11: the up-down steps itself
    EXPECT_FALSE(StepDecimalText("4", 1, 0, 10, text));
    EXPECT_FALSE(StepDecimalText(".", 1, 0, 10, text));
}

TEST_F(DialogTest, LineSpacingKeepsAnUntouchedValueAndConvertsTypedText)
{
    struct Case {
        int stored;
        const char* typed;  // null: left as shown
        const char* shown;
        int result;
        int value;
    };
    for (Case c : {Case{142, nullptr, "4", IDOK, 142}, Case{385, nullptr, "11", IDOK, 385},
                   Case{142, "3.5", "4", IDOK, 124}, Case{0, "10.9", "0", IDOK, 385}, Case{71, "", "2", IDOK, 0}}) {
        CLineSpacingDlg dialog;
        dialog.m_nSpacing = c.stored;
        std::string shown;
        int result = Run<CLineSpacingDlg>(dialog, [&](CLineSpacingDlg& d) {
            shown = Text(d, IDC_LINE_SPACING);
            if (c.typed)
                TypeDlgItemText(d, IDC_LINE_SPACING, c.typed);
            ClickDlgItem(d, IDOK);
        });
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.m_nSpacing, c.value) << (c.typed ? c.typed : "(as shown)");
    }
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(DialogTest, SpacingOutOfRangeIsRefusedWithTheFieldsCaption)
{
    CLineSpacingDlg line;
    line.m_nSpacing = 100;
    bool stayed = false;
    int result = Run<CLineSpacingDlg>(line, [&](CLineSpacingDlg& d) {
        TypeDlgItemText(d, IDC_LINE_SPACING, "11");
        ClickDlgItem(d, IDOK);
        stayed = d.GetSafeHwnd() != nullptr && Messages().size() == 1;
        TypeDlgItemText(d, IDC_LINE_SPACING, "-1");
        ClickDlgItem(d, IDOK);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(line.m_nSpacing, 100);
    EXPECT_EQ(Messages(), (std::vector<std::string>{BadNumber("行間"), BadNumber("行間")}));

    m_messages.Clear();
    CCharSpacingDlg character;
    Run<CCharSpacingDlg>(character, [](CCharSpacingDlg& d) {
        TypeDlgItemText(d, IDC_CHAR_SPACING, "12");
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{BadNumber("文字間")});
}

TEST_F(DialogTest, SpacingArrowsStepDecimalTextsThemselves)
{
    CCharSpacingDlg dialog;
    std::vector<std::string> steps;
    Run<CCharSpacingDlg>(dialog, [&](CCharSpacingDlg& d) {
        TypeDlgItemText(d, IDC_CHAR_SPACING, "3.5");
        ClickSpinArrow(d, IDC_CHAR_SPACING_SPIN, 1);
        steps.push_back(Text(d, IDC_CHAR_SPACING));
        TypeDlgItemText(d, IDC_CHAR_SPACING, "3.5");
        ClickSpinArrow(d, IDC_CHAR_SPACING_SPIN, -1);
        steps.push_back(Text(d, IDC_CHAR_SPACING));
        // Whole numbers and the edge go to the up-down, held in 0..10.
        TypeDlgItemText(d, IDC_CHAR_SPACING, "10.5");
        ClickSpinArrow(d, IDC_CHAR_SPACING_SPIN, 1);
        steps.push_back(Text(d, IDC_CHAR_SPACING));
        ClickSpinArrow(d, IDC_CHAR_SPACING_SPIN, -1);
        steps.push_back(Text(d, IDC_CHAR_SPACING));
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"4", "3", "10", "9"}));
    EXPECT_EQ(dialog.m_nSpacing, PointsToUnits(9, 0));
}

TEST_F(DialogTest, TableFormatWidthRule)
{
    struct Case {
        const char* text;
        int result;
        int width;
        size_t messages;
    };
    for (Case c : {Case{"0", IDCANCEL, 35, 1}, Case{"0.5", IDOK, 17, 0}, Case{"2.3", IDCANCEL, 35, 0},
                   Case{"3", IDOK, 106, 0}}) {
        m_messages.Clear();
        CTableFormatDlg dialog;
        dialog.m_nLineWidth = 35;
        dialog.m_bFrameLine = 1;
        int checked = -1;
        int result = Run<CTableFormatDlg>(dialog, [&](CTableFormatDlg& d) {
            checked = int(d.IsDlgButtonChecked(IDC_FRAME_LINE));
            TypeDlgItemText(d, IDC_LINE_WIDTH, c.text);
            ClickDlgItem(d, IDOK);
        });
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(dialog.m_nLineWidth, c.width) << c.text;
        EXPECT_EQ(m_messages.Shown().size(), c.messages) << c.text;
    }
}

TEST_F(DialogTest, CountsAndZoomAreCheckedByTheFrameworkRange)
{
    struct Case {
        const char* rows;
        const char* columns;
        int result;
        std::string message;
    };
    const std::string range99 = "Vako|1 から 99 までの整数を入力してください。|" + std::to_string(MB_ICONEXCLAMATION);
    for (Case c : {Case{"3", "4", IDOK, ""}, Case{"0", "4", IDCANCEL, range99}, Case{"3", "100", IDCANCEL, range99}}) {
        m_messages.Clear();
        CTableInsertDlg table;
        int result = Run<CTableInsertDlg>(table, [&](CTableInsertDlg& d) {
            TypeDlgItemText(d, IDC_ROWS, c.rows);
            TypeDlgItemText(d, IDC_COLUMNS, c.columns);
            ClickDlgItem(d, IDOK);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (result == IDOK) {
            EXPECT_EQ(std::make_pair(table.m_nRows, table.m_nColumns), std::make_pair(3u, 4u));
        }
    }
    CMatrixDlg matrix;
    m_messages.Clear();
    Run<CMatrixDlg>(matrix, [](CMatrixDlg& d) {
        TypeDlgItemText(d, IDC_ROWS, "0");
        TypeDlgItemText(d, IDC_COLUMNS, "0");
        ClickDlgItem(d, IDOK);
    });
    ASSERT_EQ(m_messages.Shown().size(), 1u);  // the columns are checked first, and alone
    CZoomDlg zoom;
    zoom.m_nZoom = 120;
    m_messages.Clear();
    int result = Run<CZoomDlg>(zoom, [](CZoomDlg& d) {
        TypeDlgItemText(d, IDC_ZOOM, "49");
        ClickDlgItem(d, IDOK);
        TypeDlgItemText(d, IDC_ZOOM, "150");
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(zoom.m_nZoom, 150u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Vako|50 から 200 までの整数を入力してください。|" +
                                                    std::to_string(MB_ICONEXCLAMATION)});
}

TEST_F(DialogTest, UnderlineSerialReadsTheNumberOfItsKind)
{
    struct Case {
        int kind;
        const char* typed;
        int listIndex;
        int number;
    };
    for (Case c : {Case{1, "12a", -1, 0}, Case{1, " 12", -1, 12}, Case{1, "", -1, 0}, Case{2, nullptr, 3, 3},
                   Case{0, nullptr, 5, 5}}) {
        CUnderlineSerialDlg dialog;
        dialog.m_nNumberingKind = c.kind;
        dialog.m_nStartNumber = 7;
        dialog.m_nSize = 371;
        dialog.m_nUnderlineKind = 2;
        std::string start;
        int result = Run<CUnderlineSerialDlg>(dialog, [&](CUnderlineSerialDlg& d) {
            start = Text(d, IDC_START_NUMBER);
            if (c.typed)
                TypeDlgItemText(d, IDC_START_NUMBER, c.typed);
            if (c.listIndex >= 0)
                SelectDlgItem(d, c.kind == 2 ? IDC_START_KANA : IDC_START_CIRCLED, c.listIndex);
            ClickDlgItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(start, c.kind == 1 ? "7" : "自動");
        EXPECT_EQ(dialog.m_nStartNumber, c.number) << c.kind;
        EXPECT_EQ(dialog.m_nSize, 371);  // "10.5" left as shown
        EXPECT_EQ(dialog.m_nUnderlineKind, 2);
    }
    CUnderlineSerialDlg fresh;
    fresh.m_bNew = TRUE;
    std::vector<BOOL> enabled;
    Run<CUnderlineSerialDlg>(fresh, [&](CUnderlineSerialDlg& d) {
        for (UINT id : {IDC_UNDERLINE_KIND, IDC_START_NUMBER, IDC_OWN_LABEL, IDC_START_CIRCLED})
            enabled.push_back(d.GetDlgItem(id)->IsWindowEnabled());
        TypeDlgItemText(d, IDC_LABEL_SIZE, "11");
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE}));
    EXPECT_EQ(Messages(), std::vector<std::string>{BadNumber("フォントサイズ")});
}

TEST_F(DialogTest, QuestionNumberStylesFollowTheWritingDirection)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        CQuestionNumberFormatDlg dialog;
        dialog.m_bVertical = vertical;
        dialog.m_nMainStyle = 4;
        dialog.m_nSubStyle = 1;
        std::string third;
        int main = -1;
        Run<CQuestionNumberFormatDlg>(dialog, [&](CQuestionNumberFormatDlg& d) {
            third = Text(d, QuestionStyleId(true, 2));
            main = int(d.IsDlgButtonChecked(int(QuestionStyleId(true, 4))));
            ClickDlgItem(d, QuestionStyleId(false, 12));
            ClickDlgItem(d, QuestionStyleId(false, 12));  // a second click keeps it chosen
            ClickDlgItem(d, IDOK);
        });
        EXPECT_EQ(third, vertical ? "一" : "１");
        EXPECT_EQ(main, 1);
        EXPECT_EQ(dialog.m_nMainStyle, 4);
        EXPECT_EQ(dialog.m_nSubStyle, 12);
    }
}

TEST_F(DialogTest, SplashTakesThePicturesSize)
{
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create());
    RECT client{};
    splash.GetClientRect(&client);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 140);
    auto* picture = dynamic_cast<CStatic*>(splash.GetDlgItem(IDC_SPLASH_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetBitmap(), nullptr);
    // Enter and Escape leave it open.
    splash.SendMessage(WM_COMMAND, IDOK, 0);
    splash.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(splash.IsWindowVisible());
    splash.DestroyWindow();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

TEST(LineStyleSample, EachKindDrawsItsSampleOnWhiteAndTheSelectedOneIsFramed)
{
    struct Case {
        ULONG_PTR kind;
        const char* op;   // what draws the line
        size_t count;     // how many of them
        int penWidth;
    };
    const RECT item{0, 20, 120, 36};
    for (Case c : {Case{1, "Line", 1, 0}, Case{2, "Line", 2, 0}, Case{3, "Line", 1, 2}, Case{4, "Line", 1, 0},
                   Case{8, "PolyBezier", 1, 0}}) {
        for (UINT state : {0u, UINT(ODS_SELECTED), UINT(ODS_SELECTED | ODS_COMBOBOXEDIT)}) {
            auto owned = std::make_unique<RecordingDCBackend>();
            RecordingDCBackend* backend = owned.get();
            CDC dc(std::move(owned));
            CLineStyleSample list;
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_COMBOBOX;
            draw.itemID = UINT(c.kind - 1);
            draw.itemData = c.kind;
            draw.itemState = state;
            draw.hDC = &dc;
            draw.rcItem = item;
            list.DrawItem(&draw);
            const std::vector<RecordedDrawCall> fills = backend->CallsOf("FillRect");
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills.front().brush.lbColor, RGB(255, 255, 255)) << c.kind;
            const std::vector<RecordedDrawCall> lines = backend->CallsOf(c.op);
            ASSERT_EQ(lines.size(), c.count) << c.kind;
            EXPECT_EQ(lines.front().points.front().x, item.left + 10) << c.kind;
            EXPECT_EQ(lines.front().state.pen.lopnWidth.x, c.penWidth) << c.kind;
            // The frame: four black one-pixel sides along the item's edges.
            const bool framed = fills.size() == 5 && fills.back().brush.lbColor == RGB(0, 0, 0) &&
                                fills[1].rect.top == item.top && fills[1].rect.bottom == item.top + 1;
            EXPECT_EQ(framed, (state & ODS_SELECTED) != 0) << c.kind << " " << state;
        }
    }
    // An empty selection field is only white.
    auto owned = std::make_unique<RecordingDCBackend>();
    RecordingDCBackend* backend = owned.get();
    CDC dc(std::move(owned));
    DRAWITEMSTRUCT none;
    none.itemID = UINT(-1);
    none.itemState = ODS_SELECTED | ODS_COMBOBOXEDIT;
    none.hDC = &dc;
    none.rcItem = item;
    CLineStyleSample().DrawItem(&none);
    ASSERT_EQ(backend->Calls().size(), 1u);
    EXPECT_EQ(backend->Calls()[0].brush.lbColor, RGB(255, 255, 255));
}

TEST_F(DialogTest, UnderlineKindListHoldsTheEightKindsAsItemData)
{
    CUnderlineSerialDlg dialog;
    dialog.m_nUnderlineKind = 2;
    Run<CUnderlineSerialDlg>(dialog, [&](CUnderlineSerialDlg& d) {
        auto* list = dynamic_cast<CLineStyleSample*>(d.GetDlgItem(IDC_UNDERLINE_KIND));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->IsOwnerDrawn());
        ASSERT_EQ(list->GetCount(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(list->GetItemData(i), ULONG_PTR(i + 1));
        EXPECT_EQ(list->GetCurSel(), 2);
        EXPECT_EQ(list->GetItemHeight(0), CLineStyleSample::kItemHeight);
        ClickDlgItem(d, IDCANCEL);
    });
}
