#include "printfile/FoElementTreeSink.h"

#include "elements/CQVXMLNode.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/xml/XmlNodeView.h"

FoElementTreeSink::FoElementTreeSink() = default;
FoElementTreeSink::~FoElementTreeSink() = default;

void FoElementTreeSink::StartElement(std::string_view qualifiedName)
{
    FlushText();
    if (!m_open.empty())
        m_open.back().readsMasterAttributes = false;
    if (m_refused)
        return;
    Open element;
    if (m_open.empty()) {
        // One result element, the fo:root; anything else goes the long way.
        if (m_tree || qualifiedName != "fo:root") {
            Refuse();
            return;
        }
    } else {
        element.keepsBlankText = m_open.back().keepsBlankText;
    }
    if (!m_sawMaster && qualifiedName == "fo:simple-page-master") {
        m_sawMaster = true;
        element.readsMasterAttributes = true;
    }
    if (m_open.empty() || m_open.back().node) {
        const DWORD kind = ElementNameToKindUtf8(qualifiedName);
        const bool isRootKind = !m_open.empty() || (kind & ElementKind::XslBit) == ElementKind::XslBit;
        if (kind && isRootKind)
            element.node.reset(CreateNode(kind));
        if (!element.node && m_open.empty()) {
            Refuse();
            return;
        }
    }
    m_open.push_back(std::move(element));
}

void FoElementTreeSink::Attribute(std::string_view qualifiedName, std::string_view value)
{
    if (m_refused || m_open.empty())
        return;
    Open& element = m_open.back();
    if (qualifiedName == "xml:space") {
        if (value == "preserve")
            element.keepsBlankText = true;
        else if (value == "default")
            element.keepsBlankText = false;
    }
    if (element.readsMasterAttributes && qualifiedName == "writing-mode")
        m_writingMode = std::string(value);
    if (!element.node)
        return;
    XmlNodeView::ToUtf16(qualifiedName, m_buffer);
    const CStringW name(m_buffer);
    XmlNodeView::ToUtf16(value, m_buffer);
    SetElementAttribute(element.node.get(), name, CStringW(m_buffer));
}

void FoElementTreeSink::Characters(std::string_view text)
{
    if (m_open.empty() && !text.empty())
        Refuse(); // text beside the result's element
    m_text += text;
}

void FoElementTreeSink::Comment(std::string_view)
{
    FlushText();
}

void FoElementTreeSink::EndElement()
{
    FlushText();
    if (m_refused || m_open.empty())
        return;
    Open element = std::move(m_open.back());
    m_open.pop_back();
    if (m_open.empty()) {
        m_tree = std::move(element.node);
        return;
    }
    CQVXMLNode* parent = m_open.back().node.get();
    if (!element.node || !parent)
        return;
    if (parent->AppendChild(element.node.get()) < 0) {
        // A tree cut short would lose the rest of the document.
        Refuse();
        return;
    }
    element.node.release();
}

void FoElementTreeSink::FlushText()
{
    if (m_text.empty())
        return;
    if (!m_refused && !m_open.empty() && m_open.back().node &&
        (m_open.back().keepsBlankText || !XmlNodeView::IsBlank(m_text))) {
        XmlNodeView::ToUtf16(m_text, m_buffer);
        m_open.back().node->SetTextW(m_buffer.c_str());
    }
    m_text.clear();
}

bool FoElementTreeSink::Taken() const
{
    return !m_refused && m_tree != nullptr && m_open.empty();
}

std::unique_ptr<CQVXMLNode> FoElementTreeSink::TakeTree()
{
    return Taken() ? std::move(m_tree) : nullptr;
}
