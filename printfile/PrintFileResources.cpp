#include "printfile/PrintFileResources.h"

#include <string>

namespace {

constexpr char16_t kByteOrderMark = u'\uFEFF';

const char16_t* const kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                     u"<!--<?xml-stylesheet type=\"text/xsl\" href=\"#style1\"?>-->\r\n";
const char16_t* const kNamespaces = u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                    u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"";

struct PageShape {
    const char16_t* height;
    const char16_t* width;
    bool vertical;
    bool columnCount; // region bodies carry column-count "1"
};

std::u16string Region(const char16_t* element, const char16_t* regionName, const PageShape& shape)
{
    std::u16string text = u"<fo:";
    text += element;
    if (regionName)
        text += std::u16string(u" region-name=\"") + regionName + u"\"";
    text += u" margin-top=\"0mm\" margin-bottom=\"0mm\" margin-left=\"0mm\" margin-right=\"0mm\" "
            u"reference-orientation=\"0\"";
    if (shape.columnCount && std::u16string_view(element) == std::u16string_view(u"region-body"))
        text += u" column-count=\"1\"";
    return text + u"/>";
}

std::u16string PageMaster(const char16_t* name, bool before, bool kimei, bool after, const PageShape& shape)
{
    std::u16string text = std::u16string(u"<fo:simple-page-master master-name=\"") + name + u"\" page-height=\"" +
        shape.height + u"\" page-width=\"" + shape.width +
        u"\" margin-top=\"10mm\" margin-bottom=\"10mm\" margin-left=\"10mm\" margin-right=\"10mm\"";
    if (shape.vertical)
        text += u" writing-mode=\"tb-rl\"";
    text += u">";
    if (before)
        text += Region(u"region-before", kimei ? u"kimei-region" : nullptr, shape);
    text += Region(u"region-body", nullptr, shape);
    if (after)
        text += Region(u"region-after", nullptr, shape);
    return text + u"</fo:simple-page-master>";
}

// The six page masters and the sequence master, whose references follow.
std::u16string LayoutMasterSet(const PageShape& shape, const std::u16string& references)
{
    std::u16string text = u"<fo:layout-master-set>";
    text += PageMaster(u"BodyPage", false, false, false, shape);
    text += PageMaster(u"HeaderBodyPage", true, false, false, shape);
    text += PageMaster(u"BodyFooterPage", false, false, true, shape);
    text += PageMaster(u"HeaderBodyFooterPage", true, false, true, shape);
    text += PageMaster(u"KimeiBodyPage", true, true, false, shape);
    text += PageMaster(u"KimeiBodyFooterPage", true, true, true, shape);
    if (references.empty())
        text += u"<fo:page-sequence-master master-name=\"SequenceMaster\"/>";
    else
        text += u"<fo:page-sequence-master master-name=\"SequenceMaster\">" + references +
            u"</fo:page-sequence-master>";
    return text + u"</fo:layout-master-set>";
}

std::u16string PageSequence(const std::u16string& flowContent)
{
    std::u16string text = u"<fo:page-sequence master-reference=\"SequenceMaster\">"
                          u"<fo:static-content flow-name=\"kimei-region\"/>"
                          u"<fo:static-content flow-name=\"xsl-region-before\"/>"
                          u"<fo:static-content flow-name=\"xsl-region-after\"/>";
    if (flowContent.empty())
        text += u"<fo:flow flow-name=\"xsl-region-body\"/>";
    else
        text += u"<fo:flow flow-name=\"xsl-region-body\">" + flowContent + u"</fo:flow>";
    return text + u"</fo:page-sequence>";
}

std::u16string PrintFileResourcesFoRoot(const PageShape& shape, const std::u16string& references, const std::u16string& flowContent,
                      bool declareFo)
{
    std::u16string text = declareFo ? u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">" : u"<fo:root>";
    return text + LayoutMasterSet(shape, references) + PageSequence(flowContent) + u"</fo:root>";
}

std::u16string WriterSkeleton(bool vertical)
{
    const PageShape shape{u"297mm", u"210mm", vertical, true};
    std::u16string text(1, kByteOrderMark);
    text += kDeclaration;
    text += u"<print><SearchProgID></SearchProgID><SearchInfo></SearchInfo><MondaiID></MondaiID>"
            u"<MondaiID2></MondaiID2><xsl:stylesheet id=\"style1\" version=\"1.0\" ";
    text += kNamespaces;
    text += u"><xsl:template match=\"/\">" + PrintFileResourcesFoRoot(shape, {}, {}, false) + u"</xsl:template></xsl:stylesheet></print>";
    return text;
}

std::u16string Parts(const char16_t* dai, const char16_t* ran, const char16_t* kai, const char16_t* setsu)
{
    auto part = [](const char16_t* name, const char16_t* text) {
        const std::u16string sp = *text ? std::u16string(u"<sp>") + text + u"</sp>"
                                        : std::u16string(u"<sp xml:space=\"preserve\"></sp>");
        return std::u16string(u"<") + name + u">" + sp + u"</" + name + u">";
    };
    return part(u"dai", dai) + part(u"ran", ran) + part(u"kai", kai) + part(u"setsu", setsu);
}

std::u16string PartTemplate(const char16_t* path)
{
    return std::u16string(u"<xsl:template match=\"") + path +
        u"\"><fo:block-container><fo:block font-size=\"25pt\" font-family=\"ＭＳ Ｐ明朝\">"
        u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container></xsl:template>";
}

std::u16string NewDocument(bool vertical)
{
    const PageShape shape = vertical ? PageShape{u"210mm", u"297mm", true, true} : PageShape{u"297mm", u"210mm", false, true};
    const char16_t* const paths[] = {u"/print/dmon[1]/mon/dai", u"/print/dmon[1]/mon/ran", u"/print/dmon[1]/mon/kai",
                                     u"/print/dmon[1]/mon/setsu"};
    std::u16string text(1, kByteOrderMark);
    text += kDeclaration;
    text += u"<print><SearchProgID></SearchProgID><SearchInfo></SearchInfo><MondaiID></MondaiID>";
    text += u"<dmon><mon>" + Parts(u"", u"", u"", u"") + u"</mon><smon>" + Parts(u"", u"", u"", u"") +
        u"</smon></dmon>";
    text += u"<dmon><mon>" + Parts(u"問題２", u"解答欄２", u"解答２", u"解説２") + u"</mon><smon>" +
        Parts(u"小問２－１.問題", u"小問２－１.解答欄", u"小問２－１.解答", u"小問２－１.解説") + u"</smon></dmon>";
    text += u"<xsl:stylesheet id=\"style1\" version=\"1.0\" ";
    text += kNamespaces;
    std::u16string flow;
    for (const char16_t* path : paths)
        flow += std::u16string(u"<xsl:apply-templates select=\"") + path + u"\"/>";
    text += u"><xsl:template match=\"/\">" +
        PrintFileResourcesFoRoot(shape, u"<fo:single-page-master-reference master-reference=\"BodyPage\"/>", flow, false) +
        u"</xsl:template>";
    for (const char16_t* path : paths)
        text += PartTemplate(path);
    return text + u"</xsl:stylesheet></print>";
}

std::u16string FoSkeleton()
{
    const PageShape shape{u"297mm", u"210mm", false, false};
    std::u16string text(1, kByteOrderMark);
    text += u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n";
    return text + PrintFileResourcesFoRoot(shape, {}, {}, true);
}

} // namespace

std::u16string_view LoadXmlResource(int id)
{
    static const std::u16string newDocument = NewDocument(false);
    static const std::u16string newDocumentVertical = NewDocument(true);
    static const std::u16string foSkeleton = FoSkeleton();
    static const std::u16string writerSkeleton = WriterSkeleton(false);
    static const std::u16string writerSkeletonVertical = WriterSkeleton(true);
    switch (id) {
    case kResourceNewDocument: return newDocument;
    case kResourceNewDocumentVertical: return newDocumentVertical;
    case kResourceFoSkeleton: return foSkeleton;
    case kResourceWriterSkeleton: return writerSkeleton;
    case kResourceWriterSkeletonVertical: return writerSkeletonVertical;
    default: return {};
    }
}

std::u16string_view SkipByteOrderMark(std::u16string_view text)
{
    if (!text.empty() && text.front() == kByteOrderMark)
        text.remove_prefix(1);
    return text;
}
