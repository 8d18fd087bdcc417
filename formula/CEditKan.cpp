#include "formula/CEditKan.h"

#include "formula/CEditKunten.h"
#include "formula/InlinePartLayout.h"
#include "elements/Units.h"
#include "platform/Archive.h"
#include "model/CEditCaret.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditSentence.h"
#include "model/CInstalledFontList.h"
#include "model/KasenRenbanNumbering.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/CFontDefaults.h"
#include "model/EditKinds.h"
#include "platform/CDC.h"
#include "platform/Exceptions.h"
#include "platform/GdiObject.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_SERIAL(CEditKan, CEditContainer, 1)

namespace {

constexpr WCHAR kIdeographicSpace = 0x3000;
constexpr WCHAR kCircle = 0x25CB;  // "○", a third of the kanji's height
constexpr WCHAR kReMark = 0x30EC;  // "レ", drawn from the external-character face
constexpr char kGaijiFace[] = "Korvane Gaiji";
constexpr char kVerticalGaijiFace[] = "@Korvane Gaiji";
constexpr LONG kAdvanceBracket = 40;
constexpr LONG kAdvanceKanji = 50;
constexpr LONG kAdvanceMark = 60;
constexpr LONG kReturnMarkCapacity = 2;
// The numbering label is set turned like vertical text.
constexpr LONG kLabelEscapement = 2700;
// Half a point, the rule beside the cell of a type B block.
constexpr LONG kCellRulePoints = 5;

// The kind of each part in order, type A and type B.
constexpr DWORD kPartKindsA[] = {kKindEditKunten, kKindEditKunten, kKindEditOkurigana, kKindEditOkurigana,
                                 kKindEditKunten, kKindEditKunten, kKindEditKunten};
constexpr DWORD kPartKindsB[] = {kKindEditKunten, kKindEditKunten, kKindEditOkurigana, kKindEditOkurigana,
                                 kKindEditKunten};

// A share of the kanji's height for the kana and the marks, at the
// half-point precision in which the file writes type sizes: a share the
// file cannot hold (185 units, half of 10.5pt) would reopen smaller (176)
// than it was shown.
LONG ShareOf(LONG height, int divisor)
{
    return RoundToHalfPoints(height / divisor);
}

LONG HalfOf(LONG height)
{
    return ShareOf(height, 2);
}

// The punctuation circle's height.
LONG ThirdOf(LONG height)
{
    return ShareOf(height, 3);
}

CEditKanCR* NewLineEnd(LONG height)
{
    auto* lineEnd = new CEditKanCR;
    lineEnd->ChangeFormat()->m_logFont.lfHeight = height;
    return lineEnd;
}

std::unique_ptr<CEditKunten> NewKunten(LONG markKind, LONG advance, LONG lineEndHeight)
{
    auto part = std::make_unique<CEditKunten>();
    part->m_nMarkKind = markKind;
    part->m_nAdvancePercent = advance;
    part->AppendChild(NewLineEnd(lineEndHeight));
    return part;
}

std::unique_ptr<CEditOkurigana> NewKana(BOOL endAlign)
{
    auto part = std::make_unique<CEditOkurigana>();
    part->m_bEndAlign = endAlign;
    part->ChangeFormat()->m_logFont.lfHeight = HalfOf(part->Format().m_logFont.lfHeight);
    part->AppendChild(NewLineEnd(HalfOf(CEditKanCR().Format().m_logFont.lfHeight)));
    return part;
}

void SetFace(CEditNode& node, const char* face)
{
    EditFormat format = node.Format();
    std::strncpy(format.m_logFont.lfFaceName, face, LF_FACESIZE - 1);
    format.m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    node.SetFormat(format);
    node.MarkLayoutChanged();
}

void PlacePart(CEditNode* part, LONG x, LONG top, LONG page, BOOL vertical)
{
    if (!part)
        return;
    CEditLayoutParams record = inline_parts::PlacementRecord(*part, x, top, page);
    part->Place(&record, vertical);
    part->SetHitRect(RECT{x, top, x + part->m_nWidth, top + part->m_nHeight});
}

// Undo and redo of a type switch set the type through the replay.
const bool kTypeRegistered = [] {
    CEditUndoReplay::RegisterIntegerProperty(UndoId::KanbunType, kKindEditKan, [](CEditNode* node, LONG value) {
        if (auto* block = dynamic_cast<CEditKan*>(node))
            block->m_nKanType = value;
    });
    return true;
}();

} // namespace

