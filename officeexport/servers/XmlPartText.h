// The text of a document part built as a libxml2 tree, in UTF-8 with its
// declaration. The serialiser writes straight into the string: a part of a
// few megabytes is not grown, copied and copied again on its way out.
#pragma once

#include <libxml/xmlsave.h>

#include <string>

namespace officeserver {

inline std::string XmlPartText(xmlDocPtr document)
{
    std::string text;
    auto append = [](void* context, const char* bytes, int length) {
        static_cast<std::string*>(context)->append(bytes, static_cast<size_t>(length));
        return length;
    };
    xmlSaveCtxtPtr save = xmlSaveToIO(append, nullptr, &text, "UTF-8", 0);
    if (!save)
        return text;
    xmlSaveDoc(save, document);
    xmlSaveClose(save);
    return text;
}

} // namespace officeserver
