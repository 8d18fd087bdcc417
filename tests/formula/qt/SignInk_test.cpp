// The summation and integral signs drawn on the real fonts stay inside the
// boxes of the nodes that draw them.
#include "formula/BigOperators.h"
#include "formula/CEditMath.h"
#include "formula/CEditSigmaLimits.h"
#include "model/CDrawingResources.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CInstalledFontList.h"
#include "platform/CDC.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>

namespace {

constexpr int kDpi = 300;
constexpr LONG kHeight = -371;

// Bounding box of the dark pixels.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class SignInk : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureGuiApplication();
        vako::qt::InstallScreenDC();
        InitDrawingResources();
        HDC screen = GetDC(nullptr);
        CInstalledFontList fonts;
        fonts.Fill(screen);
        ReleaseDC(nullptr, screen);
        image = QImage(800, 600, QImage::Format_RGB32);
        dc = vako::qt::CreateImageDC(&image);
        mapper.SetResolution(kDpi, kDpi, CEditMapper::kDefaultZoom);
    }

    // Lays the formula out at (2000, 1000) and returns the ink of draw.
    QRect Ink(CEditMath& math, const std::function<void()>& draw)
    {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(2540, 2540);
        dc->SetViewportExt(kDpi, kDpi);
        CEditLayoutParams measure;
        measure.m_nAvailWidth = measure.m_nChildAvailWidth = 50000;
        math.Measure(dc.get(), &mapper, &measure);
        dc->SetMapMode(MM_TEXT);
        CEditLayoutParams place;
        place.m_nPenX = 2000;
        place.m_nLineTop = 1000;
        place.m_nLineAscent = math.m_nAscent;
        place.m_nLineCentre = math.m_nCentre;
        math.Place(&place, FALSE);
        image.fill(Qt::white);
        draw();
        dc->Flush();
        return InkBox(image);
    }

    QRect DeviceBox(const CEditNode& node) const
    {
        RECT box = node.BoxRect();
        mapper.LRectToDRect(&box);
        return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
    }

    static std::unique_ptr<CEditMath> Formula(CEditNode* node)
    {
        auto math = std::make_unique<CEditMath>();
        math->ChangeFormat()->m_logFont.lfHeight = kHeight;
        math->CreateDefaultLine(FALSE);
        math->InsertChildAt(0, node);
        auto* summand = new CEditMathChar(u'x');
        summand->ChangeFormat()->m_logFont.lfHeight = kHeight;
        math->InsertChildAt(1, summand);
        return math;
    }

    template <typename Construct>
    static Construct* Make()
    {
        auto* construct = new Construct;
        construct->ChangeFormat()->m_logFont.lfHeight = kHeight;
        construct->CreateDefaultLines();
        return construct;
    }

    QImage image;
    std::unique_ptr<CDC> dc;
    CEditMapper mapper;
};

} // namespace

TEST_F(SignInk, SignsStayInsideTheirConstructs)
{
    auto check = [&](CEditNode* construct, BigOperatorSign* sign, const char* name) {
        auto math = Formula(construct);
        const QRect ink = Ink(*math, [&] {
            if (sign)
                sign->Draw(dc.get(), &mapper, *construct);
            else
                construct->Draw(dc.get(), &mapper, nullptr);
        });
        ASSERT_FALSE(ink.isEmpty()) << name;
        const QRect box = DeviceBox(*construct).adjusted(-1, -1, 1, 1);
        EXPECT_TRUE(box.contains(ink)) << name << ": ink " << ink.left() << "," << ink.top() << " - "
                                       << ink.right() << "," << ink.bottom() << " box " << box.left() << ","
                                       << box.top() << " - " << box.right() << "," << box.bottom();
    };
    auto* sigma = new CEditSigma;
    check(sigma, nullptr, "sigma");
    auto* integral = new CEditIntegral;
    check(integral, nullptr, "integral");
    auto* sum = Make<CEditSigmaSubsup>();
    check(sum, &sum->m_sign, "sum with limits");
    auto* sumUnder = Make<CEditSigmaUnderover>();
    check(sumUnder, &sumUnder->m_sign, "display sum");
    auto* integralLimits = Make<CEditIntegralSubsup>();
    check(integralLimits, &integralLimits->m_sign, "integral with limits");
}