CEditKan::CEditKan() : CEditContainer(kKindEditKan), m_cell(kIdeographicSpace) {}

CEditKan::~CEditKan() = default;

BOOL CEditKan::IsWholeAs(const CQVXMLNode& block, BOOL typeB)
{
    const DWORD* kinds = typeB ? kPartKindsB : kPartKindsA;
    const int count = typeB ? kPartCountB : kPartCountA;
    if (block.GetChildCount() != count)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const CQVXMLNode* part = block.GetChildAt(i);
        if (!part || part->m_nKind != kinds[i])
            return FALSE;
        const CQVXMLNode* last = part->GetLastChild();
        if (!last || last->m_nKind != kKindEditKanCR)
            return FALSE;
    }
    return TRUE;
}

BOOL CEditKan::IsWhole() const
{
    return IsWholeAs(*this, IsTypeB());
}

BOOL CEditKan::IsLocked() const
{
    const CEditContainer* kanji = PartAt(PartKind::kKanji);
    const auto* first = kanji ? static_cast<const CEditNode*>(kanji->GetFirstChild()) : nullptr;
    return first && !first->m_bCaretStop;
}

int CEditKan::IndexOf(PartKind part) const
{
    switch (part) {
    case PartKind::kOpenBracket: return 0;
    case PartKind::kKanji: return 1;
    case PartKind::kRightKana: return 2;
    case PartKind::kLeftKana: return 3;
    case PartKind::kPunctuation: return IsTypeB() ? -1 : 4;
    case PartKind::kReturnMark: return IsTypeB() ? 4 : 5;
    case PartKind::kCloseBracket: return IsTypeB() ? -1 : 6;
    }
    return -1;
}

CEditContainer* CEditKan::PartAt(PartKind part) const
{
    const int index = IndexOf(part);
    if (index < 0 || !IsWhole())
        return nullptr;
    return FromNode(GetChildAt(index));
}

CEditKunten* CEditKan::GetOpenBracketPart() const
{
    return static_cast<CEditKunten*>(PartAt(PartKind::kOpenBracket));
}

CEditKunten* CEditKan::GetKanjiPart() const
{
    return static_cast<CEditKunten*>(PartAt(PartKind::kKanji));
}

CEditOkurigana* CEditKan::GetRightKanaPart() const
{
    return static_cast<CEditOkurigana*>(PartAt(PartKind::kRightKana));
}

CEditOkurigana* CEditKan::GetLeftKanaPart() const
{
    return static_cast<CEditOkurigana*>(PartAt(PartKind::kLeftKana));
}

CEditKunten* CEditKan::GetPunctuationPart() const
{
    return static_cast<CEditKunten*>(PartAt(PartKind::kPunctuation));
}

CEditKunten* CEditKan::GetReturnMarkPart() const
{
    return static_cast<CEditKunten*>(PartAt(PartKind::kReturnMark));
}

CEditKunten* CEditKan::GetCloseBracketPart() const
{
    return static_cast<CEditKunten*>(PartAt(PartKind::kCloseBracket));
}

CEditNode* CEditKan::GetKanji() const
{
    CEditKunten* part = GetKanjiPart();
    return part ? static_cast<CEditNode*>(part->GetFirstChild()) : nullptr;
}

