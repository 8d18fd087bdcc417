// Character formats and line alignment. A format command changes the
// caret's typing format, which the next typed characters take, and gives
// the same value to the selected nodes through the node setters, each of
// which records its old value in the command's undo step. Which nodes of
// the selection take a format depends on the format and the node's kind
// (characters, formula characters, rubies, kanbun blocks, answers,
// containers). Alignment lives in the line end that closes each line.
#include "editor/CTovikView.h"

#include "editor/CCommandStep.h"
#include "editor/CMainFrame.h"
#include "editor/CommandWalks.h"
#include "editor/CTovikApp.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/PictureMenus.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "formula/CEditMathContainer.h"
#include "model/CEditCR.h"
#include "model/CEditContainer.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>
#include <cstring>

namespace {

using Setter = view_commands::NodeAction;
using view_commands::AppTitle;
using view_commands::ForBaseCharacters;
using view_commands::ForEachChild;
using view_commands::IsWholeParagraph;

const char* const kGaijiFont = "Korvane Gaiji";
const char* const kGaijiFamily = "Korvane";
const char* const kGaijiNotice = "外字を入力する際は、外字パレットを使用して下さい。";
const char* const kBadNumber = "数値が正しくありません。";

// (style, width) of the line kinds, in command order from "none".
struct LineStyle {
    LONG style;
    LONG width;
};
constexpr LineStyle kUnderlineKinds[] = {{0, 0}, {1, 1}, {2, 1}, {1, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
constexpr LineStyle kLineThroughKinds[] = {{0, 0}, {1, 1}, {2, 1}, {1, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
constexpr LineStyle kFrameKinds[] = {{0, 1}, {1, 1}, {2, 1}, {1, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};

bool IsCharacter(DWORD kind) { return HasKindFlag(kind, kKindFlagTextLeaf); }
bool IsFormulaNode(DWORD kind) { return HasKindFlag(kind, kKindFlagMath); }

// Which children of the selection a format reaches besides plain
// characters.
enum class RubyReach { None, BaseOutsideFormula, WholeBase };
struct Reach {
    bool formulaCharacters = false;
    RubyReach ruby = RubyReach::None;
    bool kanjiPart = false;
    bool answerChildren = false;
};

constexpr Reach kWeightReach{true, RubyReach::BaseOutsideFormula, true, true};
constexpr Reach kLineThroughReach{false, RubyReach::WholeBase, false, false};
constexpr Reach kBackgroundReach{true, RubyReach::WholeBase, false, false};
constexpr Reach kShapeReach{false, RubyReach::BaseOutsideFormula, false, false};
constexpr Reach kFrameReach{false, RubyReach::None, false, false};
constexpr Reach kTextColorReach{true, RubyReach::WholeBase, false, false};

void ApplyByReach(CEditNode& child, const Reach& reach, const Setter& set)
{
    const DWORD kind = child.m_nKind;
    if (IsCharacter(kind)) {
        if (!IsFormulaNode(kind) || reach.formulaCharacters)
            set(child);
    } else if (kind == kKindEditRuby) {
        if (reach.ruby != RubyReach::None)
            ForBaseCharacters(child, reach.ruby == RubyReach::BaseOutsideFormula, set);
    } else if (kind == kKindEditKan) {
        if (reach.kanjiPart)
            ForEachChild(static_cast<CEditKan&>(child).GetKanjiPart(), set);
    } else if (kind == kKindEditCyukai) {
        if (reach.answerChildren)
            ForEachChild(&child, set);
    }
}

// Underline kinds: characters carry an underline, a ruby both itself and
// its base characters, a kanbun block its before edge, answers and other
// containers their after edge.
void ApplyUnderline(CEditNode& child, LONG style, LONG width, CEditUndoRecord* undo)
{
    auto underline = [&](CEditNode& node) {
        node.SetUnderlineKind(style, undo);
        node.SetUnderlineWidth(width, undo);
        if (style == 0)
            node.SetKasenStyle(0, undo);
    };
    const DWORD kind = child.m_nKind;
    if (IsCharacter(kind)) {
        underline(child);
    } else if (kind == kKindEditRuby) {
        underline(child);
        ForBaseCharacters(child, false, underline);
    } else if (kind == kKindEditKan) {
        child.SetBeforeEdgeKind(style, undo);
        child.SetBeforeEdgeWidth(width, undo);
        if (style == 0)
            child.SetKasenStyle(0, undo);
    } else if (HasKindFlag(kind, kKindFlagContainer)) {
        child.SetAfterEdgeKind(style, undo);
        child.SetAfterEdgeWidth(width, undo);
        if (style == 0)
            child.SetKasenStyle(0, undo);
    }
}

// The node whose underline and line-through the buttons show: the one
// before the caret, else the caret node.
const CEditNode* DecorationSource(const CEditNode* caretNode)
{
    if (!caretNode)
        return nullptr;
    const CEditNode* previous = CQVXMLNode::AsEditNode(caretNode->GetPrevSibling());
    return previous ? previous : caretNode;
}


} // namespace

void CTovikView::MapFormatCommands()
{
    auto check = [](bool on) { return on ? 1 : 0; };
    MapCommand(ID_BOLD, [this] { OnBold(); });
    MapUpdate(ID_BOLD, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_logFont.lfWeight > 400)); });
    MapCommand(ID_ITALIC, [this] { OnItalic(); });
    MapUpdate(ID_ITALIC, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_logFont.lfItalic != 0)); });
    MapCommandRange(ID_UNDERLINE_FIRST, ID_UNDERLINE_LAST, [this](UINT id) { OnUnderlineKind(id); });
    MapCommandRange(ID_LINE_THROUGH_FIRST, ID_LINE_THROUGH_LAST, [this](UINT id) { OnLineThroughKind(id); });
    MapCommandRange(ID_TEXTCOLOR_FIRST, ID_TEXTCOLOR_LAST, [this](UINT id) { OnTextColor(id); });
    MapCommandRange(ID_BACKCOLOR_FIRST, ID_BACKCOLOR_LAST, [this](UINT id) { OnBackColor(id); });
    MapCommandRange(ID_SHADING_FIRST, ID_SHADING_LAST, [this](UINT id) { OnHatch(id); });
    MapCommandRange(ID_FRAME_FIRST, ID_FRAME_WAVE, [this](UINT id) { OnFrameKind(id); });
    MapCommand(ID_CONDENSED, [this] { OnCondensed(); });
    MapUpdate(ID_CONDENSED, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_nFontStretch == 1)); });
    MapCommand(ID_EXPANDED, [this] { OnExpanded(); });
    MapUpdate(ID_EXPANDED, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_nFontStretch == 2)); });
    MapCommand(ID_SUBSCRIPT, [this] { OnSubscript(); });
    MapUpdate(ID_SUBSCRIPT, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_nBaselineShift == 1)); });
    MapCommand(ID_SUPERSCRIPT, [this] { OnSuperscript(); });
    MapUpdate(ID_SUPERSCRIPT, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_nBaselineShift == 2)); });
    MapUpdate(ID_FRAME_LINE, [this, check](CCmdUI* ui) { ui->SetCheck(check(m_caret.m_nBorderKind != 0)); });
    MapUpdate(ID_UNDERLINE, [this, check](CCmdUI* ui) {
        if (const CEditNode* source = DecorationSource(m_caret.GetNode()))
            ui->SetCheck(check(source->Format().m_nUnderlineKind != 0));
    });
    MapUpdate(ID_LINE_THROUGH, [this, check](CCmdUI* ui) {
        if (const CEditNode* source = DecorationSource(m_caret.GetNode()))
            ui->SetCheck(check(source->Format().m_nLineThroughKind != 0));
    });
    MapControl(ID_FONT_NAME, CBN_SELCHANGE, [this] { OnFontFaceChange(); });
    MapControl(ID_FONT_SIZE, CBN_SELCHANGE, [this] { OnFontSizeChange(); });
    MapNotify(ID_FONT_SIZE, NM_FORMAT_ENTER, [this](NMHDR*, LRESULT* result) {
        if (result)
            *result = 1;
        OnFontSizeChange();
    });
    MapNotify(ID_FONT_SIZE, NM_FORMAT_SHOW_SIZE, [this](NMHDR*, LRESULT* result) { OnSyncFormatBar(result); });

    struct Alignment {
        UINT id;
        LONG value;
        const char* horizontal;
        const char* vertical;
    };
    static const Alignment alignments[] = {
        {ID_ALIGN_LEFT, 0, "左寄せ", "上寄せ"},      {ID_ALIGN_TOP, 0, "左寄せ", "上寄せ"},
        {ID_ALIGN_RIGHT, 2, "右寄せ", "下寄せ"},     {ID_ALIGN_BOTTOM, 2, "右寄せ", "下寄せ"},
        {ID_ALIGN_CENTER, 1, nullptr, nullptr},      {ID_ALIGN_JUSTIFY, 3, nullptr, nullptr},
        {ID_ALIGN_DISTRIBUTE, 4, nullptr, nullptr},  {ID_ALIGN_BULLETED, 5, nullptr, nullptr},
    };
    for (const Alignment& a : alignments) {
        MapCommand(a.id, [this, value = a.value] { SetLineAlignment(value, value == 0); });
        MapUpdate(a.id, [this, a](CCmdUI* ui) { UpdateAlignment(ui, a.value, a.horizontal, a.vertical); });
    }
}

