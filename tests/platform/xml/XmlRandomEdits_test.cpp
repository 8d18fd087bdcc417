// A fixed sequence of random edits over several documents: moves between
// documents, removals, replacements, clones, reloads and dropped handles.
// Every document and every held node must stay well-formed XML; run under
// AddressSanitizer it also shows that no node is used after it was freed
// and none is left behind.
#include "platform/xml/XmlDom.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

const std::u16string kStart =
    u"<print xmlns:fo='http://www.w3.org/1999/XSL/Format'><dmon><mon><dai><sp>a</sp></dai></mon></dmon>"
    u"<fo:block fo:x='1' xml:space='preserve'><fo:inline>b</fo:inline></fo:block></print>";

bool WellFormed(const std::u16string& text)
{
    IXMLDOMDocumentPtr probe = IXMLDOMDocumentPtr::Create();
    return probe.loadXML(text);
}

TEST(XmlRandomEdits, DocumentsAndHeldNodesStayWellFormed)
{
    std::mt19937 random(20240611);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<IXMLDOMDocumentPtr> docs;
    for (int i = 0; i < 3; ++i) {
        docs.push_back(IXMLDOMDocumentPtr::Create());
        ASSERT_TRUE(docs.back().loadXML(kStart));
    }
    std::vector<IXMLDOMNodePtr> held;
    const char16_t* names[] = {u"sp", u"fo:inline", u"xsl:value-of", u"dai"};

    for (int step = 0; step < 3000; ++step) {
        IXMLDOMDocumentPtr& doc = docs[pick(docs.size())];
        IXMLDOMNodeListPtr elements = doc.selectNodes(u"//*");
        IXMLDOMNodePtr target = elements.length() ? elements.item(static_cast<LONG>(pick(elements.length()))) : nullptr;
        IXMLDOMNodePtr other = held.empty() ? nullptr : held[pick(held.size())];
        try {
            switch (pick(10)) {
            case 0:
                held.push_back(doc.createElement(names[pick(4)]));
                break;
            case 1:
                if (target && other) {
                    target.appendChild(other);
                }
                break;
            case 2:
                if (target && target.parentNode() && target.parentNode().nodeType() == NODE_ELEMENT)
                    held.push_back(target.parentNode().removeChild(target));
                break;
            case 3:
                if (target && other && target.parentNode() && target.parentNode().nodeType() == NODE_ELEMENT)
                    held.push_back(target.parentNode().replaceChild(other, target));
                break;
            case 4:
                if (target)
                    held.push_back(target.cloneNode(pick(2) == 0));
                break;
            case 5:
                if (target)
                    held.push_back(target);
                break;
            case 6:
                std::shuffle(held.begin(), held.end(), random);
                held.resize(held.size() / 2);
                break;
            case 7:
                if (pick(8) == 0) {
                    ASSERT_TRUE(doc.loadXML(kStart));
                }
                break;
            case 8:
                if (target) {
                    target.setAttribute(pick(2) ? u"fo:y" : u"xml:lang", u"v");
                    if (IXMLDOMNodePtr attr = target.attributes().item(0); attr && pick(3) == 0)
                        held.push_back(target.attributes().removeNamedItem(attr.nodeName()));
                }
                break;
            case 9:
                if (target && other && other.nodeType() == NODE_ATTRIBUTE) {
                    target.setAttributeNode(other);
                } else if (target) {
                    target.put_text(u"t");
                }
                break;
            }
        } catch (const ComError&) {
            // Refused edits (a node into its own subtree, an attribute in
            // use) are part of the sequence.
        }
        if (step % 100 == 0) {
            for (const IXMLDOMDocumentPtr& d : docs)
                ASSERT_TRUE(d.documentElement() == nullptr || WellFormed(d.xml())) << U8(d.xml());
            for (const IXMLDOMNodePtr& node : held) {
                if (node.nodeType() == NODE_ELEMENT) {
                    ASSERT_TRUE(WellFormed(node.xml())) << U8(node.xml());
                }
            }
        }
    }
}

} // namespace
