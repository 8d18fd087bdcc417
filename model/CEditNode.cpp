#include "model/CEditNode.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditMapper.h"
#include "model/CEditUndoRecord.h"
#include "elements/CFoNode.h"
#include "model/CInstalledFontList.h"
#include "model/ProgramFlags.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/FontFaceMap.h"
#include "platform/GdiObject.h"

#include <limits>
#include <cstring>

IMPLEMENT_SERIAL(CEditNode, CQVXMLNode, 1)

namespace {

// Text in this face (external characters) keeps its face when faces are
// changed over a subtree.
constexpr const char kGaijiFaceMark[] = "Korvane Gaiji";

LONG AbsLong(LONG v)
{
    if (v == std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::max();
    return v < 0 ? -v : v;
}

// Script size: 60/105 of the value, truncated toward zero.
LONG ScaleForScript(LONG v)
{
    return static_cast<LONG>(static_cast<LONGLONG>(v) * 60 / 105);
}

bool FaceEquals(const char* a, const char* b)
{
    // Equal fields are the usual answer and the quick one; fields that
    // differ only after the terminating NUL still name the same face.
    return std::memcmp(a, b, LF_FACESIZE) == 0 || std::strncmp(a, b, LF_FACESIZE) == 0;
}

} // namespace

CEditNode::CEditNode() : CQVXMLNode(0) {}

CEditNode::CEditNode(DWORD kind) : CQVXMLNode(kind) {}

CEditNode::CEditNode(DWORD kind, const LOGFONTA& font) : CQVXMLNode(kind), CEditProperties(font) {}

CEditNode::~CEditNode() = default;

void CEditNode::InitPropertyGroups()
{
    EditFormat format = Format();
    format.InitFontProperties();
    format.InitColorProperties();
    format.InitBorderProperties();
    format.InitAreaAlignmentProperties();
    format.InitAreaDimensionProperties();
    format.InitCharacterProperties();
    format.InitKasenRenbanProperties();
    SetFormat(format);
    InitInlineMarginProperties();
}

void CEditNode::ResetFormat(const LOGFONTA& font)
{
    m_format = SharedEditFormat(font);
    InitInlineMarginProperties();
}

// ---------------------------------------------------------------- archive

void CEditNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

void CEditNode::StoreTo(CArchive& ar)
{
    const EditFormat& format = Format();
    StoreCountedBlock<CEditProperties>(ar, PlacedProperties());
    StoreCountedBlock<CFontProperties>(ar, format);
    StoreCountedBlock<CColorRelatedProperties>(ar, format);
    StoreCountedBlock<CBorderPaddingBackgroundProperties>(ar, format);
    StoreCountedBlock<CInlineMarginProperties>(ar, *this);
    StoreCountedBlock<CAreaAlignmentProperties>(ar, format);
    StoreCountedBlock<CAreaDimensionProperties>(ar, format);
    StoreCountedBlock<CCharacterProperties>(ar, format);
    format.CKasenRenbanProperties::Store(ar);
    ar << LeftOverhang() << RightOverhang();
    CQVXMLNode::Serialize(ar);
}

void CEditNode::LoadFrom(CArchive& ar)
{
    // Everything is read into copies first; the node changes only when the
    // whole form, children included, has been read.
    CEditProperties props;
    LoadCountedBlock(ar, props);
    CFontProperties font;
    LoadCountedBlock(ar, font);
    CColorRelatedProperties color;
    LoadCountedBlock(ar, color);
    CBorderPaddingBackgroundProperties border;
    LoadCountedBlock(ar, border);
    CInlineMarginProperties margin;
    LoadCountedBlock(ar, margin);
    CAreaAlignmentProperties alignment;
    LoadCountedBlock(ar, alignment);
    CAreaDimensionProperties dimension;
    LoadCountedBlock(ar, dimension);
    CCharacterProperties character;
    LoadCountedBlock(ar, character);
    CKasenRenbanProperties kasen;
    kasen.Load(ar);
    LONG leftOverhang, rightOverhang;
    ar >> leftOverhang >> rightOverhang;
    loaded_bounds::Require(loaded_bounds::IsLength(leftOverhang) && loaded_bounds::IsLength(rightOverhang));

    // The generic part commits itself only when it was read whole, and
    // refuses any kind but this class's own (AcceptsKind).
    CQVXMLNode::Serialize(ar);

    EditFormat format = props.Format();
    static_cast<CFontProperties&>(format) = font;
    static_cast<CColorRelatedProperties&>(format) = color;
    static_cast<CBorderPaddingBackgroundProperties&>(format) = border;
    static_cast<CAreaAlignmentProperties&>(format) = alignment;
    static_cast<CAreaDimensionProperties&>(format) = dimension;
    static_cast<CCharacterProperties&>(format) = character;
    static_cast<CKasenRenbanProperties&>(format) = kasen;
    props.SetFormat(format);
    // The running underline number is no part of the form: it stays.
    SideFields side = props.Side();
    side.kasenNumber = KasenNumber();
    side.leftOverhang = leftOverhang;
    side.rightOverhang = rightOverhang;
    props.SetSide(side);
    static_cast<CEditProperties&>(*this) = props;
}

// ---------------------------------------------------------------- slots

void CEditNode::SetKasenNumber(LONG number)
{
    SideFields side = Side();
    side.kasenNumber = number;
    SetSide(side);
}

void CEditNode::SetOverhangs(LONG left, LONG right)
{
    SideFields side = Side();
    side.leftOverhang = left;
    side.rightOverhang = right;
    SetSide(side);
}

CEditNode* CEditNode::HitTest(int x, int y, int& side)
{
    const RECT hit = CanvasHit();
    if (x < hit.left || x >= hit.right || y < hit.top || y >= hit.bottom)
        return nullptr;
    const LONGLONG middle = (static_cast<LONGLONG>(hit.left) + hit.right) / 2;
    side = x > middle ? 1 : 0;
    return this;
}

void CEditNode::Measure(CDC*, CEditMapper*, CEditLayoutParams*) {}

void CEditNode::Place(CEditLayoutParams*, BOOL) {}

BOOL CEditNode::MovePlaced(LONG, LONG, LONG)
{
    return FALSE;
}

void CEditNode::Draw(CDC*, CEditMapper*, CEditLayoutParams*) {}

// The caret, selection and editing slots are in CEditNodeCaret.cpp and
// CEditNodeEditing.cpp.

BOOL CEditNode::SetFontSizeFormat(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo)
{
    try {
        if (applyToSelf)
            SetFontSize(size, undo);
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (child && HasKindFlag(child->m_nKind, kKindFlagEditNode))
                child->SetFontSizeFormat(size, TRUE, undo);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::SetFontFaceAll(const char* face, BOOL applyToSelf, BOOL spareGaiji, CEditUndoRecord* undo)
{
    try {
        const bool spared = spareGaiji && std::strstr(Format().m_logFont.lfFaceName, kGaijiFaceMark) != nullptr;
        if (applyToSelf && !spared)
            SetFontFace(face, undo);
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (child && HasKindFlag(child->m_nKind, kKindFlagEditNode))
                child->SetFontFaceAll(face, TRUE, spareGaiji, undo);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::SetFontSizeSubtree(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo)
{
    try {
        if (applyToSelf)
            SetFontSize(size, undo);
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CEditNode* child = GetEditChild(i))
                child->SetFontSizeSubtree(size, TRUE, undo);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditNode::GetQuestionPosition(LONG&, LONG&, LONG&) const
{
    return FALSE;
}

// ---------------------------------------------------------------- tree state

CEditNode* CEditNode::GetEditParent() const
{
    return AsEditNode(GetParent());
}

CEditNode* CEditNode::GetEditChild(int index) const
{
    return AsEditNode(GetChildAt(index));
}

BOOL CEditNode::IsVisible() const
{
    for (const CQVXMLNode* node = this; node; node = node->GetParent()) {
        const CEditNode* edit = node->AsEditNode();
        if (edit && edit->m_bHidden)
            return FALSE;
    }
    return TRUE;
}

BOOL CEditNode::IsCaretStop() const
{
    return m_bCaretStop && IsVisible();
}

CEditNode* CEditNode::GetDocumentRoot() const
{
    const CEditNode* node = this;
    while (CEditNode* parent = node->GetEditParent())
        node = parent;
    return const_cast<CEditNode*>(node);
}

const CEditNode* CEditNode::FindQuestionHolder(LONG& mainNo, LONG& subNo, LONG& partKind) const
{
    for (const CEditNode* node = this; node; node = node->GetEditParent()) {
        if (node->GetQuestionPosition(mainNo, subNo, partKind))
            return node;
    }
    return nullptr;
}

LONG CEditNode::GetMainQuestionNo() const
{
    LONG mainNo = -1, subNo = -1, partKind = -1;
    return FindQuestionHolder(mainNo, subNo, partKind) ? mainNo : -1;
}

LONG CEditNode::GetSubQuestionNo() const
{
    LONG mainNo = -1, subNo = -1, partKind = -1;
    return FindQuestionHolder(mainNo, subNo, partKind) ? subNo : -1;
}

LONG CEditNode::GetPartKind() const
{
    LONG mainNo = -1, subNo = -1, partKind = -1;
    return FindQuestionHolder(mainNo, subNo, partKind) ? partKind : -1;
}

void CEditNode::SetCaretStopAll(BOOL flag)
{
    m_bCaretStop = flag;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CEditNode* child = GetEditChild(i))
            child->SetCaretStopAll(flag);
    }
}

void CEditNode::SetDirtyAll(BOOL flag)
{
    SetDirtyInSubtree(flag);
    if (flag) {
        NoteChangeOnAncestors();
        OnChangeNotedIn(*this);
    }
}

void CEditNode::SetDirtyInSubtree(BOOL flag)
{
    m_bDirty = flag;
    if (flag)
        m_bChangedBelow = TRUE;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CEditNode* child = GetEditChild(i))
            child->SetDirtyInSubtree(flag);
    }
}

// ---------------------------------------------------------------- change marks

void CEditNode::MarkLayoutChanged()
{
    m_bDirty = 1;
    NoteChangeOnAncestors();
}

void CEditNode::NoteChangeOnAncestors()
{
    // Every ancestor is marked, not only up to the first one already
    // marked: a container that was not measured through its parent (a
    // hidden one, one measured on its own) may be marked below an unmarked
    // ancestor.
    CEditNode* below = this;
    CEditNode* top = nullptr;
    CEditNode* childOfTop = nullptr;
    for (CQVXMLNode* node = GetParent(); node; node = node->GetParent()) {
        if (CEditNode* edit = AsEditNode(node)) {
            edit->m_bChangedBelow = TRUE;
            childOfTop = below;
            top = edit;
            below = edit;
        }
    }
    if (top)
        top->OnChangeNotedIn(*childOfTop);
}

void CEditNode::OnChildrenChanged()
{
    m_bChangedBelow = TRUE;
    NoteChangeOnAncestors();
}

void CEditNode::MarkParagraphModified(BOOL flag)
{
    auto* paragraph = dynamic_cast<CEditNode*>(FindAncestorByKind(kKindEditSentence, TRUE));
    if (paragraph)
        paragraph->m_bModified = flag;
}

// ---------------------------------------------------------------- formats

void CEditNode::CopyFormat(const CEditNode& other)
{
    // Every group but the area dimension.
    const EditFormat& from = other.Format();
    EditFormat format = Format();
    format.m_logFont = from.m_logFont;
    static_cast<CFontProperties&>(format) = from;
    static_cast<CColorRelatedProperties&>(format) = from;
    static_cast<CBorderPaddingBackgroundProperties&>(format) = from;
    static_cast<CAreaAlignmentProperties&>(format) = from;
    static_cast<CCharacterProperties&>(format) = from;
    static_cast<CKasenRenbanProperties&>(format) = from;
    SetFormat(format);
    MarkLayoutChanged();
}

void CEditNode::ShareFormatOf(const CEditNode& other)
{
    m_format = other.m_format;
    MarkLayoutChanged();
}

void CEditNode::ApplyElementFormat(const CQVXMLNode* element)
{
    if (!element)
        return;
    if (element->m_nKind == ElementKind::FoBlock) {
        const auto* block = dynamic_cast<const CFoBlock*>(element);
        if (!block)
            return;
        EditFormat format = Format();
        static_cast<CFontProperties&>(format) = *block;
        static_cast<CColorRelatedProperties&>(format) = *block;
        static_cast<CBorderPaddingBackgroundProperties&>(format) = *block;
        static_cast<CCharacterProperties&>(format) = *block;
        FontPropertiesToLogFont(format);
        SetFormat(format);
    } else if (element->m_nKind == ElementKind::FoInline) {
        const auto* run = dynamic_cast<const CFoInline*>(element);
        if (!run)
            return;
        EditFormat format = Format();
        static_cast<CFontProperties&>(format) = *run;
        static_cast<CColorRelatedProperties&>(format) = *run;
        static_cast<CBorderPaddingBackgroundProperties&>(format) = *run;
        static_cast<CCharacterProperties&>(format) = *run;
        static_cast<CAreaAlignmentProperties&>(format) = *run;
        static_cast<CKasenRenbanProperties&>(format) = *run;
        FontPropertiesToLogFont(format);
        SetFormat(format);
    } else {
        return;
    }
    MarkLayoutChanged();
}

void CEditNode::StoreElementFormat(CQVXMLNode* element)
{
    LogFontToFontProperties();
    if (!element)
        return;
    if (element->m_nKind == ElementKind::FoBlock) {
        auto* block = dynamic_cast<CFoBlock*>(element);
        if (!block)
            return;
        const EditFormat& format = Format();
        static_cast<CFontProperties&>(*block) = format;
        static_cast<CColorRelatedProperties&>(*block) = format;
        static_cast<CBorderPaddingBackgroundProperties&>(*block) = format;
        static_cast<CCharacterProperties&>(*block) = format;
    } else if (element->m_nKind == ElementKind::FoInline) {
        auto* run = dynamic_cast<CFoInline*>(element);
        if (!run)
            return;
        const EditFormat& format = Format();
        static_cast<CFontProperties&>(*run) = format;
        static_cast<CColorRelatedProperties&>(*run) = format;
        static_cast<CBorderPaddingBackgroundProperties&>(*run) = format;
        static_cast<CAreaAlignmentProperties&>(*run) = format;
        static_cast<CCharacterProperties&>(*run) = format;
        static_cast<CKasenRenbanProperties&>(*run) = format;
    }
}

void CEditNode::FontPropertiesToLogFont()
{
    EditFormat format = Format();
    const BOOL faceInstalled = FontPropertiesToLogFont(format);
    SetFormat(format);
    if (faceInstalled)
        MarkLayoutChanged();
}

BOOL CEditNode::FontPropertiesToLogFont(EditFormat& format)
{
    // The face only when it is installed (SetFontFace).
    const BOOL faceInstalled = FillLogFontFromFace(&format.m_logFont, format.m_szFaceName);
    format.m_logFont.lfHeight = -format.m_nFontSize;
    format.m_logFont.lfWeight = format.m_nFontWeight;
    format.m_logFont.lfItalic = format.m_nFontStyle == 1 ? 1 : 0;
    return faceInstalled;
}

void CEditNode::LogFontToFontProperties()
{
    EditFormat format = Format();
    const LOGFONTA& font = format.m_logFont;
    format.SetFaceName(font.lfFaceName);
    format.m_nFontSize = -font.lfHeight;
    format.m_nFontStyle = font.lfItalic ? 1 : 0;
    format.m_nFontWeight = font.lfWeight;
    if (font.lfUnderline) {
        format.m_nUnderlineKind = LINE_SOLID;
        format.m_nUnderlineWidth = kLineWidthNormal;
    }
    if (font.lfStrikeOut) {
        format.m_nLineThroughKind = LINE_SOLID;
        format.m_nLineThroughWidth = kLineWidthNormal;
    }
    SetFormat(format);
}

BOOL CEditNode::IsSameFont(const CEditNode& other) const
{
    const EditFormat& x = Format();
    const EditFormat& y = other.Format();
    if (&x == &y)
        return TRUE;
    const LOGFONTA& a = x.m_logFont;
    const LOGFONTA& b = y.m_logFont;
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && FaceEquals(a.lfFaceName, b.lfFaceName) &&
           x.m_nUnderlineWidth == y.m_nUnderlineWidth && x.m_nLineThroughWidth == y.m_nLineThroughWidth &&
           x.m_nUnderlineKind == y.m_nUnderlineKind && x.m_nLineThroughKind == y.m_nLineThroughKind &&
           x.m_nFontStretch == y.m_nFontStretch && x.m_nBaselineShift == y.m_nBaselineShift &&
           x.m_crColor == y.m_crColor;
}

BOOL CEditNode::IsSameFormat(const CEditNode& other) const
{
    const EditFormat& x = Format();
    const EditFormat& y = other.Format();
    return IsSameFont(other) && x.m_crBackground == y.m_crBackground &&
           x.m_nBackgroundPattern == y.m_nBackgroundPattern && x.m_nBorderKind == y.m_nBorderKind &&
           x.m_nBorderWidth == y.m_nBorderWidth && x.m_nKasenStyle == y.m_nKasenStyle;
}

LOGFONTA CEditNode::GetLayoutLogFont() const
{
    const EditFormat& format = Format();
    LOGFONTA font = format.m_logFont;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    if (format.m_nFontStretch == 2)
        font.lfWidth = AbsLong(font.lfHeight);
    else if (format.m_nFontStretch == 1)
        font.lfWidth = AbsLong(font.lfHeight / 4);
    else
        font.lfWidth = 0;
    if (format.m_nBaselineShift == 1 || format.m_nBaselineShift == 2) {
        font.lfHeight = ScaleForScript(font.lfHeight);
        font.lfWidth = ScaleForScript(font.lfWidth);
    }
    return font;
}

// Text of vertical writing stands as each character's vertical orientation
// says, in whatever face: Latin turned with the line, Japanese and
// pictographs upright. Its faces are vertical ones on the screen and in the
// print, which draws the lines across the turned paper. A formula is
// turned whole.
void CEditNode::TakeWritingDirectionFace(LOGFONTA& logFont, const CEditMapper* mapper) const
{
    if (((mapper && mapper->IsVertical()) || IsVerticalWriting()) && !HasKindFlag(m_nKind, kKindFlagMath))
        TakeVerticalFace(logFont);
}

BOOL CEditNode::CreateLayoutFont(CFont* font, CEditMapper* mapper) const
{
    if (!font)
        return FALSE;
    LOGFONTA logFont = GetLayoutLogFont();
    // Measured as drawn: upright characters may take more room.
    TakeWritingDirectionFace(logFont, mapper);
    return font->CreateFontIndirect(&logFont);
}

BOOL CEditNode::CreateDrawFont(CFont* font, CEditMapper* mapper) const
{
    if (!font)
        return FALSE;
    LOGFONTA logFont = GetLayoutLogFont();
    TakeWritingDirectionFace(logFont, mapper);
    if (mapper) {
        if (mapper->IsVertical()) {
            logFont.lfEscapement = 2700;
            logFont.lfOrientation = 2700;
        }
        mapper->LFontSizeToDSize(&logFont.lfHeight, &logFont.lfWidth);
    }
    return font->CreateFontIndirect(&logFont);
}

// ---------------------------------------------------------------- setters

void CEditNode::SetRecorded(LONG EditFormat::*field, LONG value, DWORD undoId, CEditUndoRecord* undo,
                            BOOL marksDirty)
{
    if (undo)
        undo->AddValueChange(undoId, this, Format().*field, value);
    EditFormat format = Format();
    format.*field = value;
    SetFormat(format);
    if (marksDirty)
        MarkLayoutChanged();
}

void CEditNode::SetAreaWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nAreaWidth, width, UndoId::AreaWidth, undo, TRUE);
}

