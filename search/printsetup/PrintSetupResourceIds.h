// Ids of the page-setup and layout sheets: their page templates, controls
// and pictures, registered into the search library's resource module.
#pragma once

#include "platform/WinTypes.h"

namespace ruko {

// Page templates.
constexpr UINT IDD_FIELD_VIEW_PART = 808;
constexpr UINT IDD_FIELD_LAYOUT = 810;
constexpr UINT IDD_PAGE_SEQUENCE = 22001;
constexpr UINT IDD_PAGE_MARGIN = 22002;
constexpr UINT IDD_PAGE_FORMAT = 22003;

// The visibility page.
constexpr UINT IDC_VIEW_FIELDS = 876;
constexpr UINT IDC_VIEW_ANSWERS = 877;
constexpr UINT IDC_VIEW_EXPLANATIONS = 878;
constexpr UINT IDC_VIEW_GRID_FRAME = 879;

// The field-layout page.
constexpr UINT IDC_LAYOUT_LIST_FRAME = 886;
constexpr UINT IDC_LAYOUT_NONE = 887;
constexpr UINT IDC_LAYOUT_ALL = 888;
constexpr UINT IDC_LAYOUT_EACH = 889;
constexpr UINT IDC_LAYOUT_SINGLE_FRAME = 890;

// The pattern page.
constexpr UINT IDC_SEQUENCE_PATTERN = 23001;
constexpr UINT IDC_SEQUENCE_PICTURE = 23002;
constexpr UINT IDC_SEQUENCE_VISIBILITY = 23003;
constexpr UINT IDC_SEQUENCE_NAME_FIELDS = 23004;

// The margin page.
constexpr UINT IDC_MARGIN_TOP = 23005;
constexpr UINT IDC_MARGIN_TOP_SPIN = 23006;
constexpr UINT IDC_MARGIN_LEFT = 23007;
constexpr UINT IDC_MARGIN_LEFT_SPIN = 23008;
constexpr UINT IDC_MARGIN_RIGHT = 23009;
constexpr UINT IDC_MARGIN_RIGHT_SPIN = 23010;
constexpr UINT IDC_MARGIN_BOTTOM = 23011;
constexpr UINT IDC_MARGIN_BOTTOM_SPIN = 23012;

// Both page-setup pages.
constexpr UINT IDC_SETUP_PRINT = 23013;
constexpr UINT IDC_SETUP_PREVIEW = 23014;

// The paper page.
constexpr UINT IDC_FORMAT_PAPER = 23015;
constexpr UINT IDC_FORMAT_PORTRAIT = 23016;
constexpr UINT IDC_FORMAT_LANDSCAPE = 23017;
constexpr UINT IDC_FORMAT_ONE_COLUMN_PICTURE = 23018;
constexpr UINT IDC_FORMAT_TWO_COLUMNS_PICTURE = 23019;
constexpr UINT IDC_FORMAT_ONE_COLUMN = 23020;
constexpr UINT IDC_FORMAT_TWO_COLUMNS = 23021;
constexpr UINT IDC_FORMAT_LINE_SPACING = 23022;
constexpr UINT IDC_FORMAT_LINE_SPACING_SPIN = 23023;
constexpr UINT IDC_FORMAT_LETTER_SPACING = 23024;
constexpr UINT IDC_FORMAT_LETTER_SPACING_SPIN = 23025;

// Pictures.
constexpr UINT IDB_SETUP_ONE_COLUMN = 21001;
constexpr UINT IDB_SETUP_TWO_COLUMNS = 21002;
constexpr UINT IDB_SETUP_PATTERN_FIRST = 21003;  // 21003-21006: "しない", "パターン１".."パターン３"
constexpr UINT IDB_SETUP_MARGINS = 21007;
constexpr UINT IDI_SETUP_LANDSCAPE = 22501;
constexpr UINT IDI_SETUP_PORTRAIT = 22502;

} // namespace ruko
