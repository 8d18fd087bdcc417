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

// A kunten block as its text: the kana on the right small and raised, the
// kanji with their marks, the kana on the left small and lowered.
bool KuntenPicture(const IXMLDOMDocumentPtr& fragment, Picture& picture)
{
    const IXMLDOMNodePtr container = fragment.selectSingleNode(u"//fo:block-container");
    if (!container)
        return false;
    std::u16string text;
    const IXMLDOMNodeListPtr runs = fragment.selectNodes(u"//fo:inline-container/fo:block[2]/fo:inline");
    for (long i = 0; runs && i < runs.length(); ++i)
        text += runs.item(i).text();
    if (text.empty())
        text = container.text();
    if (text.empty())
        return false;
    const int fontPixels = 14 * kObjectScale;
    const int width = std::max<int>(1, static_cast<int>(text.size()) * fontPixels + 2 * kObjectScale);
    const int height = fontPixels * 2;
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
    LOGFONTA face{};
    face.lfHeight = -fontPixels;
    face.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(face.lfFaceName, "ＭＳ 明朝");
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* previousFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOutW(kObjectScale, fontPixels / 2, text.c_str(), static_cast<int>(text.size()));
    dc.SelectObject(previousFont);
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

} // namespace wordserver