// ---- The common walk -------------------------------------------------------------------

void CTovikView::FinishFormatCommand()
{
    MarkDocumentModified();
    if (CEditNode* node = m_caret.GetNode())
        node->MarkParagraphModified(TRUE);
    Relayout();
}

void CTovikView::ApplyToSelection(const std::function<void(CEditNode&, CEditUndoRecord*)>& apply)
{
    try {
        CEditNode* parent = m_caret.GetSelectionParent();
        int first = 0, last = 0;
        if (!m_caret.m_pAnchor || !m_caret.GetNode() || !parent || !m_caret.GetSelectionRange(first, last))
            return;
        CCommandStep step(GetUndoHistory());
        for (int i = first; i <= last; ++i) {
            if (CEditNode* child = parent->GetEditChild(i))
                apply(*child, step.Record());
        }
        step.Push();
        FinishFormatCommand();
    } catch (...) {
    }
}

void CTovikView::OnBold()
{
    LONG& weight = m_caret.m_logFont.lfWeight;
    weight = weight == 700 ? 400 : 700;
    const BOOL bold = weight == 700;
    ApplyToSelection([bold](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kWeightReach, [&](CEditNode& node) { node.SetBold(bold, undo); });
    });
}

void CTovikView::OnItalic()
{
    m_caret.m_logFont.lfItalic = m_caret.m_logFont.lfItalic ? 0 : 1;
    const BOOL italic = m_caret.m_logFont.lfItalic;
    ApplyToSelection([italic](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kWeightReach, [&](CEditNode& node) { node.SetItalic(italic, undo); });
    });
}