BOOL CEditKan::BuildParts(BOOL typeB, CEditKanChar* kanji)
{
    std::unique_ptr<CEditKanChar> ownedKanji(kanji);
    try {
        DeleteAllChildren();
        m_nKanType = typeB ? 1 : 0;
        const LONG full = CEditKanCR().Format().m_logFont.lfHeight;
        const LONG half = HalfOf(full);
        auto append = [this](std::unique_ptr<CEditContainer> part) {
            if (AppendChild(part.get()) < 0)
                throw std::bad_alloc();
            part.release();
        };
        append(NewKunten(1, kAdvanceBracket, full));
        auto kanjiPart = NewKunten(1, kAdvanceKanji, full);
        if (ownedKanji) {
            kanjiPart->InsertChildAt(0, ownedKanji.release());
        }
        append(std::move(kanjiPart));
        append(NewKana(TRUE));
        append(NewKana(FALSE));
        if (!typeB)
            append(NewKunten(1, kAdvanceMark, half));
        append(NewKunten(kReturnMarkCapacity, kAdvanceMark, half));
        if (!typeB)
            append(NewKunten(1, kAdvanceBracket, full));
        MarkLayoutChanged();
        return TRUE;
    } catch (...) {
        return FALSE; // the parts made so far stay
    }
}

BOOL CEditKan::CreateEmptyParts(BOOL typeB)
{
    return BuildParts(typeB, nullptr);
}

BOOL CEditKan::CreatePartsFromChar(const CEditChar* character, BOOL typeB)
{
    auto kanji = std::make_unique<CEditKanChar>();
    if (character) {
        kanji->CopyFrom(*character);
        kanji->MarkLayoutChanged();
    }
    if (!BuildParts(typeB, kanji.release()))
        return FALSE;
    if (typeB)
        m_cell.ChangeFormat()->m_logFont.lfHeight = HalfOf(m_cell.Format().m_logFont.lfHeight);
    return TRUE;
}

BOOL CEditKan::CreatePartsFromText(const CStringW& text, BOOL typeB, const LOGFONTA* font)
{
    auto kanji = std::make_unique<CEditKanChar>(text);
    if (font)
        kanji->ChangeFormat()->m_logFont = *font;
    if (!BuildParts(typeB, kanji.release()))
        return FALSE;
    if (font)
        static_cast<CEditNode*>(GetKanjiPart()->GetLastChild())->ChangeFormat()->m_logFont = *font;
    if (typeB)
        m_cell.ChangeFormat()->m_logFont.lfHeight = HalfOf(m_cell.Format().m_logFont.lfHeight);
    return TRUE;
}

LONG CEditKan::KanjiHeight() const
{
    const CEditNode* kanji = GetKanji();
    return kanji ? kanji->Format().m_logFont.lfHeight : 0;
}

void CEditKan::ApplyKanjiSize(CEditUndoRecord* undo)
{
    const CEditNode* kanji = GetKanji();
    if (!kanji || IsLocked())
        return;
    const LONG w = kanji->Format().m_logFont.lfWidth;
    const LONG h = kanji->Format().m_logFont.lfHeight;
    auto sizeAll = [&](CEditContainer* part, auto heightOf) {
        for (int i = 0; part && i < part->GetChildCount(); ++i) {
            if (CEditNode* child = part->GetEditChild(i))
                child->SetFontSize(SIZE{w, heightOf(*child)}, undo);
        }
    };
    auto full = [h](const CEditNode&) { return h; };
    auto half = [h](const CEditNode&) { return HalfOf(h); };
    sizeAll(PartAt(PartKind::kOpenBracket), full);
    sizeAll(PartAt(PartKind::kCloseBracket), full);
    sizeAll(PartAt(PartKind::kPunctuation), [h](const CEditNode& child) {
        const CStringW& text = child.GetText();
        return text.GetLength() > 0 && text.GetAt(0) == kCircle ? ThirdOf(h) : HalfOf(h);
    });
    sizeAll(PartAt(PartKind::kReturnMark), half);
    sizeAll(PartAt(PartKind::kRightKana), half);
    sizeAll(PartAt(PartKind::kLeftKana), half);
    MarkLayoutChanged();
}

