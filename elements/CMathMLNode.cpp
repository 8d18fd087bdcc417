#include "elements/CMathMLNode.h"

namespace {

constexpr const char kFormulaFace[] = "Times New Roman";
constexpr LONG kAlignCentre = 1;

} // namespace

CMathMLMath::CMathMLMath() : CMathMLNode(ElementKind::MathMath)
{
    SetFaceName(kFormulaFace);
}

CMathMLToken::CMathMLToken(DWORD kind) : CMathMLNode(kind)
{
    SetFaceName(kFormulaFace);
}

CMathMLFenced::CMathMLFenced()
    : CMathMLRow(ElementKind::MathMfenced), m_strOpen(u"("), m_strClose(u")")
{
}

CMathMLEnclose::CMathMLEnclose() : CMathMLRow(ElementKind::MathMenclose), m_strNotation("longdiv") {}

CMathMLTable::CMathMLTable() : CMathMLNode(ElementKind::MathMtable)
{
    m_nTextAlign = kAlignCentre;
}
