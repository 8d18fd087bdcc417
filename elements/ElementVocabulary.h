// The element vocabulary of the print file: the one table that maps element
// names to kind codes and back, and the part-type table behind the qvtype
// attribute and element ids.
//
// Bits 8 to 11 of an element kind name its family: 0x1xx own question data,
// 0x2xx MathML, 0x4xx XSLT, 0xCxx XSL-FO. Bit 0x400 is set in every XSLT and
// XSL-FO code, bit 0x200 in every MathML code.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <string_view>

namespace ElementKind {
constexpr DWORD FamilyMask = 0xF00;
constexpr DWORD FamilyQuestion = 0x100;
constexpr DWORD FamilyMathML = 0x200;
constexpr DWORD FamilyXslt = 0x400;
constexpr DWORD FamilyFo = 0xC00;
// Set in every XSLT and XSL-FO code.
constexpr DWORD XslBit = 0x400;
// Set in every MathML code.
constexpr DWORD MathMLBit = 0x200;

// Own question data.
constexpr DWORD Print = 0x101;
constexpr DWORD Dmon = 0x102;
constexpr DWORD Mon = 0x103;
constexpr DWORD Smon = 0x104;
constexpr DWORD Dai = 0x105;
constexpr DWORD Kai = 0x106;
constexpr DWORD Ran = 0x107;
constexpr DWORD Setsu = 0x108;
constexpr DWORD Cyukai = 0x109;
constexpr DWORD Sp = 0x10a;
constexpr DWORD Img = 0x10b;
constexpr DWORD Object = 0x10c;
constexpr DWORD Dno = 0x10d;
constexpr DWORD No = 0x10e;
constexpr DWORD Gai = 0x10f;
constexpr DWORD Kim = 0x110;
constexpr DWORD Hai = 0x111;
constexpr DWORD SearchProgID = 0x112;
constexpr DWORD SearchInfo = 0x113;
constexpr DWORD MondaiID = 0x114;

// XSLT.
constexpr DWORD XslStylesheet = 0x401;
constexpr DWORD XslTemplate = 0x402;
constexpr DWORD XslApplyTemplates = 0x403;
constexpr DWORD XslValueOf = 0x404;
constexpr DWORD XslCopyOf = 0x405;

// XSL-FO.
constexpr DWORD FoRoot = 0xc01;
constexpr DWORD FoLayoutMasterSet = 0xc02;
constexpr DWORD FoSimplePageMaster = 0xc03;
constexpr DWORD FoRegionBody = 0xc04;
constexpr DWORD FoRegionBefore = 0xc05;
constexpr DWORD FoRegionAfter = 0xc06;
constexpr DWORD FoRegionStart = 0xc07;
constexpr DWORD FoRegionEnd = 0xc08;
constexpr DWORD FoPageSequenceMaster = 0xc09;
constexpr DWORD FoSinglePageMasterReference = 0xc0a;
constexpr DWORD FoRepeatablePageMasterReference = 0xc0b;
constexpr DWORD FoRepeatablePageMasterAlternatives = 0xc0c;
constexpr DWORD FoDeclarations = 0xc0d;
constexpr DWORD FoPageSequence = 0xc0e;
constexpr DWORD FoTitle = 0xc0f;
constexpr DWORD FoStaticContent = 0xc10;
constexpr DWORD FoFlow = 0xc11;
constexpr DWORD FoBlockContainer = 0xc21;
constexpr DWORD FoBlock = 0xc22;
constexpr DWORD FoFloat = 0xc23;
constexpr DWORD FoInlineContainer = 0xc31;
constexpr DWORD FoInline = 0xc32;
constexpr DWORD FoInstreamForeignObject = 0xc33;
constexpr DWORD FoExternalGraphic = 0xc34;
constexpr DWORD FoCharacter = 0xc35;
constexpr DWORD FoInitialPropertySet = 0xc36;
constexpr DWORD FoTableAndCaption = 0xc40;
constexpr DWORD FoTableCaption = 0xc41;
constexpr DWORD FoTable = 0xc42;
constexpr DWORD FoTableHeader = 0xc44;
constexpr DWORD FoTableFooter = 0xc45;
constexpr DWORD FoTableBody = 0xc46;
constexpr DWORD FoTableRow = 0xc47;
constexpr DWORD FoTableCell = 0xc48;
constexpr DWORD FoListBlock = 0xc50;
constexpr DWORD FoListItem = 0xc51;
constexpr DWORD FoListItemLabel = 0xc52;
constexpr DWORD FoListItemBody = 0xc53;

// MathML.
constexpr DWORD MathMath = 0x201;
constexpr DWORD MathMi = 0x203;
constexpr DWORD MathMn = 0x204;
constexpr DWORD MathMo = 0x205;
constexpr DWORD MathMs = 0x206;
constexpr DWORD MathMtext = 0x207;
constexpr DWORD MathMspace = 0x208;
constexpr DWORD MathMgryph = 0x209;
constexpr DWORD MathMrow = 0x211;
constexpr DWORD MathMfrac = 0x212;
constexpr DWORD MathMsqrt = 0x213;
constexpr DWORD MathMroot = 0x214;
constexpr DWORD MathMstyle = 0x215;
constexpr DWORD MathMerror = 0x216;
constexpr DWORD MathMpadded = 0x217;
constexpr DWORD MathMphantom = 0x218;
constexpr DWORD MathMfenced = 0x219;
constexpr DWORD MathMenclose = 0x21a;
constexpr DWORD MathMsub = 0x221;
constexpr DWORD MathMsup = 0x222;
constexpr DWORD MathMsubsup = 0x223;
constexpr DWORD MathMunder = 0x224;
constexpr DWORD MathMover = 0x225;
constexpr DWORD MathMunderover = 0x226;
constexpr DWORD MathMmultiscripts = 0x227;
constexpr DWORD MathMprescripts = 0x228;
constexpr DWORD MathNone = 0x229;
constexpr DWORD MathMtable = 0x231;
constexpr DWORD MathMtr = 0x232;
constexpr DWORD MathMtd = 0x233;
constexpr DWORD MathMlabeledtr = 0x234;

// Marks the end of the used slots of the name table.
constexpr DWORD EndMarker = 0xFFFFFFFF;
} // namespace ElementKind

