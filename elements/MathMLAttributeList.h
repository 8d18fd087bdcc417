// What a MathML element object writes onto its XML element: the attributes
// that carry its fields, in the order they are written, and for a token
// element its text. Every attribute listed here is read back by
// SetElementAttribute into the field it came from; lengths come back rounded
// to half points, and an underline width survives only with the solid kind.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <vector>

class CQVXMLNode;

struct AttributeValue {
    CStringW name;
    CStringW value;
};

// How a token's text is written: as the element's text content, or as a
// CDATA section (text holding "<" or ">"). Other elements write no text.
enum class MathMLTextForm { None, Text, CData };

struct MathMLAttributeList {
    std::vector<AttributeValue> attributes;
    MathMLTextForm textForm = MathMLTextForm::None;
    CStringW text;
};

// mi, mn, mo, ms and mtext.
bool IsMathMLTokenKind(DWORD kind);

// The attributes and text of one element, without its children. Fields the
// object does not carry are not written (a plain node with a MathML kind
// gives only a token's text).
MathMLAttributeList MathMLAttributesOf(const CQVXMLNode& element);
