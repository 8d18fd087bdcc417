#include "officeexport/GaijiRuns.h"

#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "elements/ElementVocabulary.h"
#include "officeexport/GaijiMap.h"

#include <string>

namespace {

const char* const kGaijiFace = "Korvane Gaiji";
const char* const kVerticalGaijiFace = "@Korvane Gaiji";

bool IsMathElement(DWORD kind) { return (kind & 0xFFFFF00u) == 0x200u; }

void ConvertInline(CFoInline& run, BOOL verticalDocument)
{
    const CStringW& text = run.GetText();
    if (text.IsEmpty())
        return;
    WCHAR mapped = 0;
    if (!GaijiToUnicode(static_cast<WORD>(text.GetAt(0)), mapped))
        return;
    run.SetText(CStringW(mapped));
    run.SetFaceName(verticalDocument ? kVerticalGaijiFace : kGaijiFace);
}

void ConvertMathText(CMathMLNode& element)
{
    std::u16string text(element.TextView());
    bool replaced = false;
    for (char16_t& c : text) {
        WCHAR mapped = 0;
        if (GaijiToUnicode(static_cast<WORD>(c), mapped)) {
            c = mapped;
            replaced = true;
        }
    }
    if (!replaced)
        return;
    element.SetText(CStringW(text));
    element.SetFaceName(kGaijiFace);
}

} // namespace

void ConvertGaijiRuns(CQVXMLNode* element, BOOL verticalDocument)
{
    if (!element)
        return;
    for (int i = 0; i < element->GetChildCount(); ++i) {
        CQVXMLNode* child = element->GetChildAt(i);
        if (!child)
            continue;
        if (child->m_nKind == ElementKind::FoInline) {
            if (auto* run = dynamic_cast<CFoInline*>(child))
                ConvertInline(*run, verticalDocument);
            continue;
        }
        if (IsMathElement(child->m_nKind) && child->m_nKind != ElementKind::MathMo) {
            if (auto* math = dynamic_cast<CMathMLNode*>(child))
                ConvertMathText(*math);
        }
        ConvertGaijiRuns(child, verticalDocument);
    }
}
