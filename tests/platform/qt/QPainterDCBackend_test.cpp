#include "platform/CDC.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

QImage Background()
{
    // Not plain white, so that a frame drawn with a missing or doubled
    // pixel shows.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 220));
    return image;
}

} // namespace

TEST(QPainterDCBackend, RectangleFramesCoverThePixelsOfTheirStrokes)
{
    vako::qt::EnsureGuiApplication();
    struct Case {
        RECT rect;
        COLORREF pen;
        bool filled;
    } cases[] = {
        {{10, 10, 60, 30}, RGB(192, 192, 192), false},
        {{5, 40, 7, 42}, RGB(255, 0, 0), false},     // two by two
        {{20, 40, 22, 47}, RGB(0, 0, 255), true},    // two wide
        {{30, 40, 39, 42}, RGB(0, 128, 0), true},    // two high
        {{40, 50, 43, 53}, RGB(0, 0, 0), true},      // one pixel inside
        {{50, 60, 115, 110}, RGB(10, 20, 30), true},
        {{0, 0, 120, 120}, RGB(90, 90, 90), false},  // the whole image
    };
    QImage drawn = Background();
    std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&drawn);
    ASSERT_TRUE(dc);
    CBrush fill(RGB(250, 200, 0));
    QImage expected = Background();
    QPainter reference(&expected);
    reference.setRenderHint(QPainter::Antialiasing, false);
    for (const Case& c : cases) {
        CPen pen(PS_SOLID, 1, c.pen);
        dc->SelectObject(&pen);
        if (c.filled)
            dc->SelectObject(&fill);
        else
            dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&c.rect);
        dc->SelectStockObject(BLACK_PEN);
        dc->SelectStockObject(WHITE_BRUSH);

        QPen stroke(QColor(GetRValue(c.pen), GetGValue(c.pen), GetBValue(c.pen)), 1);
        stroke.setCapStyle(Qt::FlatCap);
        stroke.setJoinStyle(Qt::MiterJoin);
        reference.setPen(stroke);
        reference.setBrush(c.filled ? QBrush(QColor(250, 200, 0)) : QBrush(Qt::NoBrush));
        reference.drawRect(QRect(c.rect.left, c.rect.top, c.rect.right - c.rect.left - 1, c.rect.bottom - c.rect.top - 1));
    }
    reference.end();
    dc->Flush();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    // GDI leaves out the right and bottom edges.
    EXPECT_EQ(drawn.pixel(59, 29), qRgb(192, 192, 192));
    EXPECT_EQ(drawn.pixel(60, 29), qRgb(240, 240, 220));
    EXPECT_EQ(drawn.pixel(59, 30), qRgb(240, 240, 220));
}
