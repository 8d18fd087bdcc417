// XPath 1.0 selection relative to a node. The prefixes usable in an
// expression are xsl and fo (bound to the XSLT and XSL-FO namespaces), those
// declared on the document element, and those of the document's
// SelectionNamespaces property, the latter winning. Only for use inside
// platform/xml.
#pragma once

#include <libxml/tree.h>

#include <string_view>
#include <vector>

class XPathSelector {
public:
    // The nodes the expression selects, in document order. Throws
    // ComError(E_INVALIDARG) for an expression that does not parse or
    // cannot be evaluated, and ComError(E_FAIL) for one that gives no
    // node-set.
    static std::vector<xmlNodePtr> Select(xmlNodePtr context, std::u16string_view expression);
};