void CEditNode::SetFontSize(SIZE size, CEditUndoRecord* undo)
{
    if (undo)
        undo->AddPairChange(UndoId::FontCellSize, this, SIZE{Format().m_logFont.lfWidth, Format().m_logFont.lfHeight},
                            size);
    EditFormat format = Format();
    format.m_logFont.lfWidth = size.cx;
    format.m_logFont.lfHeight = -AbsLong(size.cy);
    SetFormat(format);
    MarkLayoutChanged();
}

void CEditNode::SetBold(BOOL bold, CEditUndoRecord* undo)
{
    const LONG weight = bold ? FW_BOLD : FW_NORMAL;
    if (undo)
        undo->AddValueChange(UndoId::Weight, this, Format().m_logFont.lfWeight, weight);
    ChangeFormat()->m_logFont.lfWeight = weight;
    MarkLayoutChanged();
}

void CEditNode::SetItalic(BOOL italic, CEditUndoRecord* undo)
{
    const BYTE value = italic ? 1 : 0;
    if (undo)
        undo->AddValueChange(UndoId::Italic, this, Format().m_logFont.lfItalic, value);
    ChangeFormat()->m_logFont.lfItalic = value;
    MarkLayoutChanged();
}

BOOL CEditNode::SetFontFace(const char* face, CEditUndoRecord* undo)
{
    if (!face)
        return FALSE;
    const LOGFONTA before = Format().m_logFont;
    LOGFONTA after = before;
    if (!FillLogFontFromFace(&after, face))
        return FALSE;
    ChangeFormat()->m_logFont = after;
    if (undo)
        undo->AddBlockChange(UndoId::Face, this, before, after);
    MarkLayoutChanged();
    return TRUE;
}

