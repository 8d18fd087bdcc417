#include "printfile/FormulaPicture.h"

#include "formula/CEditEditMath.h"

BOOL RenderFormulaBitmap(const IXMLDOMNodePtr& math, CBitmap& bitmap, BOOL vertical)
{
    CEditEditMath area;
    if (!area.LoadMathML(math))
        return FALSE;
    return area.RenderToBitmap(bitmap, vertical);
}
