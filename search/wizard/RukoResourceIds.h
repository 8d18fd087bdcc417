// The search library's own resource ids: dialogs, controls, strings and
// pictures.
#pragma once

#include "platform/WinTypes.h"

namespace ruko {

// Dialog templates.
constexpr UINT IDD_SPLASH = 804;
constexpr UINT IDD_ABOUT = 2001;
constexpr UINT IDD_MAIN = 2003;
constexpr UINT IDD_SELECT_BOOK = 2004;
constexpr UINT IDD_SELECT_DAIMON_AUTO = 2005;
constexpr UINT IDD_SELECT_DAIMON_MANUAL = 2006;
constexpr UINT IDD_SELECT_JOKEN = 2007;
constexpr UINT IDD_SELECT_JOKEN_SUB = 2008;
constexpr UINT IDD_SELECT_OUTPUT = 2009;
constexpr UINT IDD_SELECT_SHOMON_AUTO = 2010;
constexpr UINT IDD_SELECT_SHOMON_MANUAL = 2011;
constexpr UINT IDD_WIZARD_BOTTOM = 2013;
constexpr UINT IDD_WIZARD_NAVI = 2014;

// Controls.
constexpr UINT IDC_SPLASH_PICTURE = 854;
constexpr UINT IDC_ABOUT_COPYRIGHT = 3001;
constexpr UINT IDC_ABOUT_LINK = 3002;
constexpr UINT IDC_ABOUT_PRODUCT = 3003;
constexpr UINT IDC_BOOK_LIST = 3101;
constexpr UINT IDC_SHOW_CONTENTS = 3401;
constexpr UINT IDC_LEVEL_ADVANCED = 3402;
constexpr UINT IDC_LEVEL_BASIC = 3403;
constexpr UINT IDC_TARGET_GRAMMAR = 3404;
constexpr UINT IDC_TARGET_IDIOM = 3405;
constexpr UINT IDC_TARGET_WORD = 3406;
constexpr UINT IDC_LINE_FROM = 3407;
constexpr UINT IDC_LINE_TO = 3408;
constexpr UINT IDC_PAGE_FROM = 3409;
constexpr UINT IDC_PAGE_TO = 3410;
constexpr UINT IDC_GROUP_LEVEL = 3411;
constexpr UINT IDC_GROUP_CREATION = 3412;
constexpr UINT IDC_GROUP_RANGE = 3413;
constexpr UINT IDC_GROUP_TARGET = 3414;
constexpr UINT IDC_CONTENTS_LIST = 3415;
constexpr UINT IDC_CREATION_SIMPLE = 3416;
constexpr UINT IDC_CREATION_DETAILED = 3417;
constexpr UINT IDC_RANGE_CONTENTS = 3418;
constexpr UINT IDC_RANGE_PAGES = 3419;
constexpr UINT IDC_RANGE_TILDE = 3420;
constexpr UINT IDC_LINE_FROM_LABEL = 3421;
constexpr UINT IDC_LINE_TO_LABEL = 3422;
constexpr UINT IDC_PAGE_FROM_LABEL = 3423;
constexpr UINT IDC_PAGE_TO_LABEL = 3424;
constexpr UINT IDC_PARAGRAPH_NOTE = 3425;
constexpr UINT IDC_FORMAT_LIST = 3201;
constexpr UINT IDC_PICKER_LIST = 3501;
constexpr UINT IDC_KEEP_SEARCH_SCREEN = 3601;
constexpr UINT IDC_OUTPUT_EDITOR = 3602;
constexpr UINT IDC_OUTPUT_HTML = 3603;
constexpr UINT IDC_OUTPUT_WORD = 3604;
constexpr UINT IDC_OUTPUT_ICHITARO = 3605;
constexpr UINT IDC_PAGE_SETUP = 3606;
constexpr UINT IDC_LAYOUT_SETUP = 3607;
constexpr UINT IDC_PATTERN_COUNT = 3701;
constexpr UINT IDC_SUB_TOTAL = 3702;
constexpr UINT IDC_GROUP_PATTERNS = 3703;
constexpr UINT IDC_SUB_TABLE = 3704;
constexpr UINT IDC_PATTERN_SPIN = 3705;
constexpr UINT IDC_PATTERN_BEFORE = 3706;
constexpr UINT IDC_PATTERN_AFTER = 3707;
constexpr UINT IDC_SUB_TOTAL_LABEL = 3708;
constexpr UINT IDC_BOTTOM_CLOSE = 4001;
constexpr UINT IDC_BOTTOM_HELP = 4002;
constexpr UINT IDC_BOTTOM_NEXT = 4003;
constexpr UINT IDC_BOTTOM_BACK = 4004;
constexpr UINT IDC_NAVI_LOGO = 4101;
constexpr UINT IDC_NAVI_BOOK = 4102;
constexpr UINT IDC_NAVI_DAIMON = 4103;
constexpr UINT IDC_NAVI_OUTPUT = 4104;
constexpr UINT IDC_NAVI_JOKEN = 4105;
constexpr UINT IDC_NAVI_SHOMON = 4106;

// The pages of detailed mode: the formats page, the sub-question tab page
// and its sub-pages.
constexpr UINT IDD_SELECT_SHOMON_MANUAL_SUB = 2012;
constexpr UINT IDC_DM_ADD = 3301;
constexpr UINT IDC_DM_DOWN = 3302;
constexpr UINT IDC_DM_REMOVE = 3303;
constexpr UINT IDC_DM_UP = 3304;
constexpr UINT IDC_DM_FORMAT_NAME = 3305;
constexpr UINT IDC_DM_QUESTION_TEXT = 3306;
constexpr UINT IDC_DM_AVAILABLE = 3307;
constexpr UINT IDC_DM_SELECTED = 3308;
constexpr UINT IDC_DM_SELECTED_LABEL = 3309;
constexpr UINT IDC_DM_FORMAT_LABEL = 3310;
constexpr UINT IDC_DM_TEXT_LABEL = 3311;
constexpr UINT IDC_DM_ORDER_LABEL = 3312;
constexpr UINT IDC_SM_TOTAL = 3801;
constexpr UINT IDC_SM_PLACEMENT = 3802;
constexpr UINT IDC_SM_TOTAL_LABEL = 3803;
constexpr UINT IDC_SM_TABS = 3804;
constexpr UINT IDC_SMS_ADD = 3901;
constexpr UINT IDC_SMS_DOWN = 3902;
constexpr UINT IDC_SMS_REMOVE = 3903;
constexpr UINT IDC_SMS_UP = 3904;
constexpr UINT IDC_SMS_PREVIEW_SWITCH = 3905;
constexpr UINT IDC_SMS_MATCH_COUNT = 3906;
constexpr UINT IDC_SMS_FORMAT_NAME = 3907;
constexpr UINT IDC_SMS_INSTRUCTION = 3908;
constexpr UINT IDC_SMS_AVAILABLE = 3909;
constexpr UINT IDC_SMS_SELECTED = 3910;
constexpr UINT IDC_SMS_SELECTED_LABEL = 3911;
constexpr UINT IDC_SMS_MATCH_LABEL = 3912;
constexpr UINT IDC_SMS_PREVIEW_PLACE = 3913;
constexpr UINT IDC_SMS_ORDER_LABEL = 3914;
constexpr UINT IDC_SMS_PREVIEW = 252;

// Strings.
constexpr UINT IDS_ABOUT_MENU = 101;
constexpr UINT IDS_PRODUCT = 102;
constexpr UINT IDS_SUBJECT = 103;
constexpr UINT IDS_LINK = 105;

// The system-menu command of the About box.
constexpr UINT IDM_ABOUTBOX = 16;

// Pictures.
constexpr UINT IDI_RUKO = 128;
constexpr UINT IDB_BACK = 1001;          // 1001-1011: the bottom bar's buttons
constexpr UINT IDB_NAVI_FIRST = 1012;    // 1012-1031: the navigator's buttons, four each
constexpr UINT IDB_BOTTOM_BACKGROUND = 1032;
constexpr UINT IDB_NAVI_BACKGROUND = 1033;
constexpr UINT IDB_NAVI_LOGO = 1034;
constexpr UINT IDB_SPLASH = 1035;
constexpr UINT IDB_CHECK_ON = 20102;
constexpr UINT IDB_CHECK_PARTLY = 20103;
constexpr UINT IDB_CHECK_OFF = 20104;
constexpr UINT IDC_HAND_CURSOR = 20201;

// The splash picture's size.
constexpr int kSplashWidth = 280;
constexpr int kSplashHeight = 190;

} // namespace ruko