void CEditNode::SetColor(COLORREF color, CEditUndoRecord* undo)
{
    if (undo)
        undo->AddValueChange(UndoId::Color, this, static_cast<LONG>(Format().m_crColor), static_cast<LONG>(color));
    ChangeFormat()->m_crColor = color;
}

void CEditNode::SetBackground(COLORREF color, CEditUndoRecord* undo)
{
    if (undo)
        undo->AddValueChange(UndoId::Background, this, static_cast<LONG>(Format().m_crBackground),
                             static_cast<LONG>(color));
    ChangeFormat()->m_crBackground = color;
}

void CEditNode::SetBackgroundPattern(LONG pattern, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBackgroundPattern, pattern, UndoId::BackgroundPattern, undo, FALSE);
}

void CEditNode::SetExpanded(BOOL on, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nFontStretch, on ? 2 : 0, UndoId::StretchExpanded, undo, TRUE);
}

void CEditNode::SetCondensed(BOOL on, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nFontStretch, on ? 1 : 0, UndoId::StretchCondensed, undo, TRUE);
}

void CEditNode::SetSubscript(BOOL on, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBaselineShift, on ? 1 : 0, UndoId::BaselineSubscript, undo, TRUE);
}

void CEditNode::SetSuperscript(BOOL on, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBaselineShift, on ? 2 : 0, UndoId::BaselineSuperscript, undo, TRUE);
}

