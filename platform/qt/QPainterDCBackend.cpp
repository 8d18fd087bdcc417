#include "platform/qt/QPainterDCBackend.h"

#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtFontEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vako::qt {

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRgb ToQRgb(std::uint32_t pixel)
{
    return QRgb(pixel | 0xFF000000u);
}

int DpiOfImage(const QImage& image, bool vertical)
{
    const int dpm = vertical ? image.dotsPerMeterY() : image.dotsPerMeterX();
    return dpm > 0 ? std::max(1, int(std::lround(dpm * 0.0254))) : 96;
}

QPen MakePen(const DeviceDrawState& state, COLORREF color)
{
    const UINT style = state.pen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL)
        return QPen(Qt::NoPen);
    const int width = std::max<LONG>(1, state.pen.lopnWidth.x);
    QPen pen(ToQColor(color), width);
    pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    switch (style) {
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return pen;
}

bool IsStyled(const DeviceDrawState& state)
{
    const UINT style = state.pen.lopnStyle & PS_STYLE_MASK;
    return style >= PS_DASH && style <= PS_DASHDOTDOT;
}

QBrush MakeBrush(const BrushRecord* brush, const DeviceDrawState& state)
{
    if (!brush)
        return QBrush(Qt::NoBrush);
    const LOGBRUSH& lb = brush->logBrush;
    switch (lb.lbStyle) {
    case BS_SOLID: return QBrush(ToQColor(lb.lbColor));
    case BS_PATTERN: {
        if (brush->patternWidth <= 0 || brush->patternHeight <= 0)
            return QBrush(Qt::NoBrush);
        QImage tile(brush->patternWidth, brush->patternHeight, QImage::Format_RGB32);
        const QRgb fore = ToQColor(state.textColor).rgb();
        const QRgb back = ToQColor(state.bkColor).rgb();
        for (int y = 0; y < brush->patternHeight; ++y) {
            for (int x = 0; x < brush->patternWidth; ++x) {
                const std::uint32_t p = brush->pattern[size_t(y) * brush->patternWidth + x];
                // In a monochrome pattern black takes the text colour and
                // white the background colour.
                const QRgb rgb = brush->monochromePattern ? ((p & 0xFFFFFF) ? back : fore) : ToQRgb(p);
                tile.setPixel(x, y, rgb);
            }
        }
        return QBrush(tile);
    }
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const Qt::BrushStyle style = lb.lbHatch < 6 ? hatches[lb.lbHatch] : Qt::HorPattern;
        return QBrush(ToQColor(lb.lbColor), style);
    }
    default: return QBrush(Qt::NoBrush);
    }
}

