// A device that draws nothing and records every drawing call with its
// device coordinates and drawing state, with text metrics that follow from
// the font's lfHeight and lfWidth alone. Layout and drawing can so be
// checked to the pixel whatever fonts the system has.
//
// Metrics of a font (all in device pixels):
//   em (character height): -lfHeight when lfHeight < 0; 16 when it is 0;
//       for lfHeight > 0 (a cell height): lfHeight - lfHeight / 11.
//   tmInternalLeading = em / 10 for lfHeight <= 0, lfHeight / 11 otherwise;
//   tmHeight = em + tmInternalLeading (lfHeight itself when positive);
//   tmDescent = tmHeight / 5; tmAscent = tmHeight - tmDescent;
//   tmExternalLeading = 0.
//   Half width = lfWidth when it is positive, else max(1, em / 2);
//   tmAveCharWidth = half width; tmMaxCharWidth = twice the half width.
//   Advance of a code unit: the half width below U+0100 and for the
//   half-width forms U+FF61-U+FFDC and U+FFE8-U+FFEE; twice the half width
//   for every other unit, a surrogate pair counting once.
//   ABC widths: A = 0; C = -(em / 8) for an italic font, else 0;
//   B = advance - C.
// Escapement, weight and face do not change the metrics.
#pragma once

#include "platform/CDCBackend.h"

#include <memory>
#include <string>
#include <vector>

struct RecordedDrawCall {
    std::string op; // TextOut, Line, Polyline, PolyBezier, Polygon, Rectangle,
                    // Ellipse, Arc, FillRect, PatBlt, DrawImage
    std::vector<POINT> points;
    RECT rect{};
    RECT source{};
    std::u16string text;
    DeviceDrawState state;
    LOGBRUSH brush{};  // the brush used (FillRect: the given one)
    DWORD rop = 0;     // PatBlt and DrawImage
    DibImage image;    // DrawImage

    // One line such as "TextOut (10,20) h=-14 esc=0 color=000000 \"abc\"".
    std::string ToString() const;
};

class RecordingDCBackend : public CDCBackend {
public:
    RecordingDCBackend();
    explicit RecordingDCBackend(const DeviceCaps& caps);

    // Metrics as documented above, usable without a device context.
    static TEXTMETRICA MetricsFor(const LOGFONTA& font, int dpi = 96);
    static int AdvanceOf(const LOGFONTA& font, char16_t unit);

    const std::vector<RecordedDrawCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // The calls of one kind, in order.
    std::vector<RecordedDrawCall> CallsOf(const std::string& op) const;

    void SetCaps(const DeviceCaps& caps) { m_caps = caps; }
    // Fonts the enumeration reports; by default the listed faces of the
    // Windows face table (Japanese ones with their "@" faces) for their
    // character sets, and "ＭＳ 明朝" once more among the ANSI fonts.
    void SetFonts(std::vector<EnumeratedFont> fonts) { m_fonts = std::move(fonts); }
    static std::vector<EnumeratedFont> DefaultFonts();
    static EnumeratedFont MakeFont(const char* faceAnsi, BYTE charset, BYTE pitchAndFamily);

    BitmapRecord* SelectedBitmap() const { return m_bitmap; }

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
    std::unique_ptr<CDCBackend> CreateCompatible() override;
    void SelectBitmap(BitmapRecord* bitmap) override;
    void EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts) override;

private:
    RecordedDrawCall& Record(const char* op, const DeviceDrawState& state);

    DeviceCaps m_caps;
    std::vector<RecordedDrawCall> m_calls;
    std::vector<EnumeratedFont> m_fonts;
    BitmapRecord* m_bitmap = nullptr;
};
