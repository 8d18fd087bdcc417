#include "model/KasenRenbanNumbering.h"

#include "model/CEditNode.h"
#include "model/Numbering.h"

namespace {

// The (kind, width) pair a node's numbered underline is numbered by: a
// kanbun block's before-edge line, any other node's underline.
bool MatchesPair(const CEditNode& node, LONG kind, LONG width)
{
    if (node.m_nKind == kKindEditKan)
        return node.Format().m_nBeforeEdgeKind == kind && node.Format().m_nBeforeEdgeWidth == width;
    return node.Format().m_nUnderlineKind == kind && node.Format().m_nUnderlineWidth == width;
}

} // namespace

LONG NumberKasenRenban(CEditNode& node, LONG start, LONG style, LONG kind, LONG width)
{
    LONG current = start;
    bool matchedBefore = false;
    bool previousMatched = false;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child) {
            previousMatched = false;
            continue;
        }
        const bool matches = child->Format().m_nKasenStyle == style && MatchesPair(*child, kind, width);
        LONG subtreeStart = current;
        if (matches) {
            if (child->Format().m_nKasenForcedNumber > 0)
                child->SetKasenNumber(child->Format().m_nKasenForcedNumber);
            else if (!matchedBefore || previousMatched)
                child->SetKasenNumber(current);
            else
                child->SetKasenNumber(current + 1);
            subtreeStart = child->KasenNumber();
            matchedBefore = true;
        }
        current = NumberKasenRenban(*child, subtreeStart, style, kind, width);
        previousMatched = matches;
    }
    return current;
}

void NumberAllKasenRenbanRuns(CEditNode& node)
{
    struct Pair {
        LONG kind;
        LONG width;
    };
    static constexpr Pair kPairs[] = {{1, 1}, {1, 3}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
    for (LONG style = 1; style <= 6; ++style) {
        for (const Pair& pair : kPairs)
            NumberKasenRenban(node, 1, style, pair.kind, pair.width);
    }
}

CStringW KasenRenbanLabelText(const CEditNode& node)
{
    CStringW text;
    const int number = node.KasenNumber();
    switch (node.Format().m_nKasenStyle) {
    case 2:
        FormatParenFullWidthNumber(number, text);
        break;
    case 3:
        FormatParenKatakana(number, text);
        break;
    case 4:
        FormatParenLowerLetter(number, text);
        break;
    case 5:
        FormatParenUpperLetter(number, text);
        break;
    case 6:
        text = node.Format().m_strKasenLabel;
        break;
    default:
        FormatCircledNumber(number, text);
        break;
    }
    return text;
}