QPainter::CompositionMode ModeOfRop2(int rop2)
{
    switch (rop2) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QPainter::CompositionMode ModeOfRop3(DWORD rop)
{
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case PATINVERT: return QPainter::RasterOp_SourceXorDestination;
    case DSTINVERT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

QPolygon ToPolygon(const std::vector<POINT>& points)
{
    QPolygon polygon;
    polygon.reserve(int(points.size()));
    for (const POINT& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

// The ellipse arc from the radial through start to the radial through end,
// counterclockwise as seen on the device, as a polyline.
QPolygonF ArcPoints(RECT box, POINT start, POINT end)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    QPolygonF points;
    if (a <= 0 || b <= 0)
        return points;
    // Parametric angle of the ellipse point on a radial; y grows downward.
    auto parameter = [&](POINT p) {
        const double theta = std::atan2(-(p.y - cy), p.x - cx);
        return std::atan2(a * std::sin(theta), b * std::cos(theta));
    };
    const double t0 = parameter(start);
    double t1 = parameter(end);
    while (t1 <= t0)
        t1 += 2 * M_PI;
    const int steps = std::clamp(int((t1 - t0) * std::max(a, b) / 2), 8, 2000);
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        points << QPointF(cx + a * std::cos(t), cy - b * std::sin(t));
    }
    return points;
}

// A solid frame one pixel wide, filled with a solid colour or not at all,
// on an image without transformation: its four strips and the inside,
// filled, cover exactly the pixels the stroke and the fill would, and
// filling is many times faster than stroking.
bool IsPlainFrame(QPainter& painter, int width, int height)
{
    const QPen& pen = painter.pen();
    const Qt::BrushStyle fill = painter.brush().style();
    return width >= 2 && height >= 2 && pen.style() == Qt::SolidLine && pen.widthF() == 1.0 &&
           pen.brush().style() == Qt::SolidPattern && (fill == Qt::NoBrush || fill == Qt::SolidPattern) &&
           !painter.testRenderHint(QPainter::Antialiasing) && painter.combinedTransform().isIdentity() &&
           painter.deviceTransform().isIdentity() && painter.device()->devType() == QInternal::Image;
}

// Keeps a borrowed or owned painter's state around one call.
class StateGuard {
public:
    explicit StateGuard(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~StateGuard() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

} // namespace

QPainterDCBackend::QPainterDCBackend(Target target, int dpiX, int dpiY)
    : m_target(target), m_dpiX(std::max(1, dpiX)), m_dpiY(std::max(1, dpiY))
{
}

QPainterDCBackend::~QPainterDCBackend()
{
    EndText();
    if (m_target == Target::Printer && m_painter && m_painter->isActive())
        m_painter->end();
    EndPainting();
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForImage(QImage* image)
{
    EnsureGuiApplication();
    auto backend = std::unique_ptr<QPainterDCBackend>(
        new QPainterDCBackend(Target::Image, DpiOfImage(*image, false), DpiOfImage(*image, true)));
    backend->m_image = image;
    return backend;
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForPaintDevice(QPaintDevice* device)
{
    EnsureGuiApplication();
    auto backend = std::unique_ptr<QPainterDCBackend>(
        new QPainterDCBackend(Target::Device, device->logicalDpiX(), device->logicalDpiY()));
    backend->m_device = device;
    return backend;
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForPainter(QPainter* painter)
{
    EnsureGuiApplication();
    QPaintDevice* device = painter->device();
    auto backend = std::unique_ptr<QPainterDCBackend>(new QPainterDCBackend(
        Target::Painter, device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96));
    backend->m_borrowed = painter;
    return backend;
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForMemory(int dpiX, int dpiY)
{
    EnsureGuiApplication();
    return std::unique_ptr<QPainterDCBackend>(new QPainterDCBackend(Target::Memory, dpiX, dpiY));
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForPdf(const std::string& path, int pageWidth, int pageHeight,
                                                             int dpi)
{
    EnsureGuiApplication();
    auto backend = std::unique_ptr<QPainterDCBackend>(new QPainterDCBackend(Target::Printer, dpi, dpi));
    backend->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    backend->m_printerDevice = backend->m_printer.get();
    QPrinter& printer = *backend->m_printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(dpi);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(pageWidth / 100.0, pageHeight / 100.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return backend;
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForPrinter(QPrinter* printer)
{
    EnsureGuiApplication();
    const int dpiX = printer->logicalDpiX();
    const int dpiY = printer->logicalDpiY();
    auto backend = std::unique_ptr<QPainterDCBackend>(new QPainterDCBackend(Target::Printer, dpiX, dpiY));
    backend->m_printerDevice = printer;
    return backend;
}

std::unique_ptr<QPainterDCBackend> QPainterDCBackend::ForScreen()
{
    EnsureGuiApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    const int dpiX = screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
    const int dpiY = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    auto backend = std::unique_ptr<QPainterDCBackend>(new QPainterDCBackend(Target::Image, dpiX, dpiY));
    backend->m_ownImage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    backend->m_ownImage->fill(Qt::white);
    backend->m_image = backend->m_ownImage.get();
    return backend;
}

QPaintDevice* QPainterDCBackend::Device() const
{
    switch (m_target) {
    case Target::Image: return m_image;
    case Target::Device: return m_device;
    case Target::Painter: return m_borrowed->device();
    case Target::Memory: return m_bitmapImage ? const_cast<QImage*>(&*m_bitmapImage) : nullptr;
    case Target::Printer: return m_printerDevice;
    }
    return nullptr;
}

QPainter* QPainterDCBackend::Painter()
{
    if (m_target == Target::Painter)
        return m_borrowed->isActive() ? m_borrowed : nullptr;
    if (m_painter && m_painter->isActive())
        return m_painter.get();
    QPaintDevice* device = Device();
    if (!device)
        return nullptr;
    m_painter = std::make_unique<QPainter>();
    m_clipApplied = false;
    if (!m_painter->begin(device)) {
        m_painter.reset();
        return nullptr;
    }
    if (m_target == Target::Printer)
        m_painter->translate(-PrintableAreaOffset());
    const bool monochrome = m_target == Target::Memory && m_bitmap && m_bitmap->IsMonochrome();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, !monochrome);
    return m_painter.get();
}

QPainter* QPainterDCBackend::Painter(const DeviceDrawState& state)
{
    EndText();
    return ClippedPainter(state);
}

QPainter* QPainterDCBackend::ClippedPainter(const DeviceDrawState& state)
{
    QPainter* painter = Painter();
    if (!painter)
        return nullptr;
    // Only a change is applied, so a caller's painter keeps its own clip
    // while this device context sets none. Waiting text was clipped by the
    // clip it came with.
    if (state.hasClip) {
        const RECT& c = state.clip;
        QRect area(c.left, c.top, c.right - c.left, c.bottom - c.top);
        if (!m_clipApplied || area != m_appliedClip) {
            EndText();
            painter->setClipRect(area);
        }
        m_clipApplied = true;
        m_appliedClip = area;
    } else if (m_clipApplied) {
        EndText();
        painter->setClipping(false);
        m_clipApplied = false;
    }
    return painter;
}

void QPainterDCBackend::EndText()
{
    QtFontEngine::Instance().EndText(this);
}

void QPainterDCBackend::EndPainting()
{
    EndText();
    if (m_target == Target::Printer)
        return; // the document stays open until EndDoc
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    if (m_target == Target::Memory && m_bitmap && m_bitmap->IsMonochrome()) {
        // A one-bit bitmap holds black and white only.
        for (std::uint32_t& p : m_bitmap->pixels) {
            const int luminance = (int((p >> 16) & 0xFF) * 30 + int((p >> 8) & 0xFF) * 59 + int(p & 0xFF) * 11) / 100;
            p = luminance >= 128 ? kOpaqueWhite : kOpaqueBlack;
        }
    }
}

void QPainterDCBackend::Flush()
{
    EndPainting();
}

bool QPainterDCBackend::SupportsRasterOps() const
{
    const QPaintDevice* device = const_cast<QPainterDCBackend*>(this)->Device();
    return device && device->devType() == QInternal::Image;
}

bool QPainterDCBackend::Prepare(QPainter& painter, const DeviceDrawState& state, bool withBrush)
{
    if (state.rop2 == R2_NOP)
        return false;
    COLORREF penColor = state.pen.lopnColor;
    QBrush brush = withBrush ? MakeBrush(state.brush, state) : QBrush(Qt::NoBrush);
    if (state.rop2 == R2_BLACK || state.rop2 == R2_WHITE) {
        penColor = state.rop2 == R2_BLACK ? RGB(0, 0, 0) : RGB(255, 255, 255);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(ToQColor(penColor));
    } else if (state.rop2 != R2_COPYPEN) {
        if (!SupportsRasterOps())
            return state.rop2 != R2_NOT; // inverting needs pixels to invert
        painter.setCompositionMode(ModeOfRop2(state.rop2));
    }
    painter.setPen(MakePen(state, penColor));
    painter.setBrush(brush);
    painter.setBrushOrigin(0, 0);
    return true;
}

void QPainterDCBackend::PrepareStyledBackground(QPainter& painter, const DeviceDrawState& state)
{
    // Gaps of a styled line take the background colour in opaque mode.
    DeviceDrawState solid = state;
    solid.pen.lopnStyle = PS_SOLID;
    painter.setPen(MakePen(solid, state.bkColor));
}

QPoint QPainterDCBackend::PrintableAreaOffset() const
{
    const QRect paper = m_printerDevice->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = m_printerDevice->pageRect(QPrinter::DevicePixel).toRect();
    return page.topLeft() - paper.topLeft();
}

DeviceCaps QPainterDCBackend::GetCaps() const
{
    DeviceCaps caps;
    caps.dpiX = m_dpiX;
    caps.dpiY = m_dpiY;
    if (m_target == Target::Printer) {
        caps.technology = DT_RASPRINTER;
        const QRect paper = m_printerDevice->paperRect(QPrinter::DevicePixel).toRect();
        const QRect page = m_printerDevice->pageRect(QPrinter::DevicePixel).toRect();
        const QPoint offset = PrintableAreaOffset();
        caps.widthPixels = page.width();
        caps.heightPixels = page.height();
        caps.physicalWidth = paper.width();
        caps.physicalHeight = paper.height();
        caps.physicalOffsetX = offset.x();
        caps.physicalOffsetY = offset.y();
        caps.bitsPixel = 24;
        return caps;
    }
    if (m_target == Target::Image && m_ownImage) {
        // The screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            caps.widthPixels = screen->geometry().width();
            caps.heightPixels = screen->geometry().height();
        }
        return caps;
    }
    if (m_target == Target::Memory) {
        caps.widthPixels = m_bitmap ? m_bitmap->width : 1;
        caps.heightPixels = m_bitmap ? m_bitmap->height : 1;
        caps.bitsPixel = m_bitmap ? m_bitmap->bitsPixel : 1;
        return caps;
    }
    if (const QPaintDevice* device = const_cast<QPainterDCBackend*>(this)->Device()) {
        caps.widthPixels = device->width();
        caps.heightPixels = device->height();
    }
    return caps;
}

void QPainterDCBackend::GetTextMetrics(const LOGFONTA& font, TEXTMETRICA& metrics)
{
    metrics = QtFontEngine::Instance().Resolve(font, m_dpiY).metrics;
}

SIZE QPainterDCBackend::GetTextExtent(const LOGFONTA& font, std::u16string_view text)
{
    return QtFontEngine::Instance().Extent(font, m_dpiY, text);
}

ABC QPainterDCBackend::GetCharABCWidths(const LOGFONTA& font, char16_t c)
{
    return QtFontEngine::Instance().CharABCWidths(font, m_dpiY, c);
}

void QPainterDCBackend::TextOut(const DeviceDrawState& state, POINT origin, std::u16string_view text)
{
    QPainter* painter = ClippedPainter(state);
    if (!painter)
        return;
    // No save and restore around text, which comes a character at a time:
    // the text drawing puts the transformation back itself, and leaves the
    // text pen and font set on this back end's own painters (every other
    // drawing call sets what it uses). On those the glyphs of consecutive
    // calls go out as one run, drawn before anything else is. A caller's
    // painter, which the caller may draw on between calls, gets its text
    // at once and its pen and font back.
    if (m_target == Target::Painter)
        QtFontEngine::Instance().DrawText(*painter, state, m_dpiY, origin, text, true);
    else
        QtFontEngine::Instance().DrawPendingText(this, *painter, state, m_dpiY, origin, text);
}

void QPainterDCBackend::Line(const DeviceDrawState& state, POINT from, POINT to)
{
    Polyline(state, {from, to});
}

void QPainterDCBackend::Polyline(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    QPainter* painter = Painter(state);
    if (!painter || points.size() < 2)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, false))
        return;
    const QPolygon polygon = ToPolygon(points);
    if (IsStyled(state) && state.bkMode == OPAQUE) {
        const QPen styled = painter->pen();
        PrepareStyledBackground(*painter, state);
        painter->drawPolyline(polygon);
        painter->setPen(styled);
    }
    painter->drawPolyline(polygon);
}

void QPainterDCBackend::PolyBezier(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    QPainter* painter = Painter(state);
    if (!painter || points.size() < 4)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, false))
        return;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                     QPointF(points[i + 2].x, points[i + 2].y));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

void QPainterDCBackend::Polygon(const DeviceDrawState& state, const std::vector<POINT>& points)
{
    QPainter* painter = Painter(state);
    if (!painter || points.size() < 2)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, true))
        return;
    painter->drawPolygon(ToPolygon(points), state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void QPainterDCBackend::Rectangle(const DeviceDrawState& state, RECT rect)
{
    QPainter* painter = Painter(state);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!painter || w <= 0 || h <= 0)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, true))
        return;
    const bool rasterOp = painter->compositionMode() != QPainter::CompositionMode_SourceOver;
    if (painter->pen().style() != Qt::NoPen && (rasterOp || IsPlainFrame(*painter, w, h))) {
        // Under a raster operation every pixel must be touched once: the
        // frame as four strips and the inside apart (a stroke over a fill
        // would invert the edge twice). Plain frames (the outlines of boxes
        // and cells) are drawn the same way for speed.
        const int pw = std::clamp(int(painter->pen().width()), 1, std::min(w, h));
        const QBrush frame(painter->pen().color());
        const QBrush inside = painter->brush();
        painter->fillRect(QRect(rect.left, rect.top, w, pw), frame);
        if (h > pw)
            painter->fillRect(QRect(rect.left, rect.bottom - pw, w, pw), frame);
        if (h > 2 * pw) {
            painter->fillRect(QRect(rect.left, rect.top + pw, pw, h - 2 * pw), frame);
            if (w > pw)
                painter->fillRect(QRect(rect.right - pw, rect.top + pw, pw, h - 2 * pw), frame);
            if (w > 2 * pw && inside.style() != Qt::NoBrush)
                painter->fillRect(QRect(rect.left + pw, rect.top + pw, w - 2 * pw, h - 2 * pw), inside);
        }
        return;
    }
    // GDI leaves out the right and bottom edges.
    painter->drawRect(QRect(rect.left, rect.top, std::max(1, w - 1), std::max(1, h - 1)));
}

void QPainterDCBackend::Ellipse(const DeviceDrawState& state, RECT rect)
{
    QPainter* painter = Painter(state);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!painter || w <= 0 || h <= 0)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, true))
        return;
    painter->drawEllipse(QRect(rect.left, rect.top, std::max(1, w - 1), std::max(1, h - 1)));
}

