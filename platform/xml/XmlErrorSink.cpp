#include "platform/xml/XmlErrorSink.h"

#include <libxml/globals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>

namespace {

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

XmlErrorSink::XmlErrorSink()
    : m_previousStructured(xmlStructuredError),
      m_previousStructuredContext(xmlStructuredErrorContext),
      m_previousGeneric(xmlGenericError),
      m_previousGenericContext(xmlGenericErrorContext),
      m_previousXslt(xsltGenericError),
      m_previousXsltContext(xsltGenericErrorContext)
{
    xmlSetStructuredErrorFunc(this, &XmlErrorSink::OnStructured);
    xmlSetGenericErrorFunc(this, &XmlErrorSink::Collect);
    xsltSetGenericErrorFunc(this, &XmlErrorSink::Collect);
}

XmlErrorSink::~XmlErrorSink()
{
    xmlSetStructuredErrorFunc(m_previousStructuredContext, m_previousStructured);
    xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGeneric);
    xsltSetGenericErrorFunc(m_previousXsltContext, m_previousXslt);
}

#if LIBXML_VERSION >= 21200
void XmlErrorSink::OnStructured(void* sink, const xmlError* error)
#else
void XmlErrorSink::OnStructured(void* sink, xmlErrorPtr error)
#endif
{
    if (!sink || !error)
        return;
    Entry entry;
    entry.domain = error->domain;
    entry.code = error->code;
    entry.level = error->level;
    entry.line = error->line;
    entry.column = error->int2;
    entry.message = TrimLineEnd(error->message ? error->message : "");
    static_cast<XmlErrorSink*>(sink)->m_entries.push_back(std::move(entry));
}

void XmlErrorSink::Collect(void* sink, const char* format, ...)
{
    if (!sink || !format)
        return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    static_cast<XmlErrorSink*>(sink)->m_freeText += buffer;
}

const XmlErrorSink::Entry* XmlErrorSink::FirstError() const
{
    for (const Entry& entry : m_entries) {
        if (entry.level >= XML_ERR_ERROR)
            return &entry;
    }
    return nullptr;
}

std::string XmlErrorSink::Text() const
{
    std::string text;
    for (const Entry& entry : m_entries) {
        if (entry.level < XML_ERR_ERROR)
            continue;
        if (!text.empty())
            text += '\n';
        text += entry.message;
    }
    const std::string freeText = TrimLineEnd(m_freeText);
    if (!freeText.empty()) {
        if (!text.empty())
            text += '\n';
        text += freeText;
    }
    return text;
}
