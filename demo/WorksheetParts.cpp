#include "demo/WorksheetParts.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditQuestionNumber.h"
#include "model/CFontDefaults.h"

WorksheetParts::WorksheetParts(CEditPrint& root, bool vertical, LONG subNumberStyle)
    : m_root(root), m_subNumberStyle(subNumberStyle)
{
    m_textFont = GetDefaultTextFont(vertical ? TRUE : FALSE);
    m_asciiFont = GetDefaultAsciiFont(vertical ? TRUE : FALSE);
    m_asciiFont.lfItalic = 0; // upright English text
    m_textFont.lfHeight = m_asciiFont.lfHeight = kTextHeight;
}

void WorksheetParts::AddText(CEditContainer& container, std::u16string_view text, bool beforeLast) const
{
    for (char16_t c : text) {
        CEditNode* node = nullptr;
        if (c == u'\n') {
            node = new CEditCR;
        } else {
            auto* ch = new CEditChar(static_cast<WCHAR>(c));
            ch->ChangeFormat()->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
            node = ch;
        }
        if (beforeLast && container.GetChildCount() > 0)
            container.InsertChildAt(container.GetChildCount() - 1, node);
        else
            container.AppendChild(node);
    }
}

CEditSentence* WorksheetParts::AddPart(LONG mainNo, LONG subNo, LONG partKind, std::u16string_view text)
{
    auto* paragraph = new CEditSentence;
    paragraph->m_nMainQuestionNo = mainNo;
    paragraph->m_nSubQuestionNo = subNo;
    paragraph->m_nPartKind = partKind;
    paragraph->InitContent();
    if (partKind == CEditSentence::kPartQuestion)
        paragraph->InsertChildAt(0, subNo == 0 ? static_cast<CEditNode*>(new CEditDmonno(CEditQuestionNumber::kStyleFramed))
                                               : new CEditMonno(m_subNumberStyle));
    AddText(*paragraph, text, true);
    m_root.AppendChild(paragraph);
    return paragraph;
}

CEditSentence* WorksheetParts::AddQuestion(LONG mainNo, LONG subNo, std::u16string_view question,
                                           std::u16string_view field, std::u16string_view answer,
                                           std::u16string_view explanation)
{
    CEditSentence* text = AddPart(mainNo, subNo, CEditSentence::kPartQuestion, question);
    AddPart(mainNo, subNo, CEditSentence::kPartAnswerField, field);
    AddPart(mainNo, subNo, CEditSentence::kPartAnswer, answer);
    AddPart(mainNo, subNo, CEditSentence::kPartExplanation, explanation);
    return text;
}