void QPainterDCBackend::Arc(const DeviceDrawState& state, RECT box, POINT start, POINT end)
{
    QPainter* painter = Painter(state);
    if (!painter)
        return;
    StateGuard guard(*painter);
    if (!Prepare(*painter, state, false))
        return;
    const QPolygonF points = ArcPoints(box, start, end);
    if (points.size() >= 2)
        painter->drawPolyline(points);
}

void QPainterDCBackend::FillRect(const DeviceDrawState& state, RECT rect, const BrushRecord& brush)
{
    QPainter* painter = Painter(state);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!painter || w <= 0 || h <= 0)
        return;
    StateGuard guard(*painter);
    painter->setBrushOrigin(0, 0);
    painter->fillRect(QRect(rect.left, rect.top, w, h), MakeBrush(&brush, state));
}

void QPainterDCBackend::PatBlt(const DeviceDrawState& state, RECT rect, DWORD rop)
{
    QPainter* painter = Painter(state);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!painter || w <= 0 || h <= 0)
        return;
    StateGuard guard(*painter);
    const QRect area(rect.left, rect.top, w, h);
    painter->setBrushOrigin(0, 0);
    switch (rop) {
    case BLACKNESS: painter->fillRect(area, Qt::black); return;
    case WHITENESS: painter->fillRect(area, Qt::white); return;
    case PATCOPY: painter->fillRect(area, MakeBrush(state.brush, state)); return;
    case PATINVERT:
    case DSTINVERT:
        if (!SupportsRasterOps())
            return;
        painter->setCompositionMode(ModeOfRop3(rop));
        painter->fillRect(area, rop == DSTINVERT ? QBrush(Qt::black) : MakeBrush(state.brush, state));
        return;
    default: return;
    }
}

