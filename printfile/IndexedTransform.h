// A fast transform for the stylesheets the editor's writer and the search
// library write: a root template of literal XSL-FO whose flow applies one
// part path after the other, and one template per part whose layout pulls
// the part's content in by relative paths (sp[3], kasen[1]/sp[2], hai,
// {img[1]/@src}). libxslt matches every applied node against every
// template, which grows with the square of the paragraphs; here the children
// of each data element are indexed by name once and each part finds its
// template by its path.
//
// The result goes to a sink as it is made: as the text libxslt would give,
// in UTF-8, so that loading it gives the same document, or straight into
// whatever the sink builds from it. Any stylesheet or data of another shape
// is refused, and the caller transforms with libxslt instead.
#pragma once

#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"

#include <optional>
#include <string>
#include <string_view>

// The result tree in document order, in UTF-8, its text unescaped. The
// result declares the fo prefix on its first element; the sink is told
// nothing of it.
class TransformResultSink {
public:
    virtual ~TransformResultSink() = default;
    virtual void StartElement(std::string_view qualifiedName) = 0;
    // The attributes of the element last started, before its content.
    virtual void Attribute(std::string_view qualifiedName, std::string_view value) = 0;
    // Adjacent texts belong to one text node; an empty text adds nothing.
    virtual void Characters(std::string_view text) = 0;
    virtual void Comment(std::string_view text) = 0;
    virtual void EndElement() = 0;
};

// Applies stylesheet (already taken out of the document) to document,
// giving the result to sink; false when either is of a shape this
// transform does not take (the sink may then hold part of a result).
bool IndexedTransformTo(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet,
                        TransformResultSink& sink);
// The XSL-FO result of applying stylesheet (already taken out of the
// document) to document, as XML text in UTF-8; nothing when either is of a
// shape this transform does not take.
std::optional<std::string> IndexedTransform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet);
