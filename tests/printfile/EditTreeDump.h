// A text dump of a whole edit tree for tests that compare trees: the
// root's page geometry, header, identities and name boxes, then every node
// with the fields the print file carries, one line per node, indented by
// depth. Runs of characters of one format share a line.
#pragma once

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CMondaiInfo.h"
#include "model/CTovikCntrItem.h"
#include "model/EditKinds.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace edit_tree_dump {

inline std::string Utf8(const CStringW& text)
{
    return Utf16ToUtf8(std::u16string(static_cast<const char16_t*>(text)));
}

// The characters under node, line ends as '|'.
inline void CharactersOf(const CEditNode& node, std::string& text)
{
    if (node.m_nKind == kKindEditChar)
        text += Utf8(node.GetText());
    else if (HasKindFlag(node.m_nKind, kKindFlagLineEnd))
        text += '|';
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            CharactersOf(*child, text);
    }
}

inline std::string Hai(const CHaiProperties& hai)
{
    std::ostringstream out;
    out << "hai=" << hai.m_nHaiType << '/' << hai.m_nHaiP1 << '/' << hai.m_nHaiP2 << '/' << hai.m_nHaiP3 << '/'
        << hai.m_nHaiVisibility << '/' << Utf8(hai.m_strHaiFence);
    return out.str();
}

inline std::string Identity(const CMondaiInfo& info)
{
    std::ostringstream out;
    out << info.m_nKind << ':';
    for (LONG code : info.m_nCodes)
        out << code << ',';
    out << info.m_nQuestionId << ',' << info.m_nSubId << ',' << info.m_nChanged;
    return out.str();
}

inline std::string Format(const CEditNode& node)
{
    std::ostringstream out;
    out << "font=" << AnsiToUtf8(node.Format().m_logFont.lfFaceName) << '/' << node.Format().m_logFont.lfHeight << '/'
        << node.Format().m_logFont.lfWeight << '/' << int(node.Format().m_logFont.lfItalic) << " props=" << AnsiToUtf8(node.Format().m_szFaceName)
        << '/' << node.Format().m_nFontSize << '/' << node.Format().m_nFontWeight << '/' << node.Format().m_nFontStyle << '/'
        << node.Format().m_nFontStretch;
    char colours[64];
    std::snprintf(colours, sizeof colours, " color=%06lx bg=%06lx/%ld", static_cast<unsigned long>(node.Format().m_crColor),
                  static_cast<unsigned long>(node.Format().m_crBackground), static_cast<long>(node.Format().m_nBackgroundPattern));
    out << colours << " border=" << node.Format().m_nBorderKind << '/' << node.Format().m_nBorderWidth << '/' << node.Format().m_nBeforeEdgeKind
        << '/' << node.Format().m_nBeforeEdgeWidth << '/' << node.Format().m_nAfterEdgeKind << '/' << node.Format().m_nAfterEdgeWidth
        << " line=" << node.Format().m_nUnderlineKind << '/' << node.Format().m_nUnderlineWidth << '/' << node.Format().m_nLineThroughKind << '/'
        << node.Format().m_nLineThroughWidth << " shift=" << node.Format().m_nBaselineShift << " spacing=" << node.Format().m_nLetterSpacing
        << " kasen=" << node.Format().m_nKasenStyle << '/' << node.Format().m_nKasenForcedNumber << '/' << node.Format().m_nKasenFontSize << '/'
        << Utf8(node.Format().m_strKasenLabel);
    if (node.m_bHidden)
        out << " hidden=" << node.m_bHidden;
    if (!node.m_bCaretStop)
        out << " nostop";
    return out.str();
}

inline bool IsPlainChar(const CQVXMLNode* node)
{
    return node && node->m_nKind == kKindEditChar && dynamic_cast<const CEditChar*>(node);
}

inline void DumpNode(const CEditNode& node, int depth, std::ostringstream& out);

inline void DumpChildren(const CQVXMLNode& parent, int depth, std::ostringstream& out)
{
    for (int i = 0; i < parent.GetChildCount();) {
        const CQVXMLNode* child = parent.GetChildAt(i);
        if (IsPlainChar(child)) {
            const auto& first = static_cast<const CEditChar&>(*child);
            std::u16string run;
            int j = i;
            for (; j < parent.GetChildCount() && IsPlainChar(parent.GetChildAt(j)); ++j) {
                const auto& next = static_cast<const CEditChar&>(*parent.GetChildAt(j));
                if (Format(next) != Format(first))
                    break;
                run += static_cast<const char16_t*>(next.GetText());
            }
            out << std::string(depth * 2, ' ') << "text \"" << Utf16ToUtf8(run) << "\" " << Format(first) << '\n';
            i = j;
            continue;
        }
        if (const auto* edit = dynamic_cast<const CEditNode*>(child))
            DumpNode(*edit, depth, out);
        else
            out << std::string(depth * 2, ' ') << "other kind=" << std::hex << child->m_nKind << std::dec << '\n';
        ++i;
    }
}

