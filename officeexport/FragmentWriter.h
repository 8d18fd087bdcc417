// The fragment files handed to the sibling editors: a kunten block or a
// formula as a stand-alone XSL-FO document in Shift-JIS whose one
// fo:block-container holds the block's export model. Every model element
// becomes the XSL-FO element of its name, its fields attributes.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <string>

class CFoBlockContainer;
class CFoBuildContext;
class CKasenRenbanProperties;
class CQVXMLNode;

class CFragmentWriter {
public:
    // Write the file at pathUtf8 and return 1, or return 0 after any
    // failure, with no file written by this call left behind. A skeleton
    // that does not parse leaves its message in parseError when given.
    static BOOL WriteKuntenFragment(const CFoBlockContainer& container, const std::string& pathUtf8,
                                    CString* parseError = nullptr);
    // The formula fragment marks the root "cyukaiinvisible" while in-text
    // answers are hidden.
    static BOOL WriteMathFragment(const CFoBlockContainer& container, const std::string& pathUtf8,
                                  BOOL showInTextAnswers, CString* parseError = nullptr);

private:
    CFragmentWriter(bool formula, CFoBuildContext& context) : m_formula(formula), m_context(context) {}
    static BOOL Write(const CFoBlockContainer& container, const std::string& pathUtf8, bool formula,
                      const std::u16string& skeleton, CString* parseError);

    void WriteBlockContainer(const CFoBlockContainer& object, const IXMLDOMElementPtr& element);
    void WritePropertySet(const CQVXMLNode& object, const IXMLDOMElementPtr& element);
    void WriteInlineContainer(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path);
    void WriteBlock(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path);
    void WriteFloat(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path);
    void WriteTable(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path);
    void WriteInline(const CQVXMLNode& object, const IXMLDOMElementPtr& element);
    void WriteGraphic(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path);
    void WriteMath(const CQVXMLNode& object, const IXMLDOMElementPtr& element);

    // The blocks, inlines and pictures among the children of object; in a
    // block also inline containers and (in a formula fragment) formulas.
    void WriteContent(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path,
                      bool inBlock);
    void WriteNumbering(const IXMLDOMElementPtr& element, const CKasenRenbanProperties& bango);
    // The children of a ruby, kanbun, note or numbered-underline container.
    void WriteFlowChildren(const CQVXMLNode& object, const IXMLDOMElementPtr& element, const std::u16string& path,
                           bool blocksAndContainers);
    IXMLDOMElementPtr AppendElement(const IXMLDOMElementPtr& parent, const CQVXMLNode& child);
    IXMLDOMElementPtr AppendNamed(const IXMLDOMElementPtr& parent, const std::u16string& name);
    void SetAttribute(const IXMLDOMElementPtr& element, const std::u16string& name, const std::u16string& value);
    // Fails the fragment when a value or text holds what XML cannot carry.
    void RefuseWhatXmlCannotCarry() const;

    bool m_formula;
    CFoBuildContext& m_context;
    IXMLDOMDocumentPtr m_document;
};
