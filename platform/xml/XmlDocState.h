// Ownership of the libxml2 trees behind the document and node handles. Only
// for use inside platform/xml.
//
// One XmlDocState stands for one document object: it owns the libxml2
// document it shows now, documents it showed before a reload while handles
// still refer into them, and every detached subtree (created, cloned or
// removed nodes not in any tree). A libxml2 document's _private points to
// its XmlDocState.
//
// Every node that has handles carries an XmlNodeProxy in its _private: the
// handle count and a shared reference to the XmlDocState of the node's
// document, so that a node handle keeps its document alive. When the last
// handle of a node goes and the node lies in a detached subtree in which no
// other node has handles, the subtree is freed.
#pragma once

#include "platform/xml/IXMLDOMParseError.h"

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The settings a document object keeps across loads.
struct XmlDocumentSettings {
    bool preserveWhiteSpace = false;
    std::u16string selectionLanguage = u"XPath";
    std::u16string selectionNamespaces;
    // The prefixes that selectionNamespaces declares, as (prefix, URI) in UTF-8.
    std::vector<std::pair<std::string, std::string>> selectionPrefixes;
    IXMLDOMParseError parseError;
    // The encoding named by the declaration of the text last loaded.
    std::string declaredEncoding;
};

class XmlDocState : public std::enable_shared_from_this<XmlDocState> {
public:
    // A document object with an empty document.
    static std::shared_ptr<XmlDocState> CreateEmpty();
    // A document object that takes ownership of a parsed or produced document.
    static std::shared_ptr<XmlDocState> Adopt(xmlDocPtr doc);
    ~XmlDocState();
    XmlDocState(const XmlDocState&) = delete;
    XmlDocState& operator=(const XmlDocState&) = delete;

    // The document object of any node, document nodes included.
    static XmlDocState& Of(const xmlNode* node);
    static bool IsDocumentNode(const xmlNode* node);

    xmlDocPtr Doc() const { return m_doc; }
    // Shows a newly loaded document; the old one is freed at once, or when
    // the last handle into it goes.
    void ReplaceDoc(xmlDocPtr doc);

    // Detached subtrees: the top node of each is owned here.
    void AddDetached(xmlNodePtr top);
    void RemoveDetached(xmlNodePtr top);
    // Handle proxies on nodes of one libxml2 document of this object.
    void CountProxies(xmlDocPtr doc, int delta);

    XmlDocumentSettings settings;

private:
    explicit XmlDocState(xmlDocPtr doc);
    void FreeDoc(xmlDocPtr doc);

    xmlDocPtr m_doc;
    std::vector<xmlDocPtr> m_retired;
    std::unordered_map<xmlDocPtr, int> m_proxyCounts;
    std::unordered_set<xmlNodePtr> m_detached;
};

class XmlNodeProxy {
public:
    // The proxy of a node (not a document node), made on first use.
    static XmlNodeProxy* For(xmlNodePtr node);
    static void AddRef(XmlNodeProxy* proxy) noexcept;
    static void Release(XmlNodeProxy* proxy) noexcept;

    xmlNodePtr Node() const { return m_node; }
    XmlDocState& State() const { return *m_state; }

    // The outermost ancestor of a node (an attribute's element counts as
    // its parent): a document node when the node is in a document's tree.
    static xmlNodePtr TopOf(xmlNodePtr node);
    static bool SubtreeHasProxies(xmlNodePtr top);
    // Frees a detached subtree when no node in it has handles.
    static void DiscardIfUnreferenced(xmlNodePtr top);
    static void FreeTree(xmlNodePtr top);
    // Points the proxies of a subtree that moved from one libxml2 document
    // to another at the document object of the new one.
    static void MoveProxies(xmlNodePtr top, xmlDocPtr from, xmlDocPtr to);

private:
    XmlNodeProxy(xmlNodePtr node, std::shared_ptr<XmlDocState> state)
        : m_node(node), m_state(std::move(state)) {}

    xmlNodePtr m_node;
    std::shared_ptr<XmlDocState> m_state;
    int m_refs = 0;
};