void CTovikView::OnUnderlineKind(UINT id)
{
    if (id < ID_UNDERLINE_FIRST || id > ID_UNDERLINE_LAST)
        return;
    const LineStyle kind = kUnderlineKinds[id - ID_UNDERLINE_FIRST];
    ApplyToSelection([kind](CEditNode& child, CEditUndoRecord* undo) {
        ApplyUnderline(child, kind.style, kind.width, undo);
    });
}

void CTovikView::OnLineThroughKind(UINT id)
{
    if (id < ID_LINE_THROUGH_FIRST || id > ID_LINE_THROUGH_LAST)
        return;
    const LineStyle kind = kLineThroughKinds[id - ID_LINE_THROUGH_FIRST];
    ApplyToSelection([kind](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kLineThroughReach, [&](CEditNode& node) {
            node.SetLineThroughKind(kind.style, undo);
            node.SetLineThroughWidth(kind.width, undo);
        });
    });
}

void CTovikView::OnBackColor(UINT id)
{
    const int index = FindColorMenuItem(id);
    if (index < 0 || id < ID_BACKCOLOR_FIRST || id > ID_BACKCOLOR_LAST)
        return;
    const COLORREF color = ColorMenuRows(1)[size_t(index)].value;
    m_caret.m_crBackground = color;
    ApplyToSelection([color](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kBackgroundReach, [&](CEditNode& node) { node.SetBackground(color, undo); });
    });
}

