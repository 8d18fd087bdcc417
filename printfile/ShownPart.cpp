#include "printfile/ShownPart.h"

#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "platform/CodePage.h"

const char* const kShownNameBoxPart = "記名欄";

namespace {

// The label as the worksheet's numbers show it (horizontal forms: the
// message is written across), without the padding a sub-question's label
// keeps from the main number; the bare number where the worksheet shows
// no number of that kind.
std::u16string ShownNumber(LONG style, LONG number, bool main)
{
    if (style < 0)
        return Utf8ToUtf16(std::to_string(number));
    const CStringW label =
        main ? CEditDmonno::FormatLabel(style, number, FALSE) : CEditMonno::FormatLabel(style, number, FALSE);
    std::u16string text(static_cast<const char16_t*>(label));
    const size_t first = text.find_first_not_of(u" \u3000");
    return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

std::string TextBoxPart(const CEditPrint& root, int index)
{
    int place = 0;
    for (int i = 0; i <= index; ++i) {
        if (root.GetChildAt(i)->m_nKind == kKindEditGai)
            ++place;
    }
    return std::to_string(place) + " 番目のテキストボックス";
}

} // namespace

std::string ShownPartOf(const CEditPrint& root, int index)
{
    if (index < 0 || index >= root.GetChildCount())
        return {};
    const CQVXMLNode* child = root.GetChildAt(index);
    if (child->m_nKind == kKindEditGai)
        return TextBoxPart(root, index);
    const auto* paragraph = dynamic_cast<const CEditSentence*>(child);
    if (!paragraph || paragraph->m_nMainQuestionNo <= 0)
        return {};
    std::u16string text = u"大問 " + ShownNumber(CEditDmonno::GetStyleOfFirst(root), paragraph->m_nMainQuestionNo, true);
    if (paragraph->m_nSubQuestionNo > 0)
        text += u" 小問 " + ShownNumber(CEditMonno::GetStyleOfFirst(root), paragraph->m_nSubQuestionNo, false);
    const CStringW label = CEditSentence::LabelTextOf(paragraph->m_nPartKind);
    if (label.GetLength() > 0)
        text += u" の" + std::u16string(static_cast<const char16_t*>(label));
    return Utf16ToAnsi(text);
}
