#include "officeexport/servers/word/WordPictures.h"

#include "officeexport/servers/word/KuntenPicture.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/GdiObject.h"
#include "platform/PictureCodec.h"
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "printfile/FormulaPicture.h"

#include <optional>

namespace wordserver {

namespace {

constexpr int kScreenDpi = 96;
constexpr float kPointsPerPixel = 72.0f / kScreenDpi;
// Objects are drawn at twice the screen's resolution, so that they stay
// sharp when printed.
constexpr int kObjectScale = 2;

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    const std::optional<std::string> content = vako::ReadRegularFile(path, kMaxPictureFileBytes);
    if (!content)
        return false;
    bytes.assign(content->begin(), content->end());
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

bool FormulaPicture(const IXMLDOMDocumentPtr& fragment, bool vertical, Picture& picture)
{
    const IXMLDOMNodePtr math = fragment.selectSingleNode(u"//math");
    CBitmap bitmap;
    if (!math || !RenderFormulaBitmap(math, bitmap, vertical))
        return false;
    return BitmapToPicture(bitmap, 1.0f, picture);
}

// The kanbun blocks drawn by themselves, as the editor prints them.
bool KuntenPicture(const IXMLDOMDocumentPtr& fragment, bool vertical, Picture& picture)
{
    const IXMLDOMNodePtr container = fragment.selectSingleNode(u"//fo:block-container");
    CBitmap bitmap;
    if (!container || !RenderKuntenBitmap(container, vertical, kScreenDpi * kObjectScale, bitmap))
        return false;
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

bool PictureFromFragment(const std::u16string& classType, const std::string& fragmentUtf8, bool vertical,
                         Picture& picture)
{
    const IXMLDOMDocumentPtr fragment = LoadFragment(fragmentUtf8);
    if (!fragment)
        return false;
    const bool drawn = classType == u"Nirra.Document"   ? FormulaPicture(fragment, vertical, picture)
                       : classType == u"Halvo.Document" ? KuntenPicture(fragment, vertical, picture)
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