void CTovikView::OnHatch(UINT id)
{
    const int index = FindShadingMenuItem(id);
    if (index < 0)
        return;
    // The "none" row draws sample 0; the pattern of no hatch is -1.
    const LONG sample = LONG(ShadingMenuRows()[size_t(index)].value);
    const LONG pattern = id == ID_SHADING_FIRST ? -1 : sample;
    ApplyToSelection([pattern](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kShapeReach, [&](CEditNode& node) { node.SetBackgroundPattern(pattern, undo); });
    });
}

void CTovikView::OnFrameKind(UINT id)
{
    if (id < ID_FRAME_FIRST || id > ID_FRAME_WAVE)
        return;
    const LineStyle kind = kFrameKinds[id - ID_FRAME_FIRST];
    m_caret.m_nBorderKind = kind.style;
    m_caret.m_nBorderWidth = kind.width;
    ApplyToSelection([kind](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kFrameReach, [&](CEditNode& node) {
            node.SetBorderKind(kind.style, undo);
            node.SetBorderWidth(kind.width, undo);
        });
    });
}

void CTovikView::OnCondensed()
{
    m_caret.m_nFontStretch = m_caret.m_nFontStretch == 1 ? 0 : 1;
    const BOOL on = m_caret.m_nFontStretch == 1;
    ApplyToSelection([on](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kShapeReach, [&](CEditNode& node) { node.SetCondensed(on, undo); });
    });
}

void CTovikView::OnExpanded()
{
    m_caret.m_nFontStretch = m_caret.m_nFontStretch == 2 ? 0 : 2;
    const BOOL on = m_caret.m_nFontStretch == 2;
    ApplyToSelection([on](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kShapeReach, [&](CEditNode& node) { node.SetExpanded(on, undo); });
    });
}

void CTovikView::OnSubscript()
{
    m_caret.m_nBaselineShift = m_caret.m_nBaselineShift == 1 ? 0 : 1;
    const BOOL on = m_caret.m_nBaselineShift == 1;
    ApplyToSelection([on](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kShapeReach, [&](CEditNode& node) { node.SetSubscript(on, undo); });
    });
}

void CTovikView::OnSuperscript()
{
    m_caret.m_nBaselineShift = m_caret.m_nBaselineShift == 2 ? 0 : 2;
    const BOOL on = m_caret.m_nBaselineShift == 2;
    ApplyToSelection([on](CEditNode& child, CEditUndoRecord* undo) {
        ApplyByReach(child, kShapeReach, [&](CEditNode& node) { node.SetSuperscript(on, undo); });
    });
}

