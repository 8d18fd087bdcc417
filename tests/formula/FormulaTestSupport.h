// Helpers of the formula tests: formulas built from text on the recording
// device with a one-to-one mapper (one logical unit is one device pixel),
// so that drawn coordinates read like layout ones.
#pragma once

#include "../model/LayoutTestSupport.h"

#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditMathContainer.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <string_view>
#include <vector>

namespace formula_test {

using namespace layout_test;

constexpr LONG kSize = -371; // 10.5 pt

// Formula characters of the text appended to the argument (counted from
// 0), upright, at the height of the argument's line end.
inline void Fill(CEditMathContainer& construct, int argument, std::u16string_view text)
{
    const CEditNode* lineEnd = construct.GetArgumentEnd(argument);
    for (char16_t c : text) {
        auto* ch = new CEditMathChar(static_cast<WCHAR>(c));
        ch->ChangeFormat()->m_logFont.lfHeight = lineEnd->Format().m_logFont.lfHeight;
        ch->ChangeFormat()->m_logFont.lfItalic = 0;
        construct.AppendToArgument(argument, ch);
    }
}

// A construct at 10.5 pt with its default lines.
template <typename Construct>
Construct* MakeConstruct(LONG height = kSize)
{
    auto* construct = new Construct;
    construct->ChangeFormat()->m_logFont.lfHeight = height;
    construct->CreateDefaultLines();
    return construct;
}

// A formula root at 10.5 pt holding node (null: empty) before its line end.
inline std::unique_ptr<CEditMath> MakeFormula(CEditNode* node = nullptr)
{
    auto math = std::make_unique<CEditMath>();
    math->ChangeFormat()->m_logFont.lfHeight = kSize;
    math->CreateDefaultLine(FALSE);
    if (node)
        math->InsertChildAt(0, node);
    return math;
}

inline std::vector<BYTE> Store(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

inline void Load(CObject& object, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// The number of recorded calls of op.
inline int Count(const std::vector<RecordedDrawCall>& calls, const std::string& op)
{
    int n = 0;
    for (const RecordedDrawCall& call : calls)
        n += call.op == op ? 1 : 0;
    return n;
}

// Lays the node out at (x, y) on a line whose ascent and centre are its own.
inline void Lay(LayoutDevice& device, CEditNode& node, LONG x = 1000, LONG y = 2000)
{
    device.Measure(node, 100000);
    device.Place(node, x, y);
}

} // namespace formula_test