void CEditKan::SetKanType(LONG type, CEditCaret* caret, CEditUndoRecord* undo)
{
    const BOOL toB = type != 0;
    if (toB == IsTypeB() || !IsWhole() || IsLocked())
        return;
    const CEditNode* kanji = GetKanji();
    const LOGFONTA kanjiFont = kanji ? kanji->Format().m_logFont : CEditKanChar().Format().m_logFont;
    const LONG oldType = m_nKanType;
    try {
        if (toB) {
            KeepCaretOutOfRemovedParts(caret);
            // The closing bracket first, so both removals keep their indexes.
            for (int index : {6, 4}) {
                auto* part = static_cast<CEditNode*>(GetChildAt(index));
                if (undo) {
                    part->Detach();
                    undo->AddNodeMove(UndoId::RemoveAtIndex, part, nullptr, index, this, 0, nullptr);
                } else {
                    DeleteChildAt(index);
                }
            }
            EditFormat format = m_cell.Format();
            format.m_logFont = kanjiFont;
            format.m_logFont.lfHeight = HalfOf(kanjiFont.lfHeight);
            m_cell.SetFormat(format);
            m_cell.MarkLayoutChanged();
        } else {
            for (int index : {4, 6}) {
                auto part = std::make_unique<CEditKunten>();
                auto* lineEnd = new CEditKanCR;
                lineEnd->ChangeFormat()->m_logFont = kanjiFont;
                if (index == 4)
                    lineEnd->ChangeFormat()->m_logFont.lfHeight = HalfOf(kanjiFont.lfHeight);
                part->AppendChild(lineEnd);
                InsertChildAt(index, part.get());
                if (undo)
                    undo->AddNodeMove(UndoId::InsertAtIndex, part.get(), nullptr, index, this, 0, nullptr);
                part.release();
            }
        }
        m_nKanType = toB ? 1 : 0;
        if (undo)
            undo->AddValueChange(UndoId::KanbunType, this, oldType, m_nKanType);
    } catch (...) {
    }
    MarkLayoutChanged();
}

void CEditKan::KeepCaretOutOfRemovedParts(CEditCaret* caret)
{
    if (!caret)
        return;
    auto removed = [this](const CEditNode* node) {
        for (PartKind part : {PartKind::kPunctuation, PartKind::kCloseBracket}) {
            const CEditContainer* container = PartAt(part);
            if (node && container && (node == container || container->IsAncestorOf(node)))
                return true;
        }
        return false;
    };
    if (!removed(caret->GetNode()) && !removed(caret->m_pAnchor))
        return;
    CEditNode* kanji = FirstCaretLeaf();
    caret->PutBefore(kanji ? kanji : this);
}

BOOL CEditKan::PartText(PartKind part, CStringW& text) const
{
    text = CStringW();
    const CEditContainer* container = PartAt(part);
    if (!container)
        return FALSE;
    BOOL gaiji = FALSE;
    for (int i = 0; i < container->GetChildCount(); ++i) {
        const auto* child = static_cast<const CEditNode*>(container->GetChildAt(i));
        if (!child || child->m_nKind == kKindEditKanCR)
            break;
        text += child->GetText();
        if (std::strstr(child->Format().m_logFont.lfFaceName, kGaijiFace))
            gaiji = TRUE;
    }
    return gaiji;
}

BOOL CEditKan::GetOpenBracketText(CStringW& text) const
{
    return PartText(PartKind::kOpenBracket, text);
}

BOOL CEditKan::GetCloseBracketText(CStringW& text) const
{
    return PartText(PartKind::kCloseBracket, text);
}

BOOL CEditKan::GetPunctuationText(CStringW& text) const
{
    return PartText(PartKind::kPunctuation, text);
}

BOOL CEditKan::GetReturnMarkText(CStringW& text) const
{
    return PartText(PartKind::kReturnMark, text);
}