void CEditNode::SetLogFont(const LOGFONTA& font, CEditUndoRecord* undo)
{
    LOGFONTA value = font;
    // A face without its terminating NUL is cut at a whole character.
    if (!std::memchr(font.lfFaceName, 0, LF_FACESIZE)) {
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, font.lfFaceName, LF_FACESIZE);
        CopyFaceName(value.lfFaceName, LF_FACESIZE, face);
    }
    if (undo)
        undo->AddBlockChange(UndoId::LogFont, this, Format().m_logFont, value);
    ChangeFormat()->m_logFont = value;
    MarkLayoutChanged();
}

void CEditNode::SetUnderlineKind(LONG kind, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nUnderlineKind, kind, UndoId::UnderlineKind, undo, FALSE);
}

void CEditNode::SetUnderlineWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nUnderlineWidth, width, UndoId::UnderlineWidth, undo, FALSE);
}

void CEditNode::SetLineThroughKind(LONG kind, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nLineThroughKind, kind, UndoId::LineThroughKind, undo, FALSE);
}

void CEditNode::SetLineThroughWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nLineThroughWidth, width, UndoId::LineThroughWidth, undo, FALSE);
}

void CEditNode::SetBorderKind(LONG kind, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBorderKind, kind, UndoId::BorderKind, undo, FALSE);
}

