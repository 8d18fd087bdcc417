// The picture of a formula for the HTML export and the word-processor
// servers.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

class CBitmap;

// Draws a MathML math element, laid out as a formula, on white into a new
// colour bitmap as large as the formula; with vertical set, turned as a
// vertical page shows it. FALSE when the element is no formula or no bitmap
// can be made.
BOOL RenderFormulaBitmap(const IXMLDOMNodePtr& math, CBitmap& bitmap, BOOL vertical = FALSE);