void CEditKan::ReplacePartText(PartKind kind, const CStringW& text, const LOGFONTA* font)
{
    CEditContainer* part = PartAt(kind);
    if (!part || IsLocked())
        return;
    try {
        const LOGFONTA vertical = GetDefaultTextFont(TRUE);
        const char* face = font ? font->lfFaceName : vertical.lfFaceName;
        const LONG kanjiHeight = KanjiHeight();
        std::unique_ptr<CEditNode> source(static_cast<CEditNode*>(part->GetFirstChild()));
        source->Detach();
        part->DeleteAllChildren();
        for (int i = 0; i < text.GetLength(); ++i) {
            const WCHAR code = text.GetAt(i);
            auto character = std::make_unique<CEditKanChar>(code);
            character->CopyFormat(*source);
            SetFace(*character, face);
            if (kind == PartKind::kPunctuation) {
                character->ChangeFormat()->m_logFont.lfHeight = code == kCircle ? ThirdOf(kanjiHeight) : HalfOf(kanjiHeight);
                if (code == kReMark)
                    SetFace(*character, kVerticalGaijiFace);
            } else if (kind == PartKind::kReturnMark && code == kReMark) {
                SetFace(*character, kVerticalGaijiFace);
            }
            part->AppendChild(character.release());
        }
        auto lineEnd = std::make_unique<CEditKanCR>();
        lineEnd->CopyFormat(*source);
        SetFace(*lineEnd, vertical.lfFaceName);
        part->AppendChild(lineEnd.release());
    } catch (...) {
    }
    MarkLayoutChanged();
}

void CEditKan::SetOpenBracketText(const CStringW& text, const LOGFONTA* font)
{
    ReplacePartText(PartKind::kOpenBracket, text, font);
}

void CEditKan::SetCloseBracketText(const CStringW& text, const LOGFONTA* font)
{
    ReplacePartText(PartKind::kCloseBracket, text, font);
}

void CEditKan::SetPunctuationText(const CStringW& text, const LOGFONTA* font)
{
    ReplacePartText(PartKind::kPunctuation, text, font);
}

void CEditKan::SetReturnMarkText(const CStringW& text, const LOGFONTA* font)
{
    ReplacePartText(PartKind::kReturnMark, text, font);
}

void CEditKan::LockParts(BOOL lock)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CEditNode* part = GetEditChild(i)) {
            part->SetCaretStopAll(!lock);
            part->m_bCaretStop = 0;
        }
    }
}

void CEditKan::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        DeleteBoxes();
        if (!IsVisible() || !IsWhole())
            return;
        auto record = [params] { return inline_parts::MeasureRecord(params); };
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditLayoutParams child = record();
            if (CEditNode* part = GetEditChild(i))
                part->Measure(dc, mapper, &child);
        }
        CEditLayoutParams cell = record();
        m_cell.Measure(dc, mapper, &cell);
        const CEditContainer* kanji = PartAt(PartKind::kKanji);
        PartAt(PartKind::kRightKana)->m_nHeight = kanji->m_nHeight;
        PartAt(PartKind::kLeftKana)->m_nHeight = kanji->m_nHeight;
        m_nWidth = 2 * kanji->m_nWidth;
        m_nHeight = 3 * kanji->m_nHeight;
        m_nAscent = kanji->m_nAscent + kanji->m_nHeight;
        m_nCentre = kanji->m_nCentre + kanji->m_nHeight;
        m_bDirty = 0;
    } catch (...) {
    }
}

void CEditKan::Place(CEditLayoutParams* params, BOOL vertical)
{
    try {
        if (!params || GetChildCount() == 0 || !IsWhole())
            return;
        const LONG x = params->m_nPenX;
        const LONG top = params->m_nLineTop + params->m_nLineAscent - m_nAscent;
        const LONG page = params->m_nPage;
        SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
        SetHitRect(BoxRect());
        m_nPage = page;
        const CEditContainer* kanji = PartAt(PartKind::kKanji);
        const LONG kw = kanji->m_nWidth;
        const LONG kh = kanji->m_nHeight;
        CEditContainer* open = PartAt(PartKind::kOpenBracket);
        PlacePart(open, x + kw / 3 - open->m_nWidth, top + kh, page, vertical);
        PlacePart(PartAt(PartKind::kKanji), x + kw / 3, top + kh, page, vertical);
        PlacePart(PartAt(PartKind::kRightKana), x + kw / 3, top, page, vertical);
        PlacePart(PartAt(PartKind::kLeftKana), x + kw / 3, top + 2 * kh, page, vertical);
        CEditContainer* mark = PartAt(PartKind::kReturnMark);
        if (!IsTypeB()) {
            PlacePart(PartAt(PartKind::kPunctuation), x + kw + kw / 3, top + kh, page, vertical);
            PlacePart(mark, x + kw + kw / 3, top + 2 * kh - mark->m_nHeight, page, vertical);
            PlacePart(PartAt(PartKind::kCloseBracket), x + kw + MulDiv(kw, 2, 3), top + kh, page, vertical);
            return;
        }
        const LONG cellX = x + kw + kw / 6 + kw / 3;
        PlacePart(mark, cellX, top + 2 * kh - mark->m_nHeight, page, vertical);
        const LONG cellTop = top + kh + kh / 2;
        CEditLayoutParams cell = inline_parts::PlacementRecord(m_cell, cellX, cellTop, page);
        m_cell.Place(&cell, vertical);
        m_cell.SetBoxRect(RECT{cellX, cellTop, cellX + MulDiv(kw, 2, 3), cellTop + m_cell.m_nHeight});
        m_cell.SetHitRect(m_cell.BoxRect());
    } catch (...) {
    }
}

