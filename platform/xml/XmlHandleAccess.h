// The bridge between the public handles and libxml2: makes handles for
// libxml2 nodes and reads the nodes behind handles. Only for use inside
// platform/xml.
#pragma once

#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "platform/xml/XmlDocState.h"

#include <libxml/tree.h>

#include <memory>
#include <vector>

class XmlHandleAccess {
public:
    // A handle for a node; null for a null node, for a namespace node and
    // for a document this layer no longer shows.
    static IXMLDOMNodePtr Wrap(xmlNodePtr node);
    static IXMLDOMDocumentPtr WrapDocument(const std::shared_ptr<XmlDocState>& state);

    static xmlNodePtr NodeOrNull(const IXMLDOMNodePtr& handle) noexcept;
    // The node of the handle a call is made on; null throws E_POINTER.
    static xmlNodePtr Self(const IXMLDOMNodePtr& handle);
    // The node of a handle given as argument; null throws E_INVALIDARG.
    static xmlNodePtr Argument(const IXMLDOMNodePtr& handle, const char16_t* what);
    static XmlDocState& StateOf(const IXMLDOMNodePtr& handle);

    static IXMLDOMNodeListPtr LiveList(const IXMLDOMNodePtr& parent);
    static IXMLDOMNodeListPtr FixedList(const std::vector<xmlNodePtr>& nodes);
    static IXMLDOMNamedNodeMapPtr AttributeMap(const IXMLDOMNodePtr& element);
};
