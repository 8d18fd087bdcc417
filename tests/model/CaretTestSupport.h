// Helpers of the caret and editing tests: documents built from text, laid
// out on the recording back end as the root stacks its paragraphs, stand-ins
// for the containers whose own classes the editing operations know only by
// kind (formulas, notes, ruby, kanbun parts, floating blocks), the formula
// and kanbun leaf classes made by name when the program has none yet, nodes
// found by label, and a snapshot of a tree that compares node identity,
// structure and the formats the operations change.
#pragma once

#include "LayoutTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/CKuntenMarkRecord.h"
#include "model/EditTreeChanges.h"
#include "platform/Object.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace caret_test {

using layout_test::kFull;
using layout_test::kHalf;

// ---- Leaf classes made by name

class FakeMathChar : public CEditChar {
public:
    FakeMathChar() : CEditChar(WithKind{kKindEditMathChar}) {}
};
class FakeMathCR : public CEditChar, public CBlockLineRelatedProperties {
public:
    FakeMathCR() : CEditChar(WithKind{kKindEditMathCR}) {}
};
class FakeKanChar : public CEditChar {
public:
    FakeKanChar() : CEditChar(WithKind{kKindEditKanChar}) {}
};
class FakeKanCR : public CEditChar, public CBlockLineRelatedProperties {
public:
    FakeKanCR() : CEditChar(WithKind{kKindEditKanCR}) {}
};

template <class T>
CObject* CreateFake()
{
    return new T;
}

// Registers stand-ins under the formula and kanbun leaf class names that
// the program does not register itself (yet).
inline void EnsureLeafClasses()
{
    static CRuntimeClass classes[] = {
        {"CEditMathChar", int(sizeof(FakeMathChar)), 1, &CreateFake<FakeMathChar>, RUNTIME_CLASS(CEditChar)},
        {"CEditMathCR", int(sizeof(FakeMathCR)), 1, &CreateFake<FakeMathCR>, RUNTIME_CLASS(CEditChar)},
        {"CEditKanChar", int(sizeof(FakeKanChar)), 1, &CreateFake<FakeKanChar>, RUNTIME_CLASS(CEditChar)},
        {"CEditKanCR", int(sizeof(FakeKanCR)), 1, &CreateFake<FakeKanCR>, RUNTIME_CLASS(CEditChar)},
    };
    for (CRuntimeClass& cls : classes) {
        if (!CRuntimeClass::FromName(cls.m_lpszClassName))
            CRuntimeClass::Register(&cls);
    }
}

// ---- Containers known by kind

// A container of the given kind; parts and ruby halves are no caret stops.
class KindContainer : public CEditContainer {
public:
    explicit KindContainer(DWORD kind, BOOL caretStop = TRUE) : CEditContainer(kind) { m_bCaretStop = caretStop; }
};

class TestKunten : public CEditContainer, public CKuntenMarkRecord {
public:
    explicit TestKunten(LONG markKind) : CEditContainer(kKindEditKunten)
    {
        m_nMarkKind = markKind;
        m_bCaretStop = FALSE;
    }
};

using layout_test::TestFloat;

// ---- Building from text

// One node per code unit of text: '|' a line end of lineEndKind, anything
// else a character of charKind.
inline void Fill(CEditNode& parent, std::u16string_view text, DWORD charKind = kKindEditChar,
                 DWORD lineEndKind = kKindEditCR)
{
    for (char16_t c : text) {
        if (c == u'|') {
            CEditNode* lineEnd = lineEndKind == kKindEditCR ? new CEditCR : edit_tree::CreateTextLeaf(lineEndKind);
            parent.AppendChild(lineEnd);
        } else {
            CEditChar* ch = charKind == kKindEditChar ? new CEditChar : edit_tree::CreateTextLeaf(charKind);
            ch->SetText(CStringW(c));
            parent.AppendChild(ch);
        }
    }
}

inline CEditSentence* AddParagraph(CEditNode& root, std::u16string_view text)
{
    auto* p = new CEditSentence;
    Fill(*p, text);
    root.AppendChild(p);
    return p;
}

template <class T>
T* AddContainer(CEditNode& parent, T* container, std::u16string_view text = u"", DWORD charKind = kKindEditChar,
                DWORD lineEndKind = kKindEditCR)
{
    Fill(*container, text, charKind, lineEndKind);
    parent.AppendChild(container);
    return container;
}