void QPainterDCBackend::DrawImage(const DeviceDrawState& state, RECT dest, const DibImage& image, RECT source,
                                  DWORD rop)
{
    QPainter* painter = Painter(state);
    if (!painter || image.width <= 0 || image.height <= 0)
        return;
    StateGuard guard(*painter);
    QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                   QImage::Format_RGB32);
    // A printer may keep the picture past this call (the print preview
    // records the page and plays it later): it gets pixels of its own, not
    // the caller's, which are gone by then.
    if (m_target == Target::Printer)
        picture = picture.copy();
    if (rop != SRCCOPY && SupportsRasterOps())
        painter->setCompositionMode(ModeOfRop3(rop));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, state.stretchMode == HALFTONE);
    painter->drawImage(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), picture,
                       QRect(source.left, source.top, source.right - source.left, source.bottom - source.top));
}

bool QPainterDCBackend::CopyPixels(const DeviceDrawState& state, POINT dest, CDCBackend& source, RECT area)
{
    auto* from = dynamic_cast<QPainterDCBackend*>(&source);
    if (!from || from == this || from->m_target == Target::Printer)
        return false;
    from->EndText();
    if (from->m_target != Target::Painter)
        from->EndPainting();
    QPaintDevice* device = from->Device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage& image = *static_cast<QImage*>(device);
    const QRect part(area.left, area.top, area.right - area.left, area.bottom - area.top);
    // Opaque pixels wholly inside the image copy as they are; anything else
    // takes the reading path, which makes them opaque and pads with white.
    if (image.format() != QImage::Format_RGB32 || part.isEmpty() || !image.rect().contains(part))
        return false;
    QPainter* painter = Painter(state);
    if (!painter)
        return false;
    StateGuard guard(*painter);
    // A printer gets a copy of its own, as in DrawImage: the memory bitmap
    // may change or go before a recorded page is played.
    if (m_target == Target::Printer)
        painter->drawImage(QPoint(dest.x, dest.y), image.copy(part));
    else
        painter->drawImage(QPoint(dest.x, dest.y), image, part);
    return true;
}

