// CEditProperties: the layout state of an edit node (also held by the
// layout boxes and line records of the containers): flags, measured
// extents, placed rectangles, font and metrics, and the node's position in
// the laid-out lines and pages. Lengths are hundredths of a millimetre.
//
// Archive form: exactly kArchiveSize (272) bytes, every field written on its
// own with a fixed width in the order below; the rectangles as four
// integers, the text origin as two, LOGFONTA and TEXTMETRICA in their
// Windows layouts, then the 56 reserved bytes (kept in one shared record
// per distinct value: they are carried, never read).
#pragma once

#include "elements/NarrowLong.h"
#include "model/EditFormat.h"
#include "model/InternedValue.h"
#include "model/PlacedPosition.h"
#include "model/SharedTextMetric.h"
#include "platform/Gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CArchive;

class CEditProperties {
public:
    static constexpr DWORD kArchiveSize = 272;
    static constexpr int kReservedMetricsSize = 56;

    // index 0, dirty 1, caret stop 1, page 1, everything else 0; the font is
    // the default text font of horizontal writing.
    CEditProperties();
    // The same with the format record of font: a node made in another
    // default font asks for its record once.
    explicit CEditProperties(const LOGFONTA& font);
    void InitEditProperties();

    // Writes and reads the 272 bytes (without a count). Load reads the whole
    // block before it changes anything.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // Every node of the worksheet holds these, one per character: the
    // numbers that stay small take 16 or 8 bits (NarrowLong keeps a value
    // that does not fit apart), laid out so that a character node has no
    // hole.
    LONG m_nWidth;
    LONG m_nHeight;
    NarrowLong<std::int16_t> m_nAscent; // top to baseline
    NarrowLong<std::int16_t> m_nCentre; // top to the centre reference line

    // ---- Placed position, as stored: relative to the origin the parent
    // keeps when m_bPlacedRelative is set, canvas coordinates otherwise
    // (CEditNode::CanvasBox and its kin give the canvas ones).
    RECT BoxRect() const { return m_placed.Box(); }          // placed rectangle
    RECT HitRect() const { return m_placed.Hit(); }          // hit testing and selection
    POINT TextOrigin() const { return m_placed.TextOrigin(); } // x and baseline y of the text
    void SetBoxRect(const RECT& box) { m_placed.SetBox(box); }
    void SetHitRect(const RECT& hit) { m_placed.SetHit(hit); }
    void SetTextOrigin(POINT origin) { m_placed.SetTextOrigin(origin); }
    // The box alone, or the box, hit rectangle and text origin together,
    // moved by (dx, dy).
    void OffsetBoxRect(LONG dx, LONG dy);
    void OffsetPlaced(LONG dx, LONG dy);

    // ---- Place in the lines, as stored (CEditNode::DisplayLine reads the
    // line of a node on a kept line).
    LONG StoredDisplayLine() const { return m_placed.Line(); } // line within its box
    LONG IndexInLine() const { return m_placed.IndexInLine(); } // position within that line
    void SetStoredDisplayLine(LONG line) { m_placed.SetLine(line); }
    void SetIndexInLine(LONG index) { m_placed.SetIndexInLine(index); }
    // Whether the placed values are held in full width, beside the node.
    bool HoldsWidePlacedPosition() const { return m_placed.IsWide(); }

    // The node's font (m_logFont) and formats, shared with every node of
    // the same ones: read through Format(), changed through ChangeFormat()
    // or SetFormat().
    const EditFormat& Format() const { return m_format.Get(); }
    EditFormatChange ChangeFormat() { return EditFormatChange(m_format); }
    void SetFormat(const EditFormat& format) { m_format = SharedEditFormat(format); }
    SharedEditFormat m_format;
    SharedTextMetric m_textMetric; // metrics of that font, filled by Measure

    // Fields that nearly every node holds at their defaults, kept in one
    // shared record per distinct value: read through Side() and the
    // accessors, changed through the setters.
    using ReservedMetrics = std::array<BYTE, kReservedMetricsSize>;
    struct SideFields {
        // The reserved bytes after the metrics as loaded (nearly always
        // zero), shared by every node that carries the same ones; null: all
        // zero.
        const ReservedMetrics* reservedMetrics = nullptr;
        LONG index = 0;         // a box's index within its container; nodes: 0
        LONG columnWidth = 0;   // tables and matrices: cell column width
        LONG rowHeight = 0;     // tables and matrices: cell row height
        // Edit nodes only, kept apart by the archive form (CEditNode).
        LONG kasenNumber = 1;   // running number of a numbered underline
        LONG leftOverhang = 0;  // italic overhangs
        LONG rightOverhang = 0;
    };
    const SideFields& Side() const { return m_side.Get(); }
    // Layout sets the same values again and again: those leave the record.
    void SetSide(const SideFields& fields)
    {
        if (!m_side.Holds(fields))
            m_side = SharedSideFields(fields);
    }
    LONG Index() const { return Side().index; }
    void SetIndex(LONG index);
    LONG ColumnWidth() const { return Side().columnWidth; }
    LONG RowHeight() const { return Side().rowHeight; }
    void SetColumnWidth(LONG width);
    void SetRowHeight(LONG height);

private:
    using SharedSideFields = InternedValue<SideFields, offsetof(SideFields, rightOverhang) + sizeof(LONG)>;
    SharedSideFields m_side;
    PlacedPosition m_placed;

public:
    NarrowLong<std::int16_t> m_nBoxIndex; // box of the container that holds the node
    NarrowLong<std::int16_t> m_nPage;     // page the node was placed on
    NarrowLong<std::int8_t> m_bHidden;    // node and subtree collapsed (2: by layout)
    // Flags, bits of one byte; the archived ones are written as 32-bit 0 or
    // 1 (a loaded nonzero value is 1).
    bool m_bDirty : 1;      // must be measured again
    bool m_bCaretStop : 1;  // the caret may stand before this node
    bool m_bModified : 1;   // paragraphs: edited since the flag was cleared
    // Not archived: the box, hit rectangle and text origin are relative to an
    // origin the parent keeps (CEditNode::PlacedOrigin); set only by the
    // placing of a paragraph for its plain characters and line ends.
    bool m_bPlacedRelative : 1;

private:
    // Every field InitEditProperties sets but the format.
    void InitLayoutFields();
};