// Text colour takes its range from the anchor and the caret node
// themselves: from the lower index up to the higher one, which is left out
// when it is above 0.
void CTovikView::OnTextColor(UINT id)
{
    const int index = FindColorMenuItem(id);
    if (index < 0 || id < ID_TEXTCOLOR_FIRST || id > ID_TEXTCOLOR_LAST)
        return;
    const COLORREF color = ColorMenuRows(0)[size_t(index)].value;
    m_caret.m_crColor = color;
    try {
        CEditNode* node = m_caret.GetNode();
        CEditNode* anchor = m_caret.m_pAnchor;
        CEditNode* parent = node ? node->GetEditParent() : nullptr;
        if (!node || !anchor || !parent)
            return;
        int first = anchor->GetIndexInParent();
        int last = node->GetIndexInParent();
        if (first > last)
            std::swap(first, last);
        if (last > 0)
            --last;
        CCommandStep step(GetUndoHistory());
        for (int i = first; i <= last; ++i) {
            if (CEditNode* child = parent->GetEditChild(i))
                ApplyByReach(*child, kTextColorReach, [&](CEditNode& n) { n.SetColor(color, step.Record()); });
        }
        step.Push();
        FinishFormatCommand();
    } catch (...) {
    }
}

// ---- Font face and size from the format bar ---------------------------------------------

void CTovikView::OnFontFaceChange()
{
    try {
        CMainFrame* frame = GetMainFrame();
        const int selected = frame ? frame->GetFormatBar().GetFontNameCombo().GetCurSel() : -1;
        LOGFONTA font{};
        if (selected < 0 || GetInstalledFont(selected, &font) < 0)
            return;
        LOGFONTA& typing = m_caret.m_logFont;
        typing.lfCharSet = font.lfCharSet;
        typing.lfOutPrecision = font.lfOutPrecision;
        typing.lfClipPrecision = font.lfClipPrecision;
        typing.lfQuality = font.lfQuality;
        typing.lfPitchAndFamily = font.lfPitchAndFamily;
        std::memcpy(typing.lfFaceName, font.lfFaceName, sizeof typing.lfFaceName);
        if (m_caret.m_pAnchor) {
            if (std::strstr(font.lfFaceName, kGaijiFont)) {
                vako::ui::ShowMessageBox(kGaijiNotice, AppTitle(), MB_ICONINFORMATION);
            } else {
                const char* face = font.lfFaceName;
                ApplyToSelection([face](CEditNode& child, CEditUndoRecord* undo) {
                    const DWORD kind = child.m_nKind;
                    if (IsCharacter(kind))
                        child.SetFontFaceAll(face, TRUE, TRUE, undo);
                    else if (kind == kKindEditRuby)
                        ForBaseCharacters(child, true, [&](CEditNode& ch) { ch.SetFontFaceAll(face, TRUE, TRUE, undo); });
                    else if (kind == kKindEditCyukai || kind == kKindEditKan)
                        child.SetFontFaceAll(face, TRUE, TRUE, undo);
                });
            }
        }
        SetFocus();
    } catch (...) {
    }
}

void CTovikView::OnFontSizeChange()
{
    try {
        CMainFrame* frame = GetMainFrame();
        int height = 0;
        if (!frame)
            return;
        if (!frame->GetFormatBar().GetFontSize(height)) {
            vako::ui::ShowMessageBox(kBadNumber, AppTitle(), MB_ICONINFORMATION);
            return;
        }
        ApplyFontSize(height);
        SetFocus();
    } catch (...) {
    }
}

