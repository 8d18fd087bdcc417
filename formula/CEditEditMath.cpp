#include "formula/CEditEditMath.h"

#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/MathMLFormula.h"
#include "formula/MathMLReader.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "elements/CMathMLNode.h"
#include "model/EditKinds.h"
#include "elements/ElementVocabulary.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(CEditEditMath, CEditMathContainer, 1)

CEditEditMath::CEditEditMath() : CEditMathContainer(kKindEditEditMath)
{
    m_bCaretStop = 0;
}

CEditEditMath::~CEditEditMath() = default;

void CEditEditMath::InitContent()
{
    auto formula = std::unique_ptr<CEditMath>(new (std::nothrow) CEditMath);
    if (!formula)
        return;
    formula->CreateDefaultLine(FALSE);
    auto lineEnd = std::unique_ptr<CEditMathCR>(new (std::nothrow) CEditMathCR);
    if (!lineEnd || AppendChild(formula.get()) < 0)
        return;
    formula.release();
    if (AppendChild(lineEnd.get()) >= 0)
        lineEnd.release();
}

BOOL CEditEditMath::IsEmpty() const
{
    const CQVXMLNode* formula = GetFirstChild();
    return !formula || formula->GetChildCount() < 2;
}

void CEditEditMath::Clear()
{
    DeleteAllChildren();
    InitContent();
}

BOOL CEditEditMath::LoadMathML(const IXMLDOMNodePtr& node)
{
    try {
        if (!node || ElementNameToKind(node.nodeName().c_str()) != ElementKind::MathMath)
            return FALSE;
        auto math = std::make_unique<CMathMLMath>();
        if (!LoadMathMLDom(math.get(), node))
            return FALSE;
        std::unique_ptr<CEditMath> formula = ReadFormula(math.get());
        auto lineEnd = std::make_unique<CEditMathCR>();
        if (!formula)
            return FALSE;
        DeleteAllChildren();
        if (AppendChild(formula.get()) < 0)
            return FALSE;
        formula.release();
        if (AppendChild(lineEnd.get()) < 0)
            return FALSE;
        lineEnd.release();
        MarkLayoutChanged();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditEditMath::RenderToBitmap(CBitmap& bitmap, BOOL vertical)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return FALSE;
    CDC dc;
    BOOL made = dc.CreateCompatibleDC(screen);
    const int screenWidth = GetDeviceCaps(screen, HORZRES);
    const int screenHeight = GetDeviceCaps(screen, VERTRES);
    try {
        CEditMapper mapper;
        mapper.SetVertical(vertical);
        if (made && mapper.Attach(&dc, 100)) {
            SIZE screenSize{screenWidth, screenHeight};
            mapper.DSizeToLSize(&screenSize);
            CEditLayoutParams params;
            params.m_nAvailWidth = params.m_nChildAvailWidth = screenSize.cx;
            params.m_nPassThrough = screenSize.cy;
            Measure(&dc, &mapper, &params);
            Place(&params, vertical);
            SIZE size{m_nWidth, m_nHeight};
            mapper.LSizeToDSize(&size);
            // A vertical page turns the area's bottom edge to the picture's
            // left edge.
            mapper.SetOrigin(0, vertical ? m_nHeight : 0);
            // Compatible with the screen, so the picture keeps its colours.
            made = size.cx > 0 && size.cy > 0 && bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy);
            if (made) {
                CBitmap* previous = dc.SelectObject(&bitmap);
                dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
                // As on paper: empty arguments show no markers.
                dc.m_bPrinting = TRUE;
                CEditLayoutParams drawParams;
                Draw(&dc, &mapper, &drawParams);
                dc.m_bPrinting = FALSE;
                dc.SelectObject(previous);
            }
        } else {
            made = FALSE;
        }
    } catch (...) {
        made = FALSE;
    }
    ReleaseDC(nullptr, screen);
    return made;
}

CEditNode* CEditEditMath::HitTest(int x, int y, int& side)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* child = static_cast<CEditNode*>(GetChildAt(i));
        if (CEditNode* hit = child ? child->HitTest(x, y, side) : nullptr)
            return hit;
    }
    const auto* first = static_cast<const CEditNode*>(GetFirstChild());
    const auto* last = static_cast<const CEditNode*>(GetLastChild());
    if (first && x <= first->BoxRect().left)
        return FirstCaretLeaf();
    if (last && x >= last->BoxRect().right)
        return LastCaretLeaf();
    return nullptr;
}

CEditNode* CEditEditMath::FirstCaretLeaf()
{
    auto* first = static_cast<CEditNode*>(GetFirstChild());
    return first ? first->FirstCaretLeaf() : nullptr;
}

CEditNode* CEditEditMath::LastCaretLeaf()
{
    auto* first = static_cast<CEditNode*>(GetFirstChild());
    return first ? first->LastCaretLeaf() : nullptr;
}