void CEditKan::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        if (GetChildCount() == 0 || !dc || !mapper)
            return;
        if (IsTypeB()) {
            CEditLayoutParams cellRecord;
            m_cell.Draw(dc, mapper, &cellRecord);
            RECT cell = m_cell.BoxRect();
            mapper->LRectToDRect(&cell);
            SIZE pen{MulDiv(kCellRulePoints, 2540, 720), 0};
            mapper->LSizeToDSize(&pen);
            CPen rule;
            rule.CreatePen(PS_SOLID, pen.cx > 0 ? pen.cx : 1, RGB(0, 0, 0));
            CPen* previous = dc->SelectObject(&rule);
            dc->MoveTo(cell.right, cell.top);
            dc->LineTo(cell.right, cell.bottom);
            dc->SelectObject(previous);
        }
        inline_parts::DrawParts(*this, dc, mapper);
        if (Format().m_nBeforeEdgeKind != 0)
            DrawBeforeEdgeLine(dc, mapper);
        if (Format().m_nKasenStyle > 0 && (m_nEditReserved & CEditSentence::kRunStart))
            DrawNumberLabel(dc, mapper);
    } catch (...) {
    }
}

void CEditKan::DrawNumberLabel(CDC* dc, CEditMapper* mapper)
{
    CEditChar label(KasenRenbanLabelText(*this));
    LOGFONTA font{};
    FindInstalledFont(Format().m_szKasenFaceName, &font);
    font.lfHeight = -std::abs(Format().m_nKasenFontSize);
    font.lfWidth = 0;
    font.lfEscapement = font.lfOrientation = kLabelEscapement;
    label.ChangeFormat()->m_logFont = font;
    CEditLayoutParams measure;
    label.Measure(dc, mapper, &measure);
    // The label's bottom stands a third down the block, where the
    // before-edge line runs.
    CEditLayoutParams place;
    place.m_nPenX = BoxRect().left;
    place.m_nLineTop = BoxRect().top + (BoxRect().bottom - BoxRect().top) / 3;
    label.Place(&place, mapper->IsVertical());
    const UINT previousAlign = dc->SetTextAlign(TA_BOTTOM);
    CEditLayoutParams draw;
    label.Draw(dc, mapper, &draw);
    dc->SetTextAlign(previousAlign);
}

CEditNode* CEditKan::HitTest(int x, int y, int& side)
{
    try {
        return inline_parts::HitParts(*this, x, y, side);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditKan::FirstCaretLeaf()
{
    CEditKunten* kanji = GetKanjiPart();
    return kanji ? kanji->FirstCaretLeaf() : nullptr;
}

void CEditKan::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nKanType;
        m_cell.Serialize(ar);
        CEditContainer::Serialize(ar);
        return;
    }
    LONG type = 0;
    ar >> type;
    m_cell.Serialize(ar);
    CEditContainer::Serialize(ar);
    m_nKanType = type;
    // The operations rely on the type's parts in their order.
    if (!IsWholeAs(*this, type != 0))
        throw CArchiveException(CArchiveException::badIndex);
}