bool QPainterDCBackend::ReadPixels(RECT area, DibImage& image)
{
    if (m_target == Target::Printer)
        return false;
    EndText();
    if (m_target != Target::Painter)
        EndPainting();
    QPaintDevice* device = Device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage& source = *static_cast<QImage*>(device);
    const int width = std::max<LONG>(0, area.right - area.left);
    const int height = std::max<LONG>(0, area.bottom - area.top);
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), kOpaqueWhite);
    // 32-bit pixels are copied a row at a time.
    const bool rows32 = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const int firstX = std::max<LONG>(area.left, 0);
    const int lastX = std::min<LONG>(area.right, source.width());
    for (int y = 0; y < height; ++y) {
        const int sy = area.top + y;
        if (sy < 0 || sy >= source.height())
            continue;
        if (rows32) {
            const auto* row = reinterpret_cast<const uint32_t*>(source.constScanLine(sy));
            uint32_t* out = image.pixels.data() + size_t(y) * width;
            for (int sx = firstX; sx < lastX; ++sx)
                out[sx - area.left] = 0xFF000000u | (row[sx] & 0xFFFFFF);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = area.left + x;
            if (sx >= 0 && sx < source.width())
                image.pixels[size_t(y) * width + x] = 0xFF000000u | (source.pixel(sx, sy) & 0xFFFFFF);
        }
    }
    return true;
}

