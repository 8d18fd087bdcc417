// Kind codes of the edit tree. A kind identifies a node's class by exact
// equality; its high bits also mark families that the layout, caret and
// editing code test. Low bits are shared between unrelated classes (a
// paragraph and a text line end, a formula line end and a fraction), so
// only the whole code names a class.
#pragma once

#include "elements/NodeKind.h"
#include "platform/WinTypes.h"

// Family bits.
constexpr DWORD kKindFlagKanbun = 0x80000000;      // kanbun blocks and their parts
constexpr DWORD kKindFlagNumber = 0x40000000;      // main-question and question numbers
constexpr DWORD kKindFlagContainer = 0x20000000;   // lays its children out in lines
constexpr DWORD kKindFlagLineEnd = 0x10000000;     // ends a line
constexpr DWORD kKindFlagMath = 0x02000000;        // formula content
constexpr DWORD kKindFlagTextLeaf = 0x01000000;    // holds text and a font
constexpr DWORD kKindFlagBigOperator = 0x00800000; // sigma and integral
constexpr DWORD kKindFlagNote = 0x00400000;        // note blocks: red text, protected line ends

// Characters, line ends and other leaves.
constexpr DWORD kKindEditChar = 0x01001001;
constexpr DWORD kKindEditCR = kKindTextLineEnd;
constexpr DWORD kKindEditHaiten = 0x0000100f;
constexpr DWORD kKindEditDmonno = 0x4000100a;
constexpr DWORD kKindEditMonno = 0x4000100b;
constexpr DWORD kKindEditGraphic = 0x00001004;
constexpr DWORD kKindEditObject = 0x00001005;

// Containers.
constexpr DWORD kKindEditTable = 0x00001007;
constexpr DWORD kKindEditPrint = 0x00001009;
constexpr DWORD kKindEditSentence = 0x20001002;
constexpr DWORD kKindEditRuby = 0x20001003;
constexpr DWORD kKindEditFloat = 0x20001006;
constexpr DWORD kKindEditCell = 0x20001008;
constexpr DWORD kKindEditKimeiran = 0x2000100d;
constexpr DWORD kKindEditGai = 0x2000100e;
constexpr DWORD kKindEditKaiPage = 0x20001010;
constexpr DWORD kKindEditEdit = 0x20001017;
constexpr DWORD kKindEditEditKan = 0x20001017;
constexpr DWORD kKindEditRubyText = 0x20001018;
constexpr DWORD kKindEditRubyBase = 0x20001019;
constexpr DWORD kKindEditKasen = 0x2000101a;
constexpr DWORD kKindEditEditMath = 0x2000101b;
constexpr DWORD kKindEditCyukai = 0x2040100c;
constexpr DWORD kKindEditMathCyukai = 0x22401042;

// Formula leaves.
constexpr DWORD kKindEditMathChar = 0x03001020;
constexpr DWORD kKindEditMathCR = 0x13001021;
constexpr DWORD kKindEditIntegral = 0x0380103a;
constexpr DWORD kKindEditSigma = 0x0380103b;

// Formula constructs.
constexpr DWORD kKindEditFrac = 0x22001021;
constexpr DWORD kKindEditRoot = 0x22001022;
constexpr DWORD kKindEditSqrt = 0x22001023;
constexpr DWORD kKindEditSub = 0x22001024;
constexpr DWORD kKindEditSuper = 0x22001025;
constexpr DWORD kKindEditSubsup = 0x22001026;
constexpr DWORD kKindEditPresub = 0x22001027;
constexpr DWORD kKindEditPresuper = 0x22001028;
constexpr DWORD kKindEditPresubPresup = 0x22001029;
constexpr DWORD kKindEditMulti = 0x2200102a;
constexpr DWORD kKindEditUnder = 0x2200102b;
constexpr DWORD kKindEditOver = 0x2200102c;
constexpr DWORD kKindEditUnderover = 0x2200102d;
constexpr DWORD kKindEditLongdiv = 0x2200102e;
constexpr DWORD kKindEditFenced = 0x2200102f;
constexpr DWORD kKindEditMatrix = 0x22001030;
constexpr DWORD kKindEditMath = 0x22001031;
constexpr DWORD kKindEditPresubSub = 0x22001032;
constexpr DWORD kKindEditOPresubSub = 0x22001033;
constexpr DWORD kKindEditOver2 = 0x22001034;
constexpr DWORD kKindEditUnder2 = 0x22001035;
constexpr DWORD kKindEditUnderover2 = 0x22001036;
constexpr DWORD kKindEditOUnderover = 0x22001037;
constexpr DWORD kKindEditIntegralSub = 0x2280103c;
constexpr DWORD kKindEditIntegralSubsup = 0x2280103d;
constexpr DWORD kKindEditSigmaSub = 0x2280103e;
constexpr DWORD kKindEditSigmaSubsup = 0x2280103f;
constexpr DWORD kKindEditSigmaUnder = 0x22801040;
constexpr DWORD kKindEditSigmaUnderover = 0x22801041;

// Kanbun.
constexpr DWORD kKindEditKanChar = 0x81001012;
constexpr DWORD kKindEditKanCR = 0x91001013;
constexpr DWORD kKindEditKan = 0xa0001011;
constexpr DWORD kKindEditKunten = 0xa0001014;
constexpr DWORD kKindEditOkurigana = 0xa0001016;

