// The editor's dialog templates, their control ids and their pictures.
#pragma once

#include "platform/WinTypes.h"

// Templates.
constexpr UINT IDD_SPLASH = 142;
constexpr UINT IDD_MATRIX = 294;
constexpr UINT IDD_TABLE_INSERT = 295;
constexpr UINT IDD_PAGE_SIZE = 296;
constexpr UINT IDD_PAGE_MARGIN = 298;
constexpr UINT IDD_ANSWER_VISIBILITY = 318;
constexpr UINT IDD_PAGE_FIELD = 319;
constexpr UINT IDD_LINE_SPACING = 320;
constexpr UINT IDD_CHAR_SPACING = 321;
constexpr UINT IDD_TABLE_FORMAT = 323;
constexpr UINT IDD_NAME_FIELD = 338;
constexpr UINT IDD_ZOOM = 351;
constexpr UINT IDD_FONT_DEFAULT = 368;
constexpr UINT IDD_FONT_MATH_DEFAULT = 369;
constexpr UINT IDD_HAITEN_DISPLAY = 256;
constexpr UINT IDD_HAITEN_LIST = 257;
constexpr UINT IDD_HAITEN_LIST_HIGH_DPI = 401;
constexpr UINT IDD_UNDERLINE_SERIAL = 408;
constexpr UINT IDD_QUESTION_NUMBER_FORMAT = 446;

// Strings.
constexpr UINT IDS_PAGE_SETUP = 32791;
constexpr UINT IDS_FONT_SELECTION = 32793;

// Pictures.
constexpr UINT IDB_SPLASH = 143;
constexpr UINT IDB_NAME_BOX_ON = 336;
constexpr UINT IDB_NAME_BOX_OFF = 337;
constexpr UINT IDB_ONE_COLUMN = 344;
constexpr UINT IDB_TWO_COLUMNS = 345;
constexpr UINT IDB_ONE_COLUMN_VERTICAL = 406;
constexpr UINT IDB_TWO_COLUMNS_VERTICAL = 407;
constexpr UINT IDB_PATTERN3 = 346;
constexpr UINT IDB_PATTERN1 = 347;
constexpr UINT IDB_PATTERN2 = 348;
constexpr UINT IDB_PATTERN_NONE = 349;
constexpr UINT IDB_PATTERN3_VERTICAL = 402;
constexpr UINT IDB_PATTERN1_VERTICAL = 403;
constexpr UINT IDB_PATTERN2_VERTICAL = 404;
constexpr UINT IDB_PATTERN_NONE_VERTICAL = 405;

