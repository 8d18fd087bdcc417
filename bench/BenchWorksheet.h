// The worksheet the benchmarks measure: main questions with sub-questions,
// answer fields, answers and explanations in mixed Japanese and English,
// grown until it has the pages wanted; and the timing helpers they share.
#pragma once

#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/Gdi.h"

#include <functional>
#include <string_view>
#include <vector>

class CDC;
class CEditMapper;
class CEditNode;
class CEditSentence;
class CEditChar;

// A monotonic clock in milliseconds (<chrono> is not used: its unit texts
// do not convert to the program's narrow code page).
double NowMs();
// The value below which the given fraction of the values lie.
double Percentile(std::vector<double> values, double fraction);

// The node before the tenth character of the question text nearest the
// middle of the worksheet (where the benchmarks put the caret); null when
// there is none.
CEditNode* MiddleOfWorksheet(CEditPrint& root);

// Every node of the given kind below node, in document order; a node of the
// kind is not searched further.
template <typename Node>
void CollectNodesOfKind(CEditNode& node, DWORD kind, std::vector<Node*>& out)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kind)
            out.push_back(static_cast<Node*>(child));
        else
            CollectNodesOfKind(*child, kind, out);
    }
}

// The screen of the benchmarks: the offscreen screen installed, the
// drawing resources and the installed-font list made, a memory device
// context and a mapper at the resolution given.
struct BenchDevice {
    explicit BenchDevice(int dpi);
    // A colour bitmap as large as a page of root at the mapper's resolution;
    // size receives its size in pixels.
    void MakePageBitmap(const CEditPrint& root, CBitmap& bitmap, SIZE& size);

    CDC dc;
    CEditMapper mapper;
};

class BenchWorksheet {
public:
    // withPointsLabels: each main question's text ends in a points label.
    explicit BenchWorksheet(bool withPointsLabels);

    CEditPrint& Root() { return m_root; }
    const LOGFONTA& AsciiFont() const { return m_asciiFont; }

    // Called for every paragraph the worksheet adds, with its part kind,
    // after its text: benchmarks add more content through it.
    void SetPartHook(std::function<void(CEditSentence&, LONG kind)> hook) { m_partHook = std::move(hook); }

    // Appends main questions ten at a time, laying the document out after
    // each ten, until it has targetPages pages; then drops trailing
    // paragraphs until it has no more.
    void Grow(CDC& dc, CEditMapper& mapper, LONG targetPages);

private:
    void AddText(CEditSentence& paragraph, std::u16string_view text);
    CEditSentence* AddPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text);
    void AddMainQuestion(LONG mainNo);

    bool m_withPointsLabels;
    std::function<void(CEditSentence&, LONG kind)> m_partHook;
    CEditPrint m_root;
    LOGFONTA m_textFont{};
    LOGFONTA m_asciiFont{};
};

// Lines laid out in a paragraph (or any container), over all its boxes.
long LinesOf(const CEditNode& paragraph);

// Readies the paragraph holding at for keys that wrap and unwrap a line:
// copies of probe are added before the paragraph's last line end, the
// document laid out after each, until one more probe put before at starts a
// new line of the paragraph (and taking it out again ends that line). False
// when no such point was reached.
bool FillUntilProbeWraps(CEditPrint& root, CEditNode& at, const CEditChar& probe, CDC& dc, CEditMapper& mapper);
