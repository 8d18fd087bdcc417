#include "platform/xml/XmlDom.h"
#include "platform/xml/ParseErrorCause.h"

#include "tests/platform/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace xml_load_save_tests {

namespace {

const std::u16string kPrint =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
    u"<print><SearchProgID/><dmon><mon><dai><sp>問題１ &amp; ＡＢ</sp></dai>"
    u"<ran><sp xml:space=\"preserve\">  </sp><sp><![CDATA[a<b>c]]></sp></ran></mon></dmon></print>";

std::string Utf16LeWithBom(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST(XmlLoadSave, Utf16FileHasBomAndDeclarationAndRoundTrips)
{
    TempDir dir;
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(kPrint)) << U8(doc.parseError().reason);
    doc.save(dir.FileW("print.qvp"));

    const std::string bytes = ReadBytes(dir.File("print.qvp"));
    const std::string header = Utf16LeWithBom(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<print>");
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(bytes.substr(0, header.size()), header);

    IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(again.load(dir.FileW("print.qvp"))) << U8(again.parseError().reason);
    EXPECT_EQ(again.xml(), doc.xml());
    EXPECT_EQ(again.selectSingleNode(u"//dai/sp").text(), u"問題１ & ＡＢ");
    // The blank run survives through xml:space; the CDATA section stays one.
    IXMLDOMNodeListPtr runs = again.selectNodes(u"//ran/sp");
    ASSERT_EQ(runs.length(), 2);
    EXPECT_EQ(runs.item(0).text(), u"  ");
    EXPECT_EQ(runs.item(1).firstChild().nodeType(), NODE_CDATA_SECTION);
    EXPECT_EQ(runs.item(1).text(), u"a<b>c");
}

TEST(XmlLoadSave, ShiftJisFileKeepsJapaneseAndEscapesWhatItCannotHold)
{
    TempDir dir;
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    // The fragment skeleton of the sibling editors names Shift-JIS itself.
    ASSERT_TRUE(doc.loadXML(u"<?xml version='1.0' encoding='Shift-JIS'?>"
                            u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:block-container/></fo:root>"));
    // é is outside code page 932 (kept out of the test macros, which the
    // compiler also turns into code page 932 text).
    const std::u16string text = u"漢文①～\u00E9";
    IXMLDOMNodePtr block = doc.createElement(u"fo:inline");
    block.put_text(text);
    doc.selectSingleNode(u"//fo:block-container").appendChild(block);
    doc.save(dir.FileW("fragment.QVH"));

    const std::string bytes = ReadBytes(dir.File("fragment.QVH"));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\r\n<fo:root", 0), 0u) << bytes;
    // 漢文 ① ～ in code page 932; é has no code there and becomes a reference.
    EXPECT_NE(bytes.find("\x8A\xBF\x95\xB6\x87\x40\x81\x60&#233;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<fo:inline>"), std::string::npos) << bytes;

    IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(again.load(dir.FileW("fragment.QVH"))) << U8(again.parseError().reason);
    EXPECT_EQ(again.selectSingleNode(u"//fo:inline").text(), text);

    // Asked for explicitly, a UTF-16 document is written as Shift-JIS too.
    again.save(dir.FileW("forced.xml"), XmlFileEncoding::ShiftJis);
    EXPECT_EQ(ReadBytes(dir.File("forced.xml")).rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", 0), 0u);
}

TEST(XmlLoadSave, LoadsByShiftJisPathAndSkipsByteOrderMarkInText)
{
    TempDir dir;
    // 問題.xml in the program's code page; the file system sees UTF-8.
    const std::string name = U8(u"問題.xml");
    const std::string ansiPath = Utf16ToAnsi(dir.FileW(name));
    WriteBytes(dir.File(name), "<?xml version=\"1.0\"?><a>x</a>");
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.load(std::string_view(ansiPath))) << U8(doc.parseError().reason);
    EXPECT_EQ(doc.documentElement().nodeName(), u"a");

    ASSERT_TRUE(doc.loadXML(u"\uFEFF<b/>"));
    EXPECT_EQ(doc.documentElement().nodeName(), u"b");
}

TEST(XmlLoadSave, BlankTextIsDroppedUnlessPreserved)
{
    const std::u16string text = u"<p>\r\n  <a> </a>\r\n  <b xml:space='preserve'> <c> </c></b>\r\n</p>";
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(text));
    EXPECT_EQ(doc.documentElement().childNodes().length(), 2);
    EXPECT_FALSE(doc.selectSingleNode(u"/p/a").hasChildNodes());
    EXPECT_EQ(doc.selectSingleNode(u"/p/b").childNodes().length(), 2);
    EXPECT_EQ(doc.selectSingleNode(u"//c").text(), u" ");

    doc.put_preserveWhiteSpace(true);
    ASSERT_TRUE(doc.loadXML(text));
    EXPECT_EQ(doc.documentElement().childNodes().length(), 5);
}

struct BrokenInput {
    const char* name;
    std::u16string text;
    LONG line;
    LONG linepos;
    const char* reasonPart;
    const char16_t* causePart; // of the cause in Japanese
};

// The record tells the parser's reason; the teacher reads its cause in
// Japanese.
TEST(XmlLoadSave, ParseErrorsGiveCodeLinePositionAndReason)
{
    const BrokenInput cases[] = {
        {"mismatched end tag", u"<print>\r\n  <dmon></mon>\r\n</print>", 2, 15, "mismatch",
         u"終了タグの名前が開始タグと合っていません"},
        {"undeclared prefix", u"<print>\n<fo:block/></print>", 2, 10, "fo", u"名前空間の接頭辞"},
        {"empty text", u"", 1, 1, "empty", u"XML の文書として読み取れません"},
        {"unpaired surrogate", std::u16string(u"<a>x") + char16_t(0xD800) + u"</a>", 1, 5, "UTF-16",
         u"UTF-16 として正しくない文字"},
        {"text cut short", u"<print><dmon>", 1, 14, "end", u"閉じられていないタグ"},
    };
    for (const BrokenInput& c : cases) {
        SCOPED_TRACE(c.name);
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(doc.loadXML(u"<old/>"));
        EXPECT_FALSE(doc.loadXML(c.text));
        const IXMLDOMParseError error = doc.parseError();
        EXPECT_TRUE(FAILED(error.errorCode));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.linepos, c.linepos);
        EXPECT_NE(U8(error.reason).find(c.reasonPart), std::string::npos) << U8(error.reason);
        EXPECT_NE(ParseErrorCause(error).find(c.causePart), std::u16string::npos) << U8(ParseErrorCause(error));
        // A failed load leaves the document empty.
        EXPECT_FALSE(doc.documentElement());
    }
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_TRUE(doc.loadXML(u"<ok/>"));
    EXPECT_EQ(doc.parseError().errorCode, S_OK);
}

std::string Utf16Bytes(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A UTF-16 file is read in pieces of 64 KiB: what a piece boundary cuts
// (a surrogate pair, the byte-order mark's piece) reads as the whole text.
TEST(XmlLoadSave, Utf16FilesReadWholeAcrossPieces)
{
    const std::u16string pair = u"\U00020BB7";
    // The high surrogate as the last unit of the first 65,536 bytes: mark
    // and "<a>" take 4 units, the filler the rest but one.
    const std::u16string filler(32766 - 4, u'x');
    struct Case {
        const char* name;
        bool bigEndian;
        std::u16string text;
    };
    const Case cases[] = {
        {"little-endian with mark", false, u"\uFEFF<a>" + filler + u"x" + pair + u"</a>"},
        {"big-endian with mark", true, u"\uFEFF<a>" + filler + u"x" + pair + u"</a>"},
        {"little-endian without mark", false, u"<?xml version=\"1.0\"?><a>" + filler + pair + u"</a>"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("cut.xml"), Utf16Bytes(c.text, c.bigEndian));
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        ASSERT_TRUE(doc.load(dir.FileW("cut.xml"))) << U8(doc.parseError().reason);
        const std::u16string text = doc.documentElement().text();
        const size_t at = c.text.find(pair);
        EXPECT_EQ(text.size(), filler.size() + (c.text[0] == 0xFEFF ? 1 : 0) + 2);
        EXPECT_EQ(text.substr(text.size() - 2), pair);
        EXPECT_NE(at, std::u16string::npos);
    }

    // An unpaired surrogate in a file, at a piece boundary or at its very
    // end, fails with the place it stands at.
    for (const std::u16string& broken :
         {u"\uFEFF<a>" + filler + u"x" + char16_t(0xD842) + u"</a>", u"\uFEFF<a>x</a>" + std::u16string(1, char16_t(0xD842))}) {
        WriteBytes(dir.File("broken.xml"), Utf16Bytes(broken, false));
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        EXPECT_FALSE(doc.load(dir.FileW("broken.xml")));
        EXPECT_NE(U8(doc.parseError().reason).find("UTF-16"), std::string::npos) << U8(doc.parseError().reason);
        EXPECT_EQ(doc.parseError().line, 1);
        EXPECT_EQ(doc.parseError().url, dir.FileW("broken.xml"));
    }
}

TEST(XmlLoadSave, MissingFileAndUnwritablePathAreReported)
{
    TempDir dir;
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    EXPECT_FALSE(doc.load(dir.FileW("none.qvp")));
    EXPECT_EQ(doc.parseError().errorCode, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(doc.parseError().url, dir.FileW("none.qvp"));

    ASSERT_TRUE(doc.loadXML(u"<a/>"));
    try {
        doc.save(dir.FileW("no-such-folder/a.xml"));
        FAIL() << "saving into a missing folder succeeded";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Error(), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
        EXPECT_NE(U8(e.Description()).find("no-such-folder"), std::string::npos);
    }
}

// A FIFO or a folder under the file's name fails the load at once, as a
// file that cannot be read: the open of a FIFO waited for a writer for
// ever. The wait here is bounded; a load still waiting is let go by
// writers that come and go.
TEST(XmlLoadSave, AFifoOrAFolderFailsTheLoadAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.File("folder.xml").c_str(), 0700), 0);
    for (const char* name : {"fifo.xml", "folder.xml"}) {
        SCOPED_TRACE(name);
        const std::u16string path = dir.FileW(name);
        HRESULT result = S_OK;
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        std::thread load([&] {
            IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
            result = doc.load(path) ? S_OK : doc.parseError().errorCode;
            ::close(done[1]);
        });
        pollfd ended{done[0], POLLIN, 0};
        const bool atOnce = ::poll(&ended, 1, 10000) == 1;
        // Each open of the name that waits is let go in turn.
        for (int release = 0; !atOnce && release < 10 && ::poll(&ended, 1, 0) != 1; ++release) {
            ::close(::open(dir.File(name).c_str(), O_WRONLY | O_NONBLOCK));
            ::poll(&ended, 1, 1000);
        }
        load.join();
        ::close(done[0]);
        EXPECT_TRUE(atOnce);
        EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_READ_FAULT));
    }
}

TEST(XmlLoadSave, ExternalEntitiesAreNotFetched)
{
    TempDir dir;
    WriteBytes(dir.File("secret.txt"), "secret");
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    const std::u16string text = u"<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + dir.FileW("secret.txt") +
                                u"\"><!ENTITY y \"inner\">]><a>&x;|&y;</a>";
    ASSERT_TRUE(doc.loadXML(text)) << U8(doc.parseError().reason);
    EXPECT_EQ(doc.documentElement().text(), u"|inner");
}

TEST(XmlLoadSave, ShiftJisFileWithBadBytesFailsToLoad)
{
    TempDir dir;
    WriteBytes(dir.File("bad.xml"), "<?xml version='1.0' encoding='Shift_JIS'?><a>\x82</a>");
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    EXPECT_FALSE(doc.load(dir.FileW("bad.xml")));
    EXPECT_EQ(doc.parseError().errorCode, XML_E_INVALID_ENCODING);
}

} // namespace

} // namespace xml_load_save_tests
