#include "printfile/FormulaPicture.h"

#include "formula/CEditEditMath.h"

BOOL RenderFormulaBitmap(const IXMLDOMNodePtr& math, CBitmap& bitmap)
{
    CEditEditMath area;
    if (!area.LoadMathML(math))
        return FALSE;
    return area.RenderToBitmap(bitmap);
}
