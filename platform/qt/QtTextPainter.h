// Draws one call's text as GDI does: the font's colour, background mode and
// alignment, the escapement, and in vertical "@" faces each character as
// its vertical orientation says (VerticalOrientation.h): upright, in the
// face's vertical form (punctuation, brackets, small kana; without one,
// small punctuation and kana upright in the upper right of their cells),
// or turned with the line.
//
// Each character is drawn as the glyph that plain text drawing gives it on
// its own (no shaping across characters, as GDI draws), but consecutive
// glyphs of one font and one orientation go to the painter in one glyph
// run under one transformation. Characters that are not one plain glyph,
// and all text of underlined or struck-out fonts (whose lines are drawn per
// character), are drawn as text one by one.
//
// One text painter takes any number of calls in its font: upright glyphs
// of unturned text in the painter's own coordinates wait in the run for the
// next call (documents draw a character per call), so a line of text goes
// to the painter as one run. They are drawn before anything else this
// painter draws, and when it ends: whoever draws on the painter otherwise
// ends the text painter first.
//
// Into a PDF document the vertical forms are drawn with a font that names
// their characters (QtVerticalFormFonts), so that the document's text keeps
// them; on other devices with the face itself. Both draw the same glyphs.
//
// The painter's transformation is as before when the text painter ends.
// Its pen and font are too when asked (a painter the caller owns);
// otherwise the text pen stays set for the next text.
#pragma once

#include "platform/CDCBackend.h"
#include "platform/qt/QtFontEngine.h"

#include <QPen>
#include <QPointF>
#include <QTransform>
#include <QVarLengthArray>

#include <optional>
#include <string_view>

class QPainter;

namespace vako::qt {

class QtTextPainter {
public:
    enum class PenAndFont { Restored, Kept };

    // textPen: the pen last set for text, kept by the caller from call to
    // call so that the painter's pen changes only with the colour.
    QtTextPainter(QPainter& painter, QtFont& font, QPen& textPen, PenAndFont penAndFont);
    ~QtTextPainter();
    QtTextPainter(const QtTextPainter&) = delete;
    QtTextPainter& operator=(const QtTextPainter&) = delete;

    // origin in the painter's coordinates.
    void Draw(const DeviceDrawState& state, POINT origin, std::u16string_view text);

    const QtFont& Font() const { return m_font; }
    const QPainter& Painter() const { return m_painter; }

private:
    // The coordinates a glyph is placed in: along the line, or turned a
    // quarter back from it for upright glyphs of vertical faces.
    enum class Frame { Line, Upright };
    // The painter's transformation: the one it came with (the line frame
    // when that is only moved to the origin, by adding the origin to the
    // positions), or one of the frames.
    enum class Transform { Saved, Line, Upright };

    struct Placed {
        char32_t c;
        const QtGlyph* glyph;
    };

    void PlaceGlyph(const Placed& placed, double x, double baseline);
    // width: the glyph's horizontal advance, which stands across the line.
    QPointF UprightOrigin(const QtGlyph& glyph, double width, bool shifted) const;
    // rawFont and index: the glyph's own, or its vertical form's.
    void AddToRun(Frame frame, int rawFont, quint32 index, QPointF position);
    void FlushRun();
    void DrawAsText(Frame frame, QPointF penPosition, char32_t c);
    // Sets up the painter for a frame; returns what to add to positions in
    // that frame.
    QPointF UseFrame(Frame frame);
    void UseTransform(Transform transform);
    void SetTextPen(COLORREF color);

    QPainter& m_painter;
    QtFont& m_font;
    QPen& m_textPen;
    const PenAndFont m_penAndFont;
    const QTransform m_savedTransform;
    std::optional<QPen> m_savedPen;
    std::optional<QFont> m_savedFont;
    bool m_fontSet = false;
    bool m_glyphRuns;
    // Drawn into a document, whose text keeps what is drawn: vertical forms
    // go in a font that names their characters.
    const bool m_toDocument;
    bool m_lineByOffset = false;  // the line frame is the saved one moved
    QPointF m_lineOffset;
    QTransform m_line;
    QTransform m_upright;
    Transform m_transform = Transform::Saved;
    bool m_framesOfEarlierCall = false;  // a line frame on the painter is an earlier call's
    Frame m_runFrame = Frame::Line;
    bool m_runInSavedFrame = false;  // positions carry their call's origin
    int m_runFont = QtGlyph::kDrawnAsText;
    QVarLengthArray<quint32, 64> m_runIndexes;
    QVarLengthArray<QPointF, 64> m_runPositions;
};

} // namespace vako::qt
