// A fast transform for the stylesheets the editor's writer and the search
// library write: a root template of literal XSL-FO whose flow applies one
// part path after the other, and one template per part whose layout pulls
// the part's content in by relative paths (sp[3], kasen[1]/sp[2], hai,
// {img[1]/@src}). libxslt matches every applied node against every
// template, which grows with the square of the paragraphs; here the data
// elements are indexed by their paths once and each part finds its
// template by its path.
//
// The result is the text libxslt would give, in UTF-8, so that loading it
// gives the same document. Any stylesheet or data of another shape is refused, and
// the caller transforms with libxslt instead.
#pragma once

#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"

#include <optional>
#include <string>

// The XSL-FO result of applying stylesheet (already taken out of the
// document) to document, as XML text in UTF-8; nothing when either is of a
// shape this transform does not take.
std::optional<std::string> IndexedTransform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet);