// Controls.
constexpr UINT IDC_FONT_LIST = 1000;
constexpr UINT IDC_FONT_SIZE = 1001;
constexpr UINT IDC_ROWS = 1002;
constexpr UINT IDC_COLUMNS = 1003;
constexpr UINT IDC_PAPER = 1004;
constexpr UINT IDC_MARGIN_TOP = 1005;
constexpr UINT IDC_MARGIN_BOTTOM = 1006;
constexpr UINT IDC_MARGIN_LEFT = 1007;
constexpr UINT IDC_MARGIN_RIGHT = 1008;
constexpr UINT IDC_MARGIN_TOP_SPIN = 1009;
constexpr UINT IDC_MARGIN_BOTTOM_SPIN = 1010;
constexpr UINT IDC_MARGIN_LEFT_SPIN = 1011;
constexpr UINT IDC_MARGIN_RIGHT_SPIN = 1012;
constexpr UINT IDC_PORTRAIT = 1013;
constexpr UINT IDC_LANDSCAPE = 1014;
constexpr UINT IDC_GRID_PLACE = 1017;
constexpr UINT IDC_EACH3 = 1020;
constexpr UINT IDC_PRESET_FIELDS = 1022;
constexpr UINT IDC_PRESET_ANSWERS = 1023;
constexpr UINT IDC_PRESET_EXPLANATIONS = 1024;
constexpr UINT IDC_CHAR_SPACING = 1025;
constexpr UINT IDC_CHAR_SPACING_SPIN = 1026;
constexpr UINT IDC_FRAME_LINE = 1027;
constexpr UINT IDC_LINE_WIDTH = 1028;
constexpr UINT IDC_LINE_WIDTH_SPIN = 1029;
constexpr UINT IDC_LINE_KIND = 1030;
constexpr UINT IDC_PATTERN = 1032;
constexpr UINT IDC_PATTERN_PICTURE = 1033;
constexpr UINT IDC_ONE_COLUMN = 1034;
constexpr UINT IDC_TWO_COLUMNS = 1035;
constexpr UINT IDC_ROUND_BRACKETS = 1187;
constexpr UINT IDC_SQUARE_BRACKETS = 1188;
constexpr UINT IDC_POINTS_TOTAL = 1189;
constexpr UINT IDC_ZOOM = 1190;
constexpr UINT IDC_ZOOM_SPIN = 1191;
constexpr UINT IDC_ANSWER_VISIBILITY = 1192;
constexpr UINT IDC_NAME_FIELDS = 1193;
constexpr UINT IDC_HIDE_POINTS = 1196;
constexpr UINT IDC_SHOW_POINTS = 1197;
constexpr UINT IDC_POINTS_TOTAL_LABEL = 1198;
constexpr UINT IDC_POINTS_TOTAL_UNIT = 1199;
constexpr UINT IDC_ITALIC_ROW1 = 1201;
constexpr UINT IDC_ITALIC_ROW3 = 1202;
constexpr UINT IDC_PRINT = 1207;
constexpr UINT IDC_PRINT_PREVIEW = 1208;
constexpr UINT IDC_FONT_LIST_ROW2 = 1209;
constexpr UINT IDC_FONT_PLACE_ROW2 = 1210;
constexpr UINT IDC_ITALIC_ROW2 = 1211;
constexpr UINT IDC_MATH_ITALIC_ROW1 = 1214;
constexpr UINT IDC_MATH_ITALIC_ROW2 = 1200;
constexpr UINT IDC_MATH_ITALIC_ROW3 = 1215;
constexpr UINT IDC_COLUMN_PICTURE_ONE = 1216;
constexpr UINT IDC_COLUMN_PICTURE_TWO = 1217;
constexpr UINT IDC_UNDERLINE_KIND = 1218;
constexpr UINT IDC_NUMBERING_FIRST = 1219;  // 1219..1224
constexpr UINT IDC_NUMBERING_OWN = 1224;
constexpr UINT IDC_OWN_LABEL = 1225;
constexpr UINT IDC_START_CIRCLED = 1226;
constexpr UINT IDC_START_KANA = 1228;
constexpr UINT IDC_START_LOWER = 1229;
constexpr UINT IDC_START_UPPER = 1230;
constexpr UINT IDC_LABEL_SIZE = 1232;
constexpr UINT IDC_START_NUMBER = 1233;
constexpr UINT IDC_START_NUMBER_SPIN = 1234;
constexpr UINT IDC_MAIN_STYLE_FIRST = 1235;
constexpr UINT IDC_SUB_STYLE_FIRST = 1242;
constexpr UINT IDC_FORM_PLACE = 1254;
constexpr UINT IDC_MATRIX_ROWS_SPIN = 1267;
constexpr UINT IDC_MATRIX_COLUMNS_SPIN = 1269;
constexpr UINT IDC_SPLASH_PICTURE = 1271;
constexpr UINT IDC_LINE_SPACING = 1278;
constexpr UINT IDC_LINE_SPACING_SPIN = 1280;
constexpr UINT IDC_RESET_FIELD_SIZES = 1314;
constexpr UINT IDC_FONT_PLACE_ROW3 = 1315;
constexpr UINT IDC_FONT_PLACE_ROW1 = 1316;
constexpr UINT IDC_FONT_LIST_ROW3 = 1258;

// The sixteen radio buttons of a question-number style group, in order.
UINT QuestionStyleId(bool main, int index);

// The points form: the id of a slot's control. Positions: radios R1..R4,
// edits E1..E7, statics L1..L11.
enum class HaitenControl { Radio, Edit, Label };
UINT HaitenControlId(HaitenControl kind, int slot, int position);

namespace vako::editor {
void RegisterDialogs();
}
