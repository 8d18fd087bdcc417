// The formula area drawn into a picture for the HTML export: as large as
// the laid-out formula, in colour, without the screen's markers.
#include "formula/CEditEditMath.h"
#include "model/CDrawingResources.h"
#include "platform/CDC.h"
#include "platform/GdiHandles.h"
#include "platform/GdiObject.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <gtest/gtest.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    int red = 0;
    int green = 0;
    int dark = 0;
};

Picture Render(std::u16string_view mathml)
{
    vako::qt::EnsureGuiApplication();
    vako::qt::InstallScreenDC();
    InitDrawingResources();
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document.loadXML(mathml));
    CEditEditMath area;
    EXPECT_TRUE(area.LoadMathML(document.documentElement()));
    CBitmap bitmap;
    Picture picture;
    if (!area.RenderToBitmap(bitmap))
        return picture;
    const BitmapRecord* record = static_cast<HBITMAP>(bitmap);
    picture.width = record->width;
    picture.height = record->height;
    EXPECT_EQ(record->bitsPixel, 32);
    for (std::uint32_t pixel : record->pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r > 160 && g < 100 && b < 100)
            ++picture.red;
        if (g > 160 && r < 100 && b < 100)
            ++picture.green;
        if (r < 100 && g < 100 && b < 100)
            ++picture.dark;
    }
    return picture;
}

} // namespace

TEST(EditMathPicture, KeepsColoursAndShowsNoMarkers)
{
    const Picture picture = Render(u"<math><mi mathcolor='red'>x</mi><mo>+</mo><msqrt><mrow/></msqrt></math>");
    EXPECT_GT(picture.width, 0);
    EXPECT_GT(picture.height, 0);
    EXPECT_GT(picture.red, 0);
    EXPECT_GT(picture.dark, 0);
    EXPECT_EQ(picture.green, 0);
}

TEST(EditMathPicture, IsOnlyAsLargeAsTheFormula)
{
    const Picture one = Render(u"<math><mi>x</mi></math>");
    const Picture three = Render(u"<math><mi>xxx</mi></math>");
    EXPECT_GT(three.width, one.width);
    EXPECT_LT(three.width, 400);
}
