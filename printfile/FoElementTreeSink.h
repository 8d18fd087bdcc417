// Builds the element tree of a transform's result as the result is made,
// the same tree that loading the result's text and reading it element by
// element gives (PrintFileElementReader): blank text dropped unless
// xml:space keeps it, adjacent texts one text, the last text of an element
// its text, elements without a class skipped with their subtree. No text
// is written and no document is parsed on the way.
#pragma once

#include "printfile/IndexedTransform.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQVXMLNode;

class FoElementTreeSink : public TransformResultSink {
public:
    FoElementTreeSink();
    ~FoElementTreeSink() override;

    void StartElement(std::string_view qualifiedName) override;
    void Attribute(std::string_view qualifiedName, std::string_view value) override;
    void Characters(std::string_view text) override;
    void Comment(std::string_view text) override;
    void EndElement() override;

    // False when the result is no single fo:root element tree this sink
    // takes whole: the caller reads the result the long way, which reports
    // what is wrong with it.
    bool Taken() const;
    // The fo:root element object; null until the result is complete.
    std::unique_ptr<CQVXMLNode> TakeTree();
    // The writing mode of the result's first fo:simple-page-master, when
    // it has one.
    const std::optional<std::string>& FirstMasterWritingMode() const { return m_writingMode; }

private:
    struct Open {
        std::unique_ptr<CQVXMLNode> node; // null: skipped with its subtree
        bool keepsBlankText = false;
        bool readsMasterAttributes = false;
    };

    void FlushText();
    void Refuse() { m_refused = true; }

    std::vector<Open> m_open;
    std::unique_ptr<CQVXMLNode> m_tree;
    std::string m_text;
    std::u16string m_buffer;
    std::optional<std::string> m_writingMode;
    bool m_sawMaster = false;
    bool m_refused = false;
};
