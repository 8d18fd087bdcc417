// The glyph palettes' tables: TEXT resources of UTF-16LE text, a byte-order
// mark followed by 28-byte records (14 code units): active flag ("1" can be
// inserted, "0" shown only), font selector ("0" ＭＳ Ｐ明朝, "1" the
// external-character face, "2" Times New Roman, "3" ＭＳ 明朝), glyph count
// ("2" two glyph units follow, else one), the glyph units, padding U+3000
// and CR LF. The pages of each palette, in tab order, name their tables.
#pragma once

#include "platform/WinTypes.h"

namespace vako::editor {

constexpr int kGlyphRecordBytes = 28;

struct GlyphPage {
    const char* label;  // the tab's label, code page 932
    UINT tableId;       // the TEXT resource
};

// "文字パレット": arrows, arithmetic, relations, sets, Greek, units,
// electron configuration and other signs.
constexpr GlyphPage kCharacterPalettePages[] = {
    {"矢印記号", 422},  {"算術記号", 423},   {"関係演算子記号", 416}, {"集合記号", 424}, {"ギリシャ文字", 426},
    {"単位記号", 425},  {"電子配置記号", 420}, {"その他１", 421},      {"その他２", 414}, {"その他３", 415},
};

// "外字パレット": kanji by the stroke count of their radical.
constexpr GlyphPage kExternalPalettePages[] = {
    {"部首画数（２）", 430},        {"部首画数（３）－①", 411},         {"部首画数（３）－②", 412},
    {"部首画数（３）－③", 413},    {"部首画数（３）－④", 417},         {"部首画数（３）－⑤", 457},
    {"部首画数（４）－①", 418},    {"部首画数（４）－②", 419},         {"部首画数（５）", 427},
    {"部首画数（６）", 428},        {"部首画数（７）～（８）－①", 429}, {"部首画数（８）－②、（９）～", 410},
};

// Registers the twenty-two tables.
void RegisterGlyphTables();

} // namespace vako::editor
