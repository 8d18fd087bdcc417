// XSLT 1.0 through libxslt. The stylesheet may be an element anywhere (the
// print file carries its own xsl:stylesheet) or a whole document: it is
// copied into a document of its own, with the namespace declarations in
// scope where it stands, and compiled from that copy. The source is
// transformed from a private copy, so that libxslt's changes to its input
// (white-space stripping, order stamps) never touch nodes that handles
// refer to. A stylesheet may come from outside: writing files and the
// network are refused, and while it is compiled and applied it reads only
// the document it works on and files in that document's own folder
// (document(), xsl:import, xsl:include, external entities); a document
// without a file reads no file at all. Only for use inside platform/xml.
#pragma once

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <string>

class XsltTransformer {
public:
    // Compiles the stylesheet; throws ComError(E_FAIL) with libxslt's
    // messages when it does not compile.
    explicit XsltTransformer(xmlNodePtr stylesheet);
    ~XsltTransformer();
    XsltTransformer(const XsltTransformer&) = delete;
    XsltTransformer& operator=(const XsltTransformer&) = delete;

    // Transforms a document, or an element taken as the root of a document
    // of its own. The result is a new document owned by the caller. Throws
    // ComError(E_FAIL) with libxslt's messages when the transformation fails.
    xmlDocPtr Apply(xmlNodePtr source) const;
    // The result as text (UTF-8) by the stylesheet's xsl:output; an XML
    // declaration names UTF-16, the form the text has once it is handed out.
    std::string Serialize(xmlDocPtr result) const;

private:
    xsltStylesheetPtr m_style = nullptr;
};
