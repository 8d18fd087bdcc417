#include "platform/qt/QtTextPainter.h"

#include "platform/FontFaceMap.h"
#include "platform/qt/Utf16CodePoints.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace vako::qt {

namespace {

QColor QtTextPainterToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

QtTextPainter::QtTextPainter(QPainter& painter, QtFont& font, QPen& textPen, PenAndFont penAndFont)
    : m_painter(painter),
      m_font(font),
      m_textPen(textPen),
      m_penAndFont(penAndFont),
      m_savedTransform(painter.worldTransform()),
      m_glyphRuns(!font.font.underline() && !font.font.strikeOut()),
      m_toDocument(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf)
{
}

QtTextPainter::~QtTextPainter()
{
    FlushRun();
    if (m_transform != Transform::Saved)
        m_painter.setWorldTransform(m_savedTransform);
    if (m_savedPen)
        m_painter.setPen(*m_savedPen);
    if (m_savedFont)
        m_painter.setFont(*m_savedFont);
}

void QtTextPainter::Draw(const DeviceDrawState& state, POINT origin, std::u16string_view text)
{
    std::u16string substituted;
    if (m_font.externalCharacters) {
        substituted = SubstituteExternalCharacters(text);
        text = substituted;
    }
    QVarLengthArray<Placed, 64> glyphs;
    int total = 0;
    ForEachCodePoint(text, [&](char32_t c) {
        const QtGlyph& glyph =
            m_font.vertical && TakesVerticalForm(c) ? m_font.glyphs.WithVerticalForm(c) : m_font.glyphs.Shaped(c);
        glyphs.append(Placed{c, &glyph});
        total += glyph.advance;
    });
    const TEXTMETRICA& tm = m_font.metrics;

    double x = 0;
    switch (state.textAlign & TA_CENTER) {
    case TA_RIGHT: x = -total; break;
    case TA_CENTER: x = -total / 2.0; break;
    default: break;
    }
    double baseline = 0;
    switch (state.textAlign & TA_BASELINE) {
    case TA_BASELINE: break;
    case TA_BOTTOM: baseline = -tm.tmDescent; break;
    default: baseline = tm.tmAscent; break;
    }

    m_framesOfEarlierCall = true;
    m_line = m_savedTransform;
    m_line.translate(origin.x, origin.y);
    if (state.font.lfEscapement != 0)
        m_line.rotate(-state.font.lfEscapement / 10.0);
    m_lineByOffset = state.font.lfEscapement == 0 && m_savedTransform.type() <= QTransform::TxTranslate;
    m_lineOffset = QPointF(origin.x, origin.y);
    if (m_font.vertical) {
        m_upright = m_line;
        m_upright.rotate(-90);
    }

    if (state.bkMode == OPAQUE) {
        // The glyphs still waiting were drawn before this background.
        FlushRun();
        const QPointF offset = UseFrame(Frame::Line);
        m_painter.fillRect(QRectF(x, baseline - tm.tmAscent, total, tm.tmHeight).translated(offset),
                           QtTextPainterToQColor(state.bkColor));
    }
    SetTextPen(state.textColor);
    for (const Placed& placed : glyphs) {
        PlaceGlyph(placed, x, baseline);
        x += placed.glyph->advance;
    }
    // Glyphs placed in the painter's own coordinates wait for the next
    // call, which mostly draws the next character; the line frames are
    // this call's own.
    if (!m_runInSavedFrame)
        FlushRun();
}

void QtTextPainter::PlaceGlyph(const Placed& placed, double x, double baseline)
{
    const QtGlyph& glyph = *placed.glyph;
    // A vertical face: each character stands as its vertical orientation
    // says, in the face's vertical form where it has one (drawn upright,
    // as the form is made to stand). The forms fill a square cell: the
    // narrower cells of proportional faces keep the turned or shifted
    // glyph, which stays in its cell.
    const bool verticalForm =
        m_font.vertical && m_glyphRuns && glyph.verticalIndex != 0 && glyph.advance + 1 >= m_font.em;
    VerticalGlyph form = VerticalGlyph::Turned;
    if (verticalForm)
        form = VerticalGlyph::Upright;
    else if (m_font.vertical)
        form = ClassifyVerticalGlyph(placed.c);
    Frame frame = Frame::Line;
    QPointF pen(x, baseline);
    if (form != VerticalGlyph::Turned) {
        // The glyph stands upright around the middle of its cell of the
        // line. The upright frame is the line's turned a quarter back: the
        // cell's centre (cx, cy) lies at (-cy, cx) in it.
        const TEXTMETRICA& tm = m_font.metrics;
        const double cx = x + glyph.advance / 2.0;
        const double cy = baseline + (tm.tmDescent - tm.tmAscent) / 2.0;
        frame = Frame::Upright;
        const double width = verticalForm ? glyph.verticalWidth : glyph.width;
        pen = QPointF(-cy, cx) + UprightOrigin(glyph, width, form == VerticalGlyph::UprightShifted);
    }
    if (!m_glyphRuns || glyph.rawFont == QtGlyph::kDrawnAsText)
        DrawAsText(frame, pen, placed.c);
    else if (!verticalForm)
        AddToRun(frame, glyph.rawFont, glyph.index, pen + glyph.offset);
    else if (m_toDocument)
        AddToRun(frame, m_font.glyphs.VerticalFormsWithText(glyph.rawFont), glyph.verticalIndex, pen + glyph.offset);
    else
        AddToRun(frame, glyph.rawFont, glyph.verticalIndex, pen + glyph.offset);
}

QPointF QtTextPainter::UprightOrigin(const QtGlyph& glyph, double width, bool shifted) const
{
    const TEXTMETRICA& tm = m_font.metrics;
    // Centred: the width across the line, ascent and descent along it.
    const QPointF centred(-width / 2.0, (tm.tmAscent - tm.tmDescent) / 2.0);
    if (!shifted)
        return centred;
    // Vertical forms of the small punctuation and small kana: the ink moves
    // from the lower left of the glyph to the upper right of the cell,
    // keeping its margins. Its margin from the pen position becomes its
    // margin from the right side of the line (the ascent), its margin above
    // the descent its margin from the start of the cell, which is the
    // advance long. In a square cell this mirrors the ink through the
    // cell's centre. The narrower cells of proportional faces may leave
    // less room: the margins shrink so that the ink stays in its own cell.
    const QRectF ink = glyph.ink.translated(centred);
    const double across = std::clamp(glyph.ink.left(), 0.0, std::max(0.0, tm.tmHeight - ink.width()));
    const double along =
        std::clamp(tm.tmDescent - glyph.ink.bottom(), 0.0, std::max(0.0, glyph.advance - ink.height()));
    const double right = tm.tmHeight / 2.0 - across;
    const double top = -glyph.advance / 2.0 + along;
    return centred + QPointF(right - ink.right(), top - ink.top());
}

void QtTextPainter::AddToRun(Frame frame, int rawFont, quint32 index, QPointF position)
{
    const bool inSavedFrame = frame == Frame::Line && m_lineByOffset;
    if (frame != m_runFrame || rawFont != m_runFont || inSavedFrame != m_runInSavedFrame) {
        FlushRun();
        m_runFrame = frame;
        m_runFont = rawFont;
        m_runInSavedFrame = inSavedFrame;
    }
    m_runIndexes.append(index);
    // In the saved frame the position carries the call's origin, added as
    // the painter would add it to the run's (the same sum, so the same
    // pixels), so that the run can take the glyphs of later calls.
    if (inSavedFrame)
        m_runPositions.append(position + m_lineOffset);
    else
        m_runPositions.append(position);
}

void QtTextPainter::FlushRun()
{
    if (m_runIndexes.isEmpty())
        return;
    QPointF offset;
    if (m_runInSavedFrame)
        UseTransform(Transform::Saved);
    else
        offset = UseFrame(m_runFrame);
    QGlyphRun& run = m_font.glyphs.RunOf(m_runFont);
    run.setRawData(m_runIndexes.constData(), m_runPositions.constData(), int(m_runIndexes.size()));
    m_painter.drawGlyphRun(offset, run);
    run.setRawData(nullptr, nullptr, 0);
    m_runIndexes.clear();
    m_runPositions.clear();
}

void QtTextPainter::DrawAsText(Frame frame, QPointF pen, char32_t c)
{
    FlushRun();
    const QPointF offset = UseFrame(frame);
    if (!m_fontSet) {
        if (m_penAndFont == PenAndFont::Restored)
            m_savedFont = m_painter.font();
        m_painter.setFont(m_font.font);
        m_fontSet = true;
    }
    m_painter.drawText(pen + offset, QString::fromUcs4(&c, 1));
}

QPointF QtTextPainter::UseFrame(Frame frame)
{
    Transform wanted = frame == Frame::Upright ? Transform::Upright : Transform::Line;
    if (wanted == Transform::Line && m_lineByOffset)
        wanted = Transform::Saved;
    UseTransform(wanted);
    return wanted == Transform::Saved ? m_lineOffset : QPointF();
}

void QtTextPainter::UseTransform(Transform wanted)
{
    // A line frame set by an earlier call is that call's: set it anew.
    if (wanted == m_transform && (wanted == Transform::Saved || !m_framesOfEarlierCall))
        return;
    m_framesOfEarlierCall = false;
    m_painter.setWorldTransform(wanted == Transform::Saved  ? m_savedTransform
                                : wanted == Transform::Line ? m_line
                                                            : m_upright);
    m_transform = wanted;
}

void QtTextPainter::SetTextPen(COLORREF color)
{
    const QColor wanted = QtTextPainterToQColor(color);
    if (m_textPen.style() != Qt::SolidLine || m_textPen.color() != wanted)
        m_textPen = QPen(wanted);
    if (m_painter.pen() == m_textPen)
        return;
    FlushRun();  // the waiting glyphs take the pen they were drawn with
    if (m_penAndFont == PenAndFont::Restored && !m_savedPen)
        m_savedPen = m_painter.pen();
    m_painter.setPen(m_textPen);
}

} // namespace vako::qt
