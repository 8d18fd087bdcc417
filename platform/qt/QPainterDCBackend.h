// The drawing back end over QPainter: on a QImage (off-screen bitmaps and
// pictures), on a paint device or a painter the caller gives (windows), on
// the bitmap of a memory device context, and on a QPrinter writing PDF.
//
// Painting on a target the caller owns is completed (and the pixels can be
// read) after CDC::Flush or when the device context is deleted.
#pragma once

#include "platform/CDCBackend.h"

#include <QImage>

#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace vako::qt {

class QPainterDCBackend : public CDCBackend {
public:
    // image must outlive the back end.
    static std::unique_ptr<QPainterDCBackend> ForImage(QImage* image);
    // device must outlive the back end.
    static std::unique_ptr<QPainterDCBackend> ForPaintDevice(QPaintDevice* device);
    // Draws through a painter that is already active; it stays the caller's.
    static std::unique_ptr<QPainterDCBackend> ForPainter(QPainter* painter);
    // A memory device context's back end with the given resolution.
    static std::unique_ptr<QPainterDCBackend> ForMemory(int dpiX, int dpiY);
    // A printer writing a PDF file; the page size in hundredths of a
    // millimetre.
    static std::unique_ptr<QPainterDCBackend> ForPdf(const std::string& path, int pageWidth, int pageHeight,
                                                     int dpi);
    // A printer the caller owns (and keeps until the job ends), at its own
    // resolution and page layout.
    static std::unique_ptr<QPainterDCBackend> ForPrinter(QPrinter* printer);
    // The screen, for measuring (drawing goes to a one-pixel image).
    static std::unique_ptr<QPainterDCBackend> ForScreen();

    ~QPainterDCBackend() override;

    DeviceCaps GetCaps() const override;
    void GetTextMetrics(const LOGFONTA& font, TEXTMETRICA& metrics) override;
    SIZE GetTextExtent(const LOGFONTA& font, std::u16string_view text) override;
    ABC GetCharABCWidths(const LOGFONTA& font, char16_t c) override;
    void TextOut(const DeviceDrawState& state, POINT origin, std::u16string_view text) override;
    void Line(const DeviceDrawState& state, POINT from, POINT to) override;
    void Polyline(const DeviceDrawState& state, const std::vector<POINT>& points) override;
    void PolyBezier(const DeviceDrawState& state, const std::vector<POINT>& points) override;
    void Polygon(const DeviceDrawState& state, const std::vector<POINT>& points) override;
    void Rectangle(const DeviceDrawState& state, RECT rect) override;
    void Ellipse(const DeviceDrawState& state, RECT rect) override;
    void Arc(const DeviceDrawState& state, RECT box, POINT start, POINT end) override;
    void FillRect(const DeviceDrawState& state, RECT rect, const BrushRecord& brush) override;
    void PatBlt(const DeviceDrawState& state, RECT rect, DWORD rop) override;
    void DrawImage(const DeviceDrawState& state, RECT dest, const DibImage& image, RECT source,
                   DWORD rop) override;
    bool ReadPixels(RECT area, DibImage& image) override;
    bool CopyPixels(const DeviceDrawState& state, POINT dest, CDCBackend& source, RECT area) override;
    std::unique_ptr<CDCBackend> CreateCompatible() override;
    void SelectBitmap(BitmapRecord* bitmap) override;
    void Flush() override;
    void EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts) override;
    void EnumFontFaces(BYTE charset, std::vector<EnumeratedFont>& fonts) override;

    bool StartDoc(const std::string& name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    bool AbortDoc() override;

private:
    enum class Target { Image, Device, Painter, Memory, Printer };
    QPainterDCBackend(Target target, int dpiX, int dpiY);

    QPaintDevice* Device() const;
    // Where a printer's printable area starts on its paper, in device
    // pixels: the margins the printer keeps (a driver's unprintable edges or
    // the page margins chosen in the print dialog).
    QPoint PrintableAreaOffset() const;
    // The painter, begun on the target. On a printer its origin is the
    // paper's corner, not the printable area's, so a page laid out on the
    // paper prints where it was laid out whatever margins the printer keeps.
    QPainter* Painter();
    // The painter with the clip of a drawing call applied, this back end's
    // waiting text drawn.
    QPainter* Painter(const DeviceDrawState& state);
    // The same for text, which may join the waiting text.
    QPainter* ClippedPainter(const DeviceDrawState& state);
    // Draws the glyphs of this back end's text that still wait.
    void EndText();
    void EndPainting();
    bool SupportsRasterOps() const;
    // Sets the pen, brush and raster operation of a drawing call; false
    // when the call draws nothing (R2_NOP).
    bool Prepare(QPainter& painter, const DeviceDrawState& state, bool withBrush);
    void PrepareStyledBackground(QPainter& painter, const DeviceDrawState& state);

    Target m_target;
    int m_dpiX;
    int m_dpiY;
    QImage* m_image = nullptr;            // Image
    QPaintDevice* m_device = nullptr;     // Device
    QPainter* m_borrowed = nullptr;       // Painter
    BitmapRecord* m_bitmap = nullptr;     // Memory
    std::optional<QImage> m_bitmapImage;  // the selected bitmap's pixels
    std::unique_ptr<QPrinter> m_printer;  // Printer: one made here
    QPrinter* m_printerDevice = nullptr;  // Printer: the one drawn on
    std::unique_ptr<QImage> m_ownImage;   // Screen
    std::unique_ptr<QPainter> m_painter;
    bool m_pageStarted = false;
    bool m_clipApplied = false;
    QRect m_appliedClip;
    int m_pagesDone = 0;
};

} // namespace vako::qt