struct ElementNameEntry {
    DWORD kind = 0;
    const WCHAR* name = u""; // never null
};

constexpr int kElementNameTableSize = 256;
// Slot 0 holds (0, ""), then the 94 names, then the end marker
// (0xFFFFFFFF, ""); the remaining slots hold (0, "").
extern const ElementNameEntry ElementNameTable[kElementNameTableSize];

// The kind of the first slot whose name equals name exactly, searched from
// slot 0 up to the end marker; 0 for a name not in the table, the empty name
// and a null name.
DWORD ElementNameToKind(const WCHAR* name);
// The same for a name in UTF-8.
DWORD ElementNameToKindUtf8(std::string_view name);
// The name of the first of the 256 slots with that kind; empty for a kind
// in no slot, and for 0.
CStringW ElementKindToName(DWORD kind);

// Part type codes of nodes (m_nPartType, m_nIdPartType).
enum PartType : LONG {
    PART_TYPE_NOT_FOUND = -1,
    PART_TYPE_NONE = 0,
    PART_TYPE_RUBY = 1,
    PART_TYPE_CYUKAI = 2,
    PART_TYPE_GAI = 3,
    PART_TYPE_KIM = 4,
    PART_TYPE_KAN_A = 5,
    PART_TYPE_KAN_B = 6,
    PART_TYPE_KUN = 7,
    PART_TYPE_KAIPAGE = 8,
    PART_TYPE_KASEN = 9,
};

struct PartTypeEntry {
    LONG code;
    const WCHAR* name;
};

constexpr int kPartTypeTableSize = 10;
// The nine part types in order, then the end marker (-1, "").
extern const PartTypeEntry PartTypeTable[kPartTypeTableSize];

// The code of the first table entry whose name occurs anywhere in id
// (case-sensitive); -1 when none does, also for an empty or null id.
LONG PartTypeFromId(const WCHAR* id);
