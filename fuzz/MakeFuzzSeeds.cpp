// Writes the seed corpora of the fuzz targets with the program's own
// writers: edit trees stored through their archive form, bitmaps as a
// picture node holds them, picture files written by the picture codec, a
// print file saved by the XML layer, and element attributes as the reader
// knows them.
//
//   vako-fuzz-seeds CORPUS-FOLDER
//
// Each target's seeds go into CORPUS-FOLDER/<target>/seed-*.
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditGai.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/GlobalMemory.h"
#include "platform/PictureCodec.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

std::filesystem::path g_corpus;

void WriteFile(const char* target, const std::string& name, const void* data, size_t size)
{
    const std::filesystem::path folder = g_corpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

void WriteSeed(const char* target, const std::string& name, const void* data, size_t size)
{
    WriteFile(target, "seed-" + name, data, size);
}

// Inputs that once crashed, overflowed or took the machine's memory: kept
// as regression cases.
void WriteRegression(const char* target, const std::string& name, const void* data, size_t size)
{
    WriteFile(target, "regression-" + name, data, size);
}

// ---------------------------------------------------------------- edit trees

void AddText(CEditContainer& container, std::u16string_view text)
{
    for (char16_t c : text) {
        CEditNode* node = c == u'\n' ? static_cast<CEditNode*>(new CEditCR) : new CEditChar(static_cast<WCHAR>(c));
        container.InsertChildAt(container.GetChildCount() - 1, node);
    }
}

CEditSentence* NewPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text)
{
    auto* paragraph = new CEditSentence;
    paragraph->m_nMainQuestionNo = mainNo;
    paragraph->m_nSubQuestionNo = subNo;
    paragraph->m_nPartKind = kind;
    paragraph->InitContent();
    if (kind == CEditSentence::kPartQuestion)
        paragraph->InsertChildAt(0, subNo == 0 ? static_cast<CEditNode*>(new CEditDmonno(CEditQuestionNumber::kStyleFramed))
                                               : new CEditMonno(CEditQuestionNumber::kStyleParen));
    AddText(*paragraph, text);
    return paragraph;
}

// A packed bitmap of width x height at bitCount bits, rows bottom-up unless
// topDown, with a grey colour table at 8 bits or less and a pattern of
// pixels.
Bytes MakeDib(int width, int height, int bitCount, bool topDown)
{
    const size_t rowBytes = ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
    const int colors = bitCount <= 8 ? 1 << bitCount : 0;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = topDown ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(rowBytes * size_t(height));
    header.biClrUsed = DWORD(colors);
    Bytes dib(sizeof header + size_t(colors) * 4 + rowBytes * size_t(height));
    std::memcpy(dib.data(), &header, sizeof header);
    for (int i = 0; i < colors; ++i) {
        const BYTE grey = BYTE(i * 255 / std::max(colors - 1, 1));
        BYTE* entry = dib.data() + sizeof header + size_t(i) * 4;
        entry[0] = entry[1] = entry[2] = grey;
    }
    BYTE* bits = dib.data() + sizeof header + size_t(colors) * 4;
    for (size_t i = 0; i < rowBytes * size_t(height); ++i)
        bits[i] = BYTE((i * 37 + i / rowBytes * 11) & 0xFF);
    return dib;
}

HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

Bytes TreeInput(CQVXMLNode& node, bool vertical)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&node);
    ar.Close();
    Bytes bytes = file.Detach();
    bytes.insert(bytes.begin(), BYTE(vertical ? 1 : 0));
    return bytes;
}

void WriteTree(const std::string& name, CQVXMLNode& node, bool vertical)
{
    const Bytes bytes = TreeInput(node, vertical);
    WriteSeed("EditTreeFuzz", name, bytes.data(), bytes.size());
}

