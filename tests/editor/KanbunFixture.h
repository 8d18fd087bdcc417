// Kanbun blocks for the editor's tests: 漢 with every part of its type
// filled.
#pragma once

#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditChar.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"

namespace kanbun_test {

inline void AppendText(CEditNode* part, const char16_t* text)
{
    CEditNode* end = part->GetEditChild(part->GetChildCount() - 1);
    for (const char16_t* c = text; *c; ++c) {
        CEditChar* leaf = edit_tree::CreateTextLeaf(kKindEditKanChar);
        leaf->SetCharCode(*c);
        edit_tree::InsertBefore(leaf, end, nullptr);
    }
}

// Brackets 「 」, kana ヨ (right) and ミ (left), punctuation ○ and the
// return mark レ (二 in type B); locked as in a document unless asked.
inline CEditKan* MakeBlock(bool typeB, bool locked = true)
{
    auto* block = new CEditKan;
    block->CreatePartsFromText(CStringW(u"漢"), typeB, nullptr);
    block->SetOpenBracketText(CStringW(u"「"), nullptr);
    block->SetReturnMarkText(CStringW(typeB ? u"二" : u"レ"), nullptr);
    if (!typeB) {
        block->SetPunctuationText(CStringW(u"○"), nullptr);
        block->SetCloseBracketText(CStringW(u"」"), nullptr);
    }
    AppendText(block->GetRightKanaPart(), u"ヨ");
    AppendText(block->GetLeftKanaPart(), u"ミ");
    block->LockParts(locked ? TRUE : FALSE);
    return block;
}

} // namespace kanbun_test
