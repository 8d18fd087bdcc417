// Collects what libxml2 and libxslt report while one call of the XML layer
// runs, so that nothing reaches the terminal and the caller can turn the
// messages into a parse-error record or an exception. Only for use inside
// platform/xml.
#pragma once

#include <libxml/xmlerror.h>

#include <string>
#include <vector>

class XmlErrorSink {
public:
    struct Entry {
        int domain = 0;
        int code = 0;
        int level = 0; // xmlErrorLevel
        int line = 0;
        int column = 0;
        std::string message; // UTF-8, without the final line break
    };

    // Installs the sink as the handler of both libraries for this thread;
    // the destructor puts the previous handlers back.
    XmlErrorSink();
    ~XmlErrorSink();
    XmlErrorSink(const XmlErrorSink&) = delete;
    XmlErrorSink& operator=(const XmlErrorSink&) = delete;

    // The first report of level error or fatal, or null.
    const Entry* FirstError() const;
    bool HasError() const { return FirstError() != nullptr; }
    // Every error report and every free-text message, one per line.
    std::string Text() const;

    // A printf-style error handler for libxml2 and libxslt whose context is
    // a sink.
    static void Collect(void* sink, const char* format, ...);

private:
#if LIBXML_VERSION >= 21200
    static void OnStructured(void* sink, const xmlError* error);
#else
    static void OnStructured(void* sink, xmlErrorPtr error);
#endif

    std::vector<Entry> m_entries;
    std::string m_freeText;

    xmlStructuredErrorFunc m_previousStructured;
    void* m_previousStructuredContext;
    xmlGenericErrorFunc m_previousGeneric;
    void* m_previousGenericContext;
    xmlGenericErrorFunc m_previousXslt;
    void* m_previousXsltContext;
};