std::unique_ptr<CDCBackend> QPainterDCBackend::CreateCompatible()
{
    return ForMemory(m_dpiX, m_dpiY);
}

void QPainterDCBackend::SelectBitmap(BitmapRecord* bitmap)
{
    EndPainting();
    m_bitmapImage.reset();
    // The shared one-pixel bitmap of new memory device contexts is not
    // drawn into.
    m_bitmap = bitmap && !bitmap->stock && bitmap->width > 0 && bitmap->height > 0 ? bitmap : nullptr;
    if (m_bitmap)
        m_bitmapImage.emplace(reinterpret_cast<uchar*>(m_bitmap->pixels.data()), m_bitmap->width, m_bitmap->height,
                              m_bitmap->width * 4, QImage::Format_RGB32);
}

void QPainterDCBackend::EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts)
{
    QtFontEngine::Instance().Enumerate(charset, fonts);
}

void QPainterDCBackend::EnumFontFaces(BYTE charset, std::vector<EnumeratedFont>& fonts)
{
    QtFontEngine::Instance().Enumerate(charset, fonts, QtFontEngine::Metrics::WhenAsked);
}

bool QPainterDCBackend::StartDoc(const std::string& name)
{
    if (m_target != Target::Printer)
        return true;
    m_printerDevice->setDocName(QString::fromStdString(name));
    m_pagesDone = 0;
    return Painter() != nullptr;
}

bool QPainterDCBackend::StartPage()
{
    EndText();
    if (m_target != Target::Printer)
        return true;
    if (!Painter())
        return false;
    if (m_pagesDone > 0 && !m_pageStarted)
        m_printerDevice->newPage();
    m_pageStarted = true;
    return true;
}

bool QPainterDCBackend::EndPage()
{
    EndText();
    if (m_target != Target::Printer)
        return true;
    if (m_pageStarted)
        ++m_pagesDone;
    m_pageStarted = false;
    return true;
}

bool QPainterDCBackend::EndDoc()
{
    EndText();
    if (m_target != Target::Printer)
        return true;
    const bool ok = m_painter && m_painter->isActive() && m_painter->end();
    m_painter.reset();
    return ok;
}

bool QPainterDCBackend::AbortDoc()
{
    EndText();
    if (m_target != Target::Printer)
        return true;
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    QFile::remove(m_printerDevice->outputFileName());
    return true;
}

} // namespace vako::qt
