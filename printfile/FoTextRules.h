// Text rules shared by the exports: runs in the external-character font,
// which the text export writes as black squares, and formulas as one line
// of linear text ("x/2", "√2", "x^2").
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

#include <string>

// Whether an element is a run in the external-character font: its
// font-family names the "Korvane" family.
bool IsExternalCharacterRun(const IXMLDOMNodePtr& element);

// Appends a text or CDATA node's text, or one "■" per UTF-16 unit of it in
// an external-character run.
void AppendRunText(const IXMLDOMNodePtr& text, bool externalCharacters, std::u16string& out);

// Appends a MathML element (or a node's children) as linear text: a
// fraction as numerator "/" denominator, a root as "√" and its content (an
// index before it), a fenced group between its fences, a superscript after
// "^", prescripts before their base, every other element as its content.
void AppendMathLinearText(const IXMLDOMNodePtr& element, std::u16string& out);
void AppendMathChildrenText(const IXMLDOMNodePtr& node, std::u16string& out);
