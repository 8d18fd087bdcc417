// Small print files for the export tests: a data section, the flow of the
// root template and the part templates, written as UTF-16 with a
// byte-order mark like the program's own files.
#pragma once

#include "platform/CodePage.h"
#include "platform/TempFiles.h"

#include <fstream>
#include <string>

namespace fixture {

struct PrintFile {
    std::u16string data;      // children of print after the header
    std::u16string flow;      // children of fo:flow
    std::u16string templates; // part templates after the root template
    std::u16string nameBox;   // content of the kimei-region static content
    bool vertical = false;
    std::u16string printAttributes; // of the print element, each after a space
};

inline std::u16string Xml(const PrintFile& file)
{
    const std::u16string writing = file.vertical ? u" writing-mode=\"tb-rl\"" : u"";
    return u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
           u"<print" + file.printAttributes + u"><SearchProgID/><SearchInfo/><MondaiID/><MondaiID2/>" + file.data +
           u"<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" id=\"style1\" version=\"1.0\">"
           u"<xsl:template match=\"/\"><fo:root><fo:layout-master-set>"
           u"<fo:simple-page-master master-name=\"BodyPage\" page-height=\"297mm\" page-width=\"210mm\" "
           u"margin-top=\"10mm\" margin-bottom=\"10mm\" margin-left=\"10mm\" margin-right=\"10mm\"" + writing +
           u"><fo:region-body column-count=\"1\"/></fo:simple-page-master>"
           u"</fo:layout-master-set><fo:page-sequence master-reference=\"SequenceMaster\">"
           u"<fo:static-content flow-name=\"kimei-region\">" + file.nameBox + u"</fo:static-content>"
           u"<fo:static-content flow-name=\"xsl-region-before\"/><fo:static-content flow-name=\"xsl-region-after\"/>"
           u"<fo:flow flow-name=\"xsl-region-body\">" + file.flow + u"</fo:flow></fo:page-sequence></fo:root>"
           u"</xsl:template>" + file.templates + u"</xsl:stylesheet></print>";
}

inline void WriteUtf16(const std::string& pathUtf8, const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    std::ofstream(pathUtf8, std::ios::binary) << bytes;
}

// One part template: match path and the block container's content.
inline std::u16string Template(const std::u16string& match, const std::u16string& body,
                               const std::u16string& containerAttributes = u"")
{
    return u"<xsl:template match=\"" + match + u"\"><fo:block-container" + containerAttributes + u">" + body +
           u"</fo:block-container></xsl:template>";
}

inline std::u16string Apply(const std::u16string& select)
{
    return u"<xsl:apply-templates select=\"" + select + u"\"/>";
}

// A print file with one main question whose question part holds body.
inline PrintFile OnePart(const std::u16string& partData, const std::u16string& body)
{
    PrintFile file;
    file.data = u"<dmon><mon><dai>" + partData + u"</dai><ran/><kai/><setsu/></mon></dmon>";
    file.flow = Apply(u"/print/dmon[1]/mon/dai");
    file.templates = Template(u"/print/dmon[1]/mon/dai", body);
    return file;
}

// One main question whose four parts each begin with a number, as the
// search wizard writes them: the question, an answer field "解答欄", an
// empty answer and an explanation.
inline PrintFile NumberedParts()
{
    PrintFile file;
    file.data = u"<dmon><mon><dai><dno/><sp>Question</sp></dai><ran><dno/><sp>解答欄</sp></ran>"
                u"<kai><no/><sp/></kai><setsu><dno/><sp>Because</sp></setsu></mon></dmon>";
    for (const char16_t* part : {u"dai", u"ran", u"kai", u"setsu"}) {
        const std::u16string match = std::u16string(u"/print/dmon[1]/mon/") + part;
        file.flow += Apply(match);
        file.templates += Template(match, u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"dno[1]|no[1]\"/>"
                                          u"</fo:instream-foreign-object><fo:inline font-size=\"10.5pt\">"
                                          u"<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>");
    }
    return file;
}

} // namespace fixture