void WriteTreeRegressions()
{
    // A generic node that carries an edit-node kind.
    {
        CEditSentence paragraph;
        paragraph.AppendChild(new CEditChar(u'a'));
        paragraph.AppendChild(new CQVXMLNode(kKindEditSentence));
        const Bytes bytes = TreeInput(paragraph, false);
        WriteRegression("EditTreeFuzz", "generic-node-with-edit-kind", bytes.data(), bytes.size());
    }
    // Numbers no worksheet holds.
    const struct {
        const char* name;
        void (*spoil)(CEditCR&);
    } spoilt[] = {
        {"kasen-font-size", [](CEditCR& n) { n.ChangeFormat()->m_nKasenStyle = 1; n.ChangeFormat()->m_nKasenFontSize = 0x7FFFFFFF; }},
        {"line-spacing", [](CEditCR& n) { n.m_nLineSpacing = 0x7FFFFFF0; }},
        {"width", [](CEditCR& n) { n.m_nWidth = 0x7FFFFFF8; }},
        {"text-ascent", [](CEditCR& n) { TEXTMETRICA m = n.m_textMetric; m.tmAscent = 0x7FFFFFFF; n.m_textMetric = m; }},
    };
    for (const auto& s : spoilt) {
        CEditSentence paragraph;
        paragraph.AppendChild(new CEditChar(u'a'));
        auto* lineEnd = new CEditCR;
        s.spoil(*lineEnd);
        paragraph.AppendChild(lineEnd);
        const Bytes bytes = TreeInput(paragraph, false);
        WriteRegression("EditTreeFuzz", s.name, bytes.data(), bytes.size());
    }
}

void WriteEditTrees()
{
    CEditSentence* question = NewPart(1, 0, CEditSentence::kPartQuestion, u"Choose the word. 次の語を選びなさい。\n(1) play");
    auto* points = new CEditHaiten;
    points->m_nHaiType = 3;
    points->m_nHaiP1 = 2;
    points->m_nHaiP2 = 5;
    points->m_nHaiP3 = 10;
    points->m_nHaiVisibility = 1;
    question->InsertChildAt(question->GetChildCount() - 1, points);
    WriteTree("question", *question, false);
    WriteTree("question-vertical", *question, true);

    CEditSentence* withTable = NewPart(2, 0, CEditSentence::kPartQuestion, u"Read the table.\n");
    auto* table = new CEditTable;
    table->CreateCells(2, 3);
    const char16_t* cells[] = {u"Name", u"Age", u"City", u"Ken", u"14", u"大阪"};
    for (LONG r = 0; r < 2; ++r) {
        for (LONG c = 0; c < 3; ++c)
            AddText(*table->GetCell(r, c), cells[r * 3 + c]);
    }
    withTable->InsertChildAt(withTable->GetChildCount() - 1, table);
    WriteTree("table", *withTable, false);

    CEditSentence* withPicture = NewPart(3, 1, CEditSentence::kPartAnswer, u"Look at the picture: ");
    auto* picture = new CEditGraphic;
    picture->AttachDib(BlockOf(MakeDib(7, 5, 8, false)), PictureFormat::Png, 8, nullptr);
    withPicture->InsertChildAt(withPicture->GetChildCount() - 1, picture);
    WriteTree("picture", *withPicture, false);

    CEditPrint root;
    root.AppendChild(question);
    root.AppendChild(NewPart(1, 0, CEditSentence::kPartAnswerField, u"（　　）"));
    root.AppendChild(NewPart(1, 0, CEditSentence::kPartAnswer, u"plays"));
    root.AppendChild(withTable);
    auto* gai = new CEditGai;
    gai->InitContent();
    AddText(*gai, u"【ヒント】 Use the words in the table.");
    root.AppendChild(gai);
    auto* pageBreak = new CEditKaiPage;
    pageBreak->InitContent();
    root.AppendChild(pageBreak);
    root.AppendChild(withPicture);
    WriteTree("worksheet", root, false);
    WriteTree("worksheet-vertical", root, true);

    CEditKimeiran nameBox;
    nameBox.BuildDefault();
    WriteTree("name-box", nameBox, false);
    WriteTreeRegressions();
}

