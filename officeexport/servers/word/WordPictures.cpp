#include "officeexport/servers/word/WordPictures.h"

#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/GdiObject.h"
#include "platform/PictureCodec.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "printfile/FormulaPicture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wordserver {

namespace {

constexpr float kPointsPerPixel = 72.0f / 96.0f;
// Objects are drawn at twice the screen's resolution, so that they stay
// sharp when printed.
constexpr int kObjectScale = 2;

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

bool BitmapToPicture(CBitmap& bitmap, float scale, Picture& picture)
{
    BITMAP info{};
    if (!bitmap.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    vako::CPrivateTempFolder folder;
    const std::string path = folder.CreateUniqueFile("object", ".png");
    if (path.empty() || !vako::qt::SaveBitmapAsPng(bitmap, path) || !ReadFile(path, picture.png))
        return false;
    picture.width = static_cast<float>(info.bmWidth) * kPointsPerPixel / scale;
    picture.height = static_cast<float>(info.bmHeight) * kPointsPerPixel / scale;
    return true;
}

IXMLDOMDocumentPtr LoadFragment(const std::string& pathUtf8)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    if (!document.load(Utf8ToUtf16(pathUtf8)))
        return nullptr;
    document.setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
    return document;
}

bool FormulaPicture(const IXMLDOMDocumentPtr& fragment, Picture& picture)
{
    const IXMLDOMNodePtr math = fragment.selectSingleNode(u"//math");
    CBitmap bitmap;
    if (!math || !RenderFormulaBitmap(math, bitmap))
        return false;
    return BitmapToPicture(bitmap, 1.0f, picture);
}

// The text of the inlines below node (xpath relative to it).
std::u16string InlineText(const IXMLDOMNodePtr& node, const std::u16string& path)
{
    std::u16string text;
    const IXMLDOMNodeListPtr runs = node.selectNodes(path);
    for (long i = 0; runs && i < runs.length(); ++i)
        text += runs.item(i).text();
    return text;
}

// One kanji of a kunten block: its reading on the right (the first block),
// the kanji with its okurigana and marks (the second), the reading on the
// left (the third).
struct KuntenColumn {
    std::u16string right, kanji, left;
};

void DrawText(CDC& dc, int x, int y, int pixels, const std::u16string& text)
{
    if (text.empty())
        return;
    LOGFONTA face{};
    face.lfHeight = -pixels;
    face.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(face.lfFaceName, "ＭＳ 明朝");
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* previous = dc.SelectObject(&font);
    dc.TextOutW(x, y, text.c_str(), static_cast<int>(text.size()));
    dc.SelectObject(previous);
}

// A kunten block as the editor shows its text: each kanji with its marks,
// the reading on the right small above it, the reading on the left small
// below it.
bool KuntenPicture(const IXMLDOMDocumentPtr& fragment, Picture& picture)
{
    const IXMLDOMNodePtr container = fragment.selectSingleNode(u"//fo:block-container");
    if (!container)
        return false;
    std::vector<KuntenColumn> columns;
    const IXMLDOMNodeListPtr parts = fragment.selectNodes(u"//fo:inline-container");
    for (long i = 0; parts && i < parts.length(); ++i) {
        const IXMLDOMNodePtr part = parts.item(i);
        columns.push_back({InlineText(part, u"fo:block[1]//fo:inline"), InlineText(part, u"fo:block[2]/fo:inline"),
                           InlineText(part, u"fo:block[3]//fo:inline")});
    }
    if (columns.empty() && !container.text().empty())
        columns.push_back({u"", container.text(), u""});
    const int fontPixels = 14 * kObjectScale;
    const int smallPixels = fontPixels / 2;
    int width = 2 * kObjectScale;
    for (const KuntenColumn& column : columns) {
        width += std::max({static_cast<int>(column.kanji.size()) * fontPixels,
                           static_cast<int>(column.right.size()) * smallPixels,
                           static_cast<int>(column.left.size()) * smallPixels});
    }
    if (width <= 2 * kObjectScale)
        return false;
    const int height = smallPixels + fontPixels + smallPixels + 2 * kObjectScale;
    HDC screen = GetDC(nullptr);
    CDC dc;
    CBitmap bitmap;
    const BOOL made = screen && dc.CreateCompatibleDC(CDC::FromHandle(screen)) &&
                      bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), width, height);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!made)
        return false;
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, width, height, WHITENESS);
    dc.SetBkMode(TRANSPARENT);
    int x = kObjectScale;
    for (const KuntenColumn& column : columns) {
        DrawText(dc, x, 0, smallPixels, column.right);
        DrawText(dc, x, smallPixels, fontPixels, column.kanji);
        DrawText(dc, x, smallPixels + fontPixels, smallPixels, column.left);
        x += std::max({static_cast<int>(column.kanji.size()) * fontPixels,
                       static_cast<int>(column.right.size()) * smallPixels,
                       static_cast<int>(column.left.size()) * smallPixels});
    }
    dc.SelectObject(previous);
    return BitmapToPicture(bitmap, static_cast<float>(kObjectScale), picture);
}

} // namespace

bool PictureFromDib(const std::vector<BYTE>& dib, Picture& picture)
{
    DibLayout layout;
    if (dib.empty() || !ParsePackedDib(dib.data(), dib.size(), layout))
        return false;
    vako::CPrivateTempFolder folder;
    const std::string path = folder.CreateUniqueFile("picture", ".png");
    if (path.empty() || !GetPictureCodec().Save(path, dib.data(), dib.size(), PictureFormat::Png, 0) ||
        !ReadFile(path, picture.png))
        return false;
    picture.width = static_cast<float>(layout.width) * kPointsPerPixel;
    picture.height = static_cast<float>(layout.height) * kPointsPerPixel;
    return true;
}

bool PictureFromFragment(const std::u16string& classType, const std::string& fragmentUtf8, Picture& picture)
{
    const IXMLDOMDocumentPtr fragment = LoadFragment(fragmentUtf8);
    if (!fragment)
        return false;
    const bool drawn = classType == u"Nirra.Document"   ? FormulaPicture(fragment, picture)
                       : classType == u"Halvo.Document" ? KuntenPicture(fragment, picture)
                                                        : false;
    return drawn;
}

std::string FormulaMathML(const std::string& fragmentUtf8)
{
    const IXMLDOMDocumentPtr fragment = LoadFragment(fragmentUtf8);
    const IXMLDOMNodePtr math = fragment ? fragment.selectSingleNode(u"//math") : nullptr;
    if (!math)
        return std::string();
    std::string xml = Utf16ToUtf8(math.xml());
    const std::string open = "<math";
    if (xml.rfind(open, 0) != 0)
        return std::string();
    if (xml.find("xmlns=", 0) == std::string::npos || xml.find("xmlns=") > xml.find('>'))
        xml.insert(open.size(), " xmlns=\"http://www.w3.org/1998/Math/MathML\"");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml;
}

} // namespace wordserver
