// The picture of a formula for the HTML export.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

class CBitmap;

// Draws a MathML math element on white into a new bitmap compatible with
// the screen. Until formulas have nodes of their own to lay them out, the
// picture shows the formula's linear text ("x/2", "√2", "x^2") in the
// default text font. FALSE when no bitmap can be made.
BOOL RenderFormulaBitmap(const IXMLDOMNodePtr& math, CBitmap& bitmap);