void CTovikView::ApplyFontSize(int height)
{
    LOGFONTA& typing = m_caret.m_logFont;
    typing.lfHeight = -height;
    typing.lfWidth = 0;
    CEditNode* parent = m_caret.GetSelectionParent();
    int first = 0, last = 0;
    if (!m_caret.GetNode() || !m_caret.m_pAnchor || !parent || !m_caret.GetSelectionRange(first, last))
        return;
    CCommandStep step(GetUndoHistory());
    CEditUndoRecord* undo = step.Record();
    const bool whole = IsWholeParagraph(parent, first, last) && !std::strstr(typing.lfFaceName, kGaijiFamily);
    if (whole) {
        GetFontDefaults().SetDefaultTextFont(typing, m_mapper.IsVertical());
        GetFontDefaults().SetDefaultTextSize(-height);
    }
    const SIZE size{0, height};
    for (int i = first; i <= last; ++i) {
        CEditNode* child = parent->GetEditChild(i);
        if (!child)
            continue;
        const DWORD kind = child->m_nKind;
        if (IsCharacter(kind)) {
            child->SetFontSize(size, undo);
        } else if (kind == kKindEditRuby) {
            ForBaseCharacters(*child, true, [&](CEditNode& ch) { ch.SetFontSize(size, undo); });
        } else if (IsFormulaNode(kind) && HasKindFlag(kind, kKindFlagContainer)) {
            child->SetFontSize(size, undo);
            if (auto* formula = dynamic_cast<CEditMathContainer*>(child))
                formula->SetFontSizeAll(undo);
        } else if (kind == kKindEditKan) {
            auto& block = static_cast<CEditKan&>(*child);
            ForEachChild(block.GetKanjiPart(), [&](CEditNode& ch) { ch.SetFontSize(size, undo); });
            block.ApplyKanjiSize(undo);
        } else {
            child->SetFontSizeSubtree(size, TRUE, undo);
        }
    }
    if (whole) {
        CEditNode* lineEnd = parent->GetEditChild(parent->GetChildCount() - 1);
        if (lineEnd && HasKindFlag(lineEnd->m_nKind, kKindFlagLineEnd))
            lineEnd->SetLogFont(typing, undo);
    }
    step.Push();
    FinishFormatCommand();
}

void CTovikView::OnSyncFormatBar(LRESULT* result)
{
    if (result)
        *result = 1;
    CMainFrame* frame = GetMainFrame();
    if (!frame || !m_caret.GetNode())
        return;
    frame->GetFormatBar().SelectFontName(m_caret.m_logFont.lfFaceName);
    frame->GetFormatBar().SetFontSize(std::abs(m_caret.m_logFont.lfHeight));
}

// ---- Alignment ---------------------------------------------------------------------------

void CTovikView::SetLineAlignment(LONG value, BOOL onlyInParagraph)
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (!node || (onlyInParagraph && !node->FindAncestorByKind(kKindEditSentence, TRUE)))
            return;
        CCommandStep step(GetUndoHistory());
        auto align = [&](CEditNode* lineEnd) {
            auto* cr = dynamic_cast<CEditCR*>(lineEnd);
            if (!cr || cr->m_nTextAlign == value)
                return;
            cr->SetTextAlign(value, step.Record());
            FinishFormatCommand();
        };
        CEditContainer* container = CEditContainer::FromNode(node->GetEditParent());
        if (m_caret.m_pAnchor) {
            int first = 0, last = 0;
            if (container && m_caret.GetSelectionRange(first, last)) {
                CEditNode* previous = nullptr;
                for (int i = first; i <= last; ++i) {
                    CEditNode* child = container->GetEditChild(i);
                    if (!child || !IsCharacter(child->m_nKind))
                        continue;
                    CEditNode* lineEnd = container->LineEndOf(child);
                    if (lineEnd && lineEnd != previous) {
                        align(lineEnd);
                        previous = lineEnd;
                    }
                }
            }
        } else if (container) {
            align(container->LineEndOf(node));
        }
        step.Push();
    } catch (...) {
    }
}

void CTovikView::UpdateAlignment(CCmdUI* cmdUI, LONG value, const char* horizontal, const char* vertical)
{
    if (horizontal)
        cmdUI->SetText(m_mapper.IsVertical() ? vertical : horizontal);
    LONG current = -1;
    CEditNode* node = m_caret.GetNode();
    if (CEditContainer* container = node ? CEditContainer::FromNode(node->GetEditParent()) : nullptr) {
        if (const auto* cr = dynamic_cast<const CEditCR*>(container->LineEndOf(node)))
            current = cr->m_nTextAlign;
    }
    cmdUI->SetCheck(current == value ? 1 : 0);
}
