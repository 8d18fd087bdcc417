#include "formula/MathMLFormula.h"

#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/MathMLReader.h"
#include "formula/MathMLWriter.h"
#include "elements/CMathMLNode.h"
#include "elements/ElementVocabulary.h"

#include <new>

std::unique_ptr<CEditMath> ReadFormula(const CQVXMLNode* math)
{
    const auto* element = dynamic_cast<const CMathMLNode*>(math);
    if (!element || element->m_nKind != ElementKind::MathMath)
        return nullptr;
    auto root = std::make_unique<CEditMath>();
    if (element->m_nAfterEdgeKind != 0) {
        EditFormat format = root->Format();
        format.m_nAfterEdgeKind = element->m_nAfterEdgeKind;
        format.m_nAfterEdgeWidth = element->m_nAfterEdgeWidth;
        root->SetFormat(format);
    }
    MathMLToEditNodes(element, root.get());
    auto lineEnd = std::make_unique<CEditMathCR>();
    if (root->AppendChild(lineEnd.get()) < 0)
        throw std::bad_alloc();
    lineEnd.release();
    return root;
}

BOOL WriteFormula(CEditMath* root, CQVXMLNode* math)
{
    if (!root || !math)
        return FALSE;
    if (root->m_nPartType == 2)
        math->m_nPartType = 2;
    return MathLineToMathML(root, 0, math);
}
