// Reading the attributes of the print file's elements. Each element kind has
// a table of the attribute names it knows, with the rule that parses a value
// into the element's typed fields and property groups. Names and keywords
// are compared exactly (case-sensitive, no trimming); a name the kind does
// not know and a keyword a rule does not list change no field unless the
// rule says otherwise, and unreadable numbers and lengths read as 0.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

class CQVXMLNode;

// Parses one attribute value into the element's fields.
using ApplyAttribute = void (*)(CQVXMLNode& element, const CStringW& value);

struct AttributeRule {
    const char16_t* name;
    ApplyAttribute apply;
};

// The rule that elements of this kind apply to the attribute name; null
// when the kind does not know the name. A rule changes nothing when it is
// applied to an object that lacks the fields it fills (a plain node that
// only carries the kind code).
const AttributeRule* FindAttributeRule(DWORD kind, const CStringW& name);

// Records the pair in the element's attribute map, then parses the value
// into the element's fields when its kind knows the name. Attributes are
// handed over in document order, so where two of them set one field the
// later one wins. A null element is ignored; a failure inside (memory
// exhausted) ends the call and leaves what was set before.
void SetElementAttribute(CQVXMLNode* element, const CStringW& name, const CStringW& value);