inline void DumpNode(const CEditNode& node, int depth, std::ostringstream& out)
{
    out << std::string(depth * 2, ' ');
    char kind[16];
    std::snprintf(kind, sizeof kind, "%08lx", static_cast<unsigned long>(node.m_nKind));
    out << kind;
    if (const auto* paragraph = dynamic_cast<const CEditSentence*>(&node)) {
        out << " paragraph " << paragraph->m_nMainQuestionNo << '/' << paragraph->m_nSubQuestionNo << '/'
            << paragraph->m_nPartKind << " width=" << paragraph->Format().m_nAreaWidth << " linespacing="
            << paragraph->m_nLineSpacing << " letterspacing=" << paragraph->Format().m_nLetterSpacing << ' '
            << Hai(paragraph->PointsRecord()) << " id=" << Identity(paragraph->m_identity);
        if (paragraph->m_bHidden)
            out << " hidden=" << paragraph->m_bHidden;
    } else if (const auto* label = dynamic_cast<const CEditHaiten*>(&node)) {
        out << " points " << Hai(*label) << ' ' << Format(node);
    } else if (const auto* number = dynamic_cast<const CEditQuestionNumber*>(&node)) {
        out << " number style=" << number->GetStyle() << ' ' << Format(node);
    } else if (const auto* lineEnd = dynamic_cast<const CEditCR*>(&node)) {
        out << " cr align=" << lineEnd->m_nTextAlign << " linespacing=" << lineEnd->m_nLineSpacing << ' '
            << Format(node);
    } else if (const auto* picture = dynamic_cast<const CEditGraphic*>(&node)) {
        out << " picture " << picture->GetPixelWidth() << 'x' << picture->GetPixelHeight() << " size=" << node.m_nWidth
            << 'x' << node.m_nHeight << " format=" << picture->GetFileFormat();
    } else if (const auto* object = dynamic_cast<const CEditObject*>(&node)) {
        out << " object box=" << node.BoxRect().right - node.BoxRect().left << 'x' << node.BoxRect().bottom - node.BoxRect().top
            << " bytes=" << (object->GetClientItem() ? object->GetClientItem()->GetData().size() : 0);
    } else if (const auto* table = dynamic_cast<const CEditTable*>(&node)) {
        out << " table " << table->m_nRows << 'x' << table->m_nColumns << " border=" << node.Format().m_nBorderKind << '/'
            << node.Format().m_nBorderWidth;
    } else if (const auto* cell = dynamic_cast<const CEditCell*>(&node)) {
        out << " cell border=" << cell->Format().m_nBorderKind << '/' << cell->Format().m_nBorderWidth;
    } else if (const auto* block = dynamic_cast<const CEditFloat*>(&node)) {
        out << " float side=" << block->m_nFloatSide;
    } else if (node.m_nKind == kKindEditKasen) {
        out << " kasen " << Format(node);
    } else if (const auto* character = dynamic_cast<const CEditChar*>(&node)) {
        out << " char \"" << Utf8(character->GetText()) << "\" " << Format(node);
    }
    out << '\n';
    DumpChildren(node, depth + 1, out);
}

// The whole tree under root, with the root's own fields first.
inline std::string DumpEditTree(const CEditPrint& root)
{
    std::ostringstream out;
    const RECT margins = root.GetMargins();
    const SIZE page = root.GetPageSize();
    out << "root page=" << page.cx << 'x' << page.cy << " margins=" << margins.left << ',' << margins.top << ','
        << margins.right << ',' << margins.bottom << " columns=" << root.m_nColumnCount << " linespacing="
        << root.m_nLineSpacing << " letterspacing=" << root.Format().m_nLetterSpacing << " mode=" << root.m_nArrangementMode
        << " idform=" << root.m_nIdHeaderForm << '\n';
    out << "prog=\"" << Utf8(root.m_strSearchProgId) << "\" info=\"" << Utf8(root.m_strSearchInfo) << "\"\n";
    for (const auto& info : root.GetQuestionIds())
        out << "id " << Identity(*info) << '\n';
    out << "namebox pages:";
    for (LONG pageNo = 1; pageNo <= CEditPrint::kMaxPages; ++pageNo)
        if (root.GetPageNameBoxFlag(pageNo))
            out << ' ' << pageNo;
    out << " boxes=" << root.GetPageNameBoxCount() << '\n';
    std::ostringstream nameBox;
    DumpNode(root.GetNameBox(), 1, nameBox);
    out << "namebox\n" << nameBox.str();
    for (int i = 0; i < root.GetPageNameBoxCount(); ++i) {
        std::ostringstream pageBox;
        DumpNode(*root.GetPageNameBox(i), 1, pageBox);
        out << "page box " << i << (pageBox.str() == nameBox.str() ? " same\n" : " differs\n");
    }
    out << "body\n";
    DumpChildren(root, 1, out);
    return out.str();
}

} // namespace edit_tree_dump

using edit_tree_dump::DumpEditTree;
