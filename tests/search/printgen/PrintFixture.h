// Small print files written by hand, in the generator's shape: one row per
// main question's own row or sub-question, with its ids and texts.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/CodePage.h"
#include <string>
#include <vector>

struct PrintRow {
    int mainNo, subNo;
    int key, seq;
    int changed = 0;
    std::string text = "";     // the dai text; "" gives "Q<key>-<seq>"
    std::string picture = "";  // an img src in the dai part
};

struct PrintExtras {
    std::string kim;          // name field data; empty: none
    std::vector<std::string> gai;  // gai sections before main question n (1-based), as "n:text"
    std::string pageSize = "page-height=\"297mm\" page-width=\"210mm\"";
    std::string flowTail;     // extra flow children at the end
    std::string fieldSequence;
};

inline std::string PartPath(const PrintRow& row, const char* part)
{
    char path[80];
    if (row.subNo == 0)
        std::snprintf(path, sizeof path, "/print/dmon[%d]/mon/%s", row.mainNo, part);
    else
        std::snprintf(path, sizeof path, "/print/dmon[%d]/smon[%d]/%s", row.mainNo, row.subNo, part);
    return path;
}

inline std::string MakePrint(const std::vector<PrintRow>& rows, const PrintExtras& extras = {})
{
    const char* parts[4] = {"dai", "ran", "kai", "setsu"};
    std::string ids, data, templates, flow;
    for (const PrintRow& row : rows) {
        ids += "0,0,0,0,0,0," + std::to_string(row.key) + "," + std::to_string(row.seq) + "," +
               std::to_string(row.changed) + "\n";
    }
    int open = 0;
    for (const PrintRow& row : rows) {
        if (row.subNo == 0) {
            for (const std::string& gai : extras.gai) {
                if (std::stoi(gai) == row.mainNo) {
                    std::string n = gai.substr(0, gai.find(':'));
                    templates += "<xsl:template match=\"/print/gai[" + n + "]\"><fo:block>" + gai.substr(gai.find(':') + 1) +
                                 "</fo:block></xsl:template>\n";
                    flow += "<xsl:apply-templates select=\"/print/gai[" + n + "]\"/>\n";
                }
            }
            if (open)
                data += "</dmon>\n";
            data += "<dmon>\n";
            open = 1;
        }
        std::string tag = row.subNo == 0 ? "mon" : "smon";
        data += "<" + tag + ">";
        std::string text = row.text.empty() ? "Q" + std::to_string(row.key) + "-" + std::to_string(row.seq) : row.text;
        for (int p = 0; p < 4; ++p) {
            std::string body = "<sp>" + text + "-" + parts[p] + "</sp>";
            if (p == 0 && !row.picture.empty())
                body += "<img src=\"" + row.picture + "\"/>";
            data += std::string("<") + parts[p] + ">" + body + "</" + parts[p] + ">";
            templates += "<xsl:template match=\"" + PartPath(row, parts[p]) +
                         "\"><fo:block-container><fo:block><xsl:value-of select=\"sp[1]\"/></fo:block>"
                         "</fo:block-container></xsl:template>\n";
            flow += "<xsl:apply-templates select=\"" + PartPath(row, parts[p]) + "\"/>\n";
        }
        data += "</" + tag + ">\n";
    }
    if (open)
        data += "</dmon>\n";
    std::string gaiData;
    for (const std::string& gai : extras.gai)
        gaiData += "<gai><sp>" + gai.substr(gai.find(':') + 1) + "</sp></gai>\n";
    std::string kimData, kimTemplate;
    if (!extras.kim.empty()) {
        kimData = "<kim><sp>" + extras.kim + "</sp></kim>\n";
        kimTemplate = "<xsl:template match=\"/print/kim\"><fo:block><xsl:value-of select=\"sp\"/></fo:block></xsl:template>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<print" +
           (extras.fieldSequence.empty() ? std::string() : " field-sequence=\"" + extras.fieldSequence + "\"") +
           ">\n<MondaiID2>\n" + ids + "</MondaiID2>\n" + kimData + gaiData + data +
           "<xsl:stylesheet id=\"style1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           "xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\">\n"
           "<xsl:template match=\"/\"><fo:root><fo:layout-master-set><fo:simple-page-master " +
           extras.pageSize +
           " margin-top=\"10mm\" margin-bottom=\"10mm\" margin-left=\"10mm\" margin-right=\"10mm\" "
           "master-name=\"PageMaster\"><fo:region-body column-count=\"1\"/></fo:simple-page-master>"
           "<fo:page-sequence-master master-name=\"SequenceMaster\"><fo:single-page-master-reference "
           "master-reference=\"BodyPage\"/></fo:page-sequence-master></fo:layout-master-set>"
           "<fo:page-sequence master-reference=\"SequenceMaster\"><fo:static-content flow-name=\"kimei-region\"/>"
           "<fo:flow flow-name=\"xsl-region-body\">\n" +
           flow + extras.flowTail + "</fo:flow></fo:page-sequence></fo:root></xsl:template>\n" + kimTemplate + templates +
           "</xsl:stylesheet>\n</print>\n";
}

inline void WritePrint(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A saved print as UTF-8 text, whichever of UTF-16 or UTF-8 it is in.
inline std::string ReadAnsiText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return Utf16ToUtf8(text);
    }
    return bytes;
}