// A document root as the paragraphs see it.
class TestRoot : public CEditContainer {
public:
    TestRoot() : CEditContainer(kKindEditPrint) { m_bCaretStop = FALSE; }
};

// ---- Labels

// A character is labelled by its text; a line end by "^" and the label of
// the node before it ("^" alone at the start of its container); any other
// node by "<" and its kind in hexadecimal.
inline std::string Label(const CEditNode* node)
{
    if (!node)
        return "(null)";
    if (HasKindFlag(node->m_nKind, kKindFlagLineEnd)) {
        const auto* previous = dynamic_cast<const CEditNode*>(node->GetPrevSibling());
        return "^" + (previous ? Label(previous) : std::string());
    }
    if (HasKindFlag(node->m_nKind, kKindFlagTextLeaf)) {
        std::string text;
        for (char16_t c : node->TextView())
            text += c < 0x80 ? char(c) : '?';
        return text;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "<%08x", node->m_nKind);
    return buffer;
}

// The first node of the subtree (pre-order) with that label.
inline CEditNode* Find(CEditNode* root, const std::string& label)
{
    if (Label(root) == label)
        return root;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        if (CEditNode* found = Find(root->GetEditChild(i), label))
            return found;
    }
    return nullptr;
}

// The labels of the children, joined.
inline std::string Labels(const CEditNode& parent)
{
    std::string labels;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        if (i)
            labels += ' ';
        labels += Label(parent.GetEditChild(i));
    }
    return labels;
}

// ---- Layout

// Lays every paragraph out in the full width, one below the other, as the
// root does on an endless page.
struct DocumentLayout : layout_test::LayoutDevice {
    void Lay(CEditNode& root, LONG width)
    {
        LONG y = 0;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            CEditNode* child = root.GetEditChild(i);
            CEditLayoutParams measure;
            measure.m_nAvailWidth = width;
            measure.m_nChildAvailWidth = width;
            measure.m_nReserved6 = layout_test::kTallColumn;
            child->Measure(device.dc.get(), &mapper, &measure);
            CEditLayoutParams place;
            place.m_nPenX = 0;
            place.m_nLineTop = y;
            place.m_nLineAscent = child->m_nAscent;
            place.m_nLineCentre = child->m_nCentre;
            place.m_nPage = 1;
            child->Place(&place, FALSE);
            y += child->m_nHeight;
        }
    }
};

// ---- Snapshots

struct NodeState {
    const CEditNode* node;
    const CQVXMLNode* parent;
    DWORD kind;
    std::u16string text;
    LONG height, width, weight;
    BYTE italic;
    std::string face;
    LONG align; // line ends with line properties; -1 otherwise

    bool operator==(const NodeState&) const = default;
};

inline void PrintTo(const NodeState& s, std::ostream* os)
{
    *os << Label(s.node) << "@" << s.node << " h=" << s.height << " i=" << int(s.italic) << " face=" << s.face
        << " align=" << s.align;
}

// The subtree in pre-order with each node's identity, place and format.
inline std::vector<NodeState> Snapshot(const CEditNode& root)
{
    std::vector<NodeState> states;
    auto visit = [&states](const CEditNode& node, auto&& self) -> void {
        const auto* line = dynamic_cast<const CBlockLineRelatedProperties*>(&node);
        states.push_back({&node, node.GetParent(), node.m_nKind, std::u16string(node.TextView()),
                          node.Format().m_logFont.lfHeight, node.Format().m_logFont.lfWidth, node.Format().m_logFont.lfWeight,
                          node.Format().m_logFont.lfItalic, std::string(node.Format().m_logFont.lfFaceName),
                          line ? line->m_nTextAlign : -1});
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (const CEditNode* child = node.GetEditChild(i))
                self(*child, self);
        }
    };
    visit(root, visit);
    return states;
}

// ---- Commands

// Runs one editing command the way the view does: a new step, the change,
// the step pushed when it holds items (else deleted). Returns the
// operation's answer.
template <class Change>
BOOL RunCommand(CEditUndoHistory& history, Change&& change)
{
    auto* step = new CEditUndoRecord;
    const BOOL result = change(step);
    if (step->GetCount() > 0)
        history.PushUndoRecord(step);
    else
        delete step;
    return result;
}

} // namespace caret_test
