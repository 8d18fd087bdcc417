// Namespace names the print file and its exports use.
#pragma once

struct XmlNamespaces {
    static constexpr const char* kXslt = "http://www.w3.org/1999/XSL/Transform";
    static constexpr const char* kXslFo = "http://www.w3.org/1999/XSL/Format";
    static constexpr const char16_t* kXsltW = u"http://www.w3.org/1999/XSL/Transform";
    static constexpr const char16_t* kXslFoW = u"http://www.w3.org/1999/XSL/Format";
};
