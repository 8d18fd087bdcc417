// The XML layer: documents, nodes, lists, attribute maps, parse errors and
// the ComError they throw.
#pragma once

#include "platform/xml/ComError.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"
#include "platform/xml/IXMLDOMParseError.h"
#include "platform/xml/XmlNamespaces.h"