// ---------------------------------------------------------------- pictures

void WritePictures()
{
    struct Shape {
        const char* name;
        int width, height, bitCount;
        bool topDown;
    };
    const Shape shapes[] = {
        {"1bit", 9, 4, 1, false}, {"4bit", 5, 3, 4, false}, {"8bit", 7, 5, 8, false},
        {"24bit", 4, 4, 24, false}, {"32bit-top-down", 3, 6, 32, true},
    };
    vako::qt::InstallPictureCodec();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vako-fuzz-seed-picture";
    for (const Shape& shape : shapes) {
        const Bytes dib = MakeDib(shape.width, shape.height, shape.bitCount, shape.topDown);
        WriteSeed("DibFuzz", shape.name, dib.data(), dib.size());
        const struct {
            const char* extension;
            LONG format;
        } formats[] = {{"png", PictureFormat::Png}, {"bmp", PictureFormat::Bmp}, {"jpg", PictureFormat::Jpeg}};
        for (const auto& format : formats) {
            if (format.format == PictureFormat::Jpeg && shape.bitCount != 24)
                continue;
            if (!GetPictureCodec().Save(scratch.string(), dib.data(), dib.size(), format.format, 0))
                continue;
            std::ifstream in(scratch, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            WriteSeed("PictureFuzz", std::string(shape.name) + "." + format.extension, bytes.data(), bytes.size());
        }
    }
    std::filesystem::remove(scratch);

    // 35 bytes: a 6000 x 5500 GIF screen holding one pixel.
    const BYTE gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x70, 0x17, 0x7C, 0x15, 0x80, 0x00,
                        0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    WriteRegression("PictureFuzz", "huge-gif-screen.gif", gif, sizeof gif);
    // 78 bytes: a BMP declaring 15 x 5,000,000 pixels at 32 bits.
    Bytes bmp = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const BITMAPINFOHEADER header{40, 15, 5'000'000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const auto* headerBytes = reinterpret_cast<const BYTE*>(&header);
    bmp.insert(bmp.end(), headerBytes, headerBytes + sizeof header);
    bmp.resize(78, 0x7F);
    WriteRegression("PictureFuzz", "five-million-rows.bmp", bmp.data(), bmp.size());
    // The same header as a bitmap, and counts of used colours past the block.
    const Bytes rows(bmp.begin() + 14, bmp.end());
    WriteRegression("DibFuzz", "five-million-rows", rows.data(), rows.size());
    for (DWORD clrUsed : {DWORD(0xFFFFFFFF), DWORD(0x80000000)}) {
        Bytes dib = MakeDib(2, 2, 8, false);
        std::memcpy(dib.data() + 32, &clrUsed, sizeof clrUsed);
        WriteRegression("DibFuzz", "colour-count-" + std::to_string(clrUsed), dib.data(), dib.size());
    }
}

// ---------------------------------------------------------------- XML

void WritePrintFile()
{
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"
        u"<print field-sequence=\"1\"><SearchProgID>RukoS</SearchProgID><SearchInfo/>"
        u"<MondaiID>9998000100001,0,</MondaiID>"
        u"<dmon><mon><dai><dno/><sp>次の英文を読みなさい。</sp><img src=\"print-01.png\"/></dai>"
        u"<ran><sp>(1)</sp></ran><kai><sp>answer &amp; key</sp></kai><setsu><sp/></setsu></mon>"
        u"<smon><dai><no type=\"c\"/><sp>小問</sp><hai type=\"2\" visibility=\"visible\" p1=\"5\" p2=\"4\" p3=\"20\"/>"
        u"</dai></smon></dmon><gai><sp>ヒント</sp></gai>"
        u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
        u" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">"
        u"<xsl:template match=\"/\"><fo:root><fo:page-sequence master-reference=\"SequenceMaster\">"
        u"<fo:flow flow-name=\"xsl-region-body\"><xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/>"
        u"<fo:block-container break-after=\"page\"/><xsl:apply-templates select=\"/print/gai[1]\"/>"
        u"</fo:flow></fo:page-sequence></fo:root></xsl:template>"
        u"<xsl:template match=\"dai\"><fo:block-container><fo:block><xsl:value-of select=\"sp[1]\"/>"
        u"<fo:external-graphic src=\"{img[1]/@src}\"/></fo:block></fo:block-container></xsl:template>"
        u"<xsl:template match=\"gai\"><fo:block><xsl:for-each select=\"sp\"><xsl:value-of select=\".\"/>"
        u"</xsl:for-each></fo:block></xsl:template>"
        u"</xsl:stylesheet></print>";
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    if (!doc.loadXML(text))
        return;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vako-fuzz-seed.xml";
    const struct {
        const char* name;
        XmlFileEncoding encoding;
        const char* expression;
    } forms[] = {
        {"print-sjis.xml", XmlFileEncoding::Declared, "/print/dmon[1]/mon/dai/sp"},
        {"print-utf16.xml", XmlFileEncoding::Utf16, "//fo:block-container[@break-after='page']"},
        {"print-utf8.xml", XmlFileEncoding::Utf8, "//xsl:apply-templates/@select"},
    };
    for (const auto& form : forms) {
        doc.save(scratch.u16string(), form.encoding);
        std::ifstream in(scratch, std::ios::binary);
        const std::string bytes = std::string(form.expression) + "\n" +
                                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteSeed("XmlFuzz", form.name, bytes.data(), bytes.size());
    }
    std::filesystem::remove(scratch);

    // A stylesheet that reads files elsewhere and an external entity.
    const std::string reading =
        "/print\n<?xml version='1.0'?><!DOCTYPE print [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>"
        "<print>&e;<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:copy-of select=\"document('/etc/hostname')\"/>"
        "<xsl:copy-of select=\"document('../../etc/passwd')\"/></xsl:template></xsl:stylesheet></print>";
    WriteRegression("XmlFuzz", "reads-elsewhere.xml", reading.data(), reading.size());
}

// ---------------------------------------------------------------- attributes

void WriteAttributes()
{
    const struct {
        const char* name;
        const char* text;
    } elements[] = {
        {"block", "fo:block\nfont-family=MS Mincho\nfont-size=10.5pt\nline-height=2pt\ntext-align=center\n"
                  "margin-left=3mm\ncolor=red\nbackground-color=#FFEEDD\nborder-style=solid\n"},
        {"inline", "fo:inline\nfont-weight=bold\nfont-style=italic\nbaseline-shift=super\n"
                   "text-decoration=underline\nletter-spacing=0.5em\n"},
        {"page", "fo:simple-page-master\npage-height=297mm\npage-width=210mm\nmargin-top=15mm\n"},
        {"region", "fo:region-body\ncolumn-count=2\ncolumn-gap=10mm\n"},
        {"cell", "fo:table-cell\nborder-style=dotted\nborder-width=thick\npadding-left=1mm\n"
                 "number-columns-spanned=2\n"},
        {"container", "fo:block-container\nbreak-after=page\nvisibility=collapse\nwidth=40mm\nfloat=left\n"},
        {"hai", "hai\ntype=2\nvisibility=visible\np1=5\np2=4\np3=20\nfence=[]\n"},
        {"object", "object\ndata=print-01.ole\nwidth=20mm\nheight=1in\n"},
        {"math", "mfrac\nlinethickness=2\nmathvariant=bold\nmathsize=12pt\n"},
    };
    for (const auto& element : elements)
        WriteSeed("AttributeFuzz", element.name, element.text, std::strlen(element.text));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_corpus = argv[1];
    WriteEditTrees();
    WritePictures();
    WritePrintFile();
    WriteAttributes();
    return 0;
}
