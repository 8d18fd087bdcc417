// An outside check of the MathML this program writes: every construct,
// written as text, validated against the W3C's MathML 3 DTD with libxml2
// (which checks child counts and table nesting). The DTD and its entity
// files are the W3C's, unchanged, kept in data/mathml3: the system's copy
// (w3c-sgml-lib) registers 1,200 catalog entries on installation, up to
// two minutes of a bare machine's set-up, for the one DTD read here.
// The program's own attributes are taken out first, and the prescript
// dialect (prescripts held inside mprescripts) is turned into the standard
// form, the one deviation the writer keeps on purpose.
#include "MathMLSupport.h"

#include "formula/CEditMatrix.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

std::unique_ptr<CEditMath> EveryConstructForDtd(); // MathMLWriter_test.cpp

using namespace mathml_test;

namespace {

const char kMathML3Dtd[] = VAKO_TEST_DATA_DIR "/mathml3/mathml3.dtd";

bool IsOwnAttribute(const char* name)
{
    auto startsWith = [name](const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; };
    return std::strcmp(name, "qvtype") == 0 || std::strcmp(name, "mathfamily") == 0 || startsWith("mathunderline") ||
           startsWith("bango-") || startsWith("border-after-");
}

void RemoveOwnAttributes(xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        std::vector<xmlAttrPtr> own;
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
            if (IsOwnAttribute(reinterpret_cast<const char*>(attribute->name)))
                own.push_back(attribute);
        }
        for (xmlAttrPtr attribute : own)
            xmlRemoveProp(attribute);
        RemoveOwnAttributes(node->children);
    }
}

// <mprescripts>P0 P1</mprescripts> becomes <mprescripts/>P0 P1.
void UnwrapPrescripts(xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(node->name, BAD_CAST "mprescripts")) {
            while (xmlNodePtr last = xmlGetLastChild(node)) {
                xmlUnlinkNode(last);
                xmlAddNextSibling(node, last);
            }
        }
        UnwrapPrescripts(node->children);
    }
}

void CollectError(void* data, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *static_cast<std::string*>(data) += buffer;
}

std::string ValidationErrors(const std::string& xml)
{
    std::string errors;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "formula.xml", "UTF-8", XML_PARSE_NONET);
    if (!doc)
        return "not well formed";
    RemoveOwnAttributes(xmlDocGetRootElement(doc));
    UnwrapPrescripts(xmlDocGetRootElement(doc));
    xmlDtdPtr dtd = xmlParseDTD(nullptr, BAD_CAST kMathML3Dtd);
    if (!dtd) {
        xmlFreeDoc(doc);
        return "DTD not readable";
    }
    xmlValidCtxtPtr context = xmlNewValidCtxt();
    context->userData = &errors;
    context->error = CollectError;
    context->warning = nullptr;
    if (!xmlValidateDtd(context, doc, dtd) && errors.empty())
        errors = "invalid";
    xmlFreeValidCtxt(context);
    xmlFreeDtd(dtd);
    xmlFreeDoc(doc);
    return errors;
}

} // namespace

TEST(MathMLDtd, EveryWrittenConstructIsValidMathML3)
{
    ASSERT_TRUE(std::filesystem::exists(kMathML3Dtd)) << kMathML3Dtd;
    std::unique_ptr<CEditMath> root = EveryConstructForDtd();
    const std::string xml = Utf8(Write(*root));
    EXPECT_EQ(ValidationErrors(xml), "") << xml;
}

TEST(MathMLDtd, TheCheckCatchesAWrongChildCount)
{
    ASSERT_TRUE(std::filesystem::exists(kMathML3Dtd));
    EXPECT_NE(ValidationErrors("<math><mfrac><mi>a</mi></mfrac></math>"), "");
    EXPECT_NE(ValidationErrors("<math><mtable><mtd><mi>a</mi></mtd></mtable></math>"), "");
}