void CEditNode::SetBorderWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBorderWidth, width, UndoId::BorderWidth, undo, FALSE);
}

void CEditNode::SetBeforeEdgeKind(LONG kind, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBeforeEdgeKind, kind, UndoId::BeforeEdgeKind, undo, FALSE);
}

void CEditNode::SetBeforeEdgeWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nBeforeEdgeWidth, width, UndoId::BeforeEdgeWidth, undo, FALSE);
}

void CEditNode::SetAfterEdgeKind(LONG kind, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nAfterEdgeKind, kind, UndoId::AfterEdgeKind, undo, FALSE);
}

void CEditNode::SetAfterEdgeWidth(LONG width, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nAfterEdgeWidth, width, UndoId::AfterEdgeWidth, undo, FALSE);
}

void CEditNode::SetKasenStyle(LONG style, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nKasenStyle, style, UndoId::KasenStyle, undo, TRUE);
}

void CEditNode::SetKasenFontSize(LONG size, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nKasenFontSize, size, UndoId::KasenFontSize, undo, TRUE);
}

void CEditNode::SetKasenFaceName(const char* face, CEditUndoRecord* undo)
{
    char before[kFaceNameSize];
    std::memcpy(before, Format().m_szKasenFaceName, kFaceNameSize);
    ChangeFormat()->SetLabelFaceName(face);
    if (undo)
        undo->AddStringChange(UndoId::KasenFaceName, this, before, Format().m_szKasenFaceName);
    MarkLayoutChanged();
}

void CEditNode::SetKasenForcedNumber(LONG number, CEditUndoRecord* undo)
{
    SetRecorded(&EditFormat::m_nKasenForcedNumber, number, UndoId::KasenForcedNumber, undo, TRUE);
}

void CEditNode::SetKasenLabel(const CStringW& label, CEditUndoRecord* undo)
{
    if (undo)
        undo->AddWideStringChange(UndoId::KasenLabel, this, Format().m_strKasenLabel, label);
    ChangeFormat()->m_strKasenLabel = label;
    MarkLayoutChanged();
}
