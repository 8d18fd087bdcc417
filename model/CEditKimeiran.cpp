#include "model/CEditKimeiran.h"

#include "model/CEditCR.h"
#include "model/CEditTable.h"
#include "model/ProgramFlags.h"

#include <memory>
#include <string>

IMPLEMENT_SERIAL(CEditKimeiran, CEditSentence, 1)

namespace {

constexpr char16_t kBlank = u'\u3000';
constexpr char16_t kLineEnd = u'\n';

// A run of full-width blanks: the first count in horizontal writing, the
// second in vertical writing.
std::u16string Blanks(BOOL vertical, int horizontal, int verticalCount)
{
    return std::u16string(static_cast<size_t>(vertical ? verticalCount : horizontal), kBlank);
}

// The content of each cell in reading order, before the cell's own line
// end; '\n' stands for a text line end.
std::u16string CellText(int cell, BOOL vertical)
{
    switch (cell) {
    case 0: // test
        return u"\n\n" + Blanks(vertical, 6, 3) + u"テスト" + Blanks(vertical, 4, 2);
    case 1: // year, class, number and name
        return u"\n\n" + Blanks(vertical, 6, 3) + u"年" + Blanks(vertical, 6, 3) + u"組" + Blanks(vertical, 6, 3) +
               u"番（名前）" + Blanks(vertical, 27, 19);
    default: // score out of one hundred
        return u"得点" + Blanks(vertical, 7, 4) + u"\n\n" + Blanks(vertical, 7, 4) + u"／１００";
    }
}

// Puts the text in front of the cell's initial line end. Each character
// has the default text font of the current writing direction.
void FillCell(CEditCell& cell, const std::u16string& text)
{
    int index = 0;
    for (char16_t unit : text) {
        std::unique_ptr<CEditNode> node;
        if (unit == kLineEnd)
            node = std::make_unique<CEditCR>();
        else
            node = std::make_unique<CEditChar>(static_cast<WCHAR>(unit));
        const int before = cell.GetChildCount();
        cell.InsertChildAt(index, node.get());
        if (cell.GetChildCount() != before + 1)
            throw 0;
        node.release();
        ++index;
    }
}

bool KimeiranAppend(CEditKimeiran& box, std::unique_ptr<CEditNode> node)
{
    if (box.AppendChild(node.get()) < 0)
        return false;
    node.release();
    return true;
}

} // namespace

CEditKimeiran::CEditKimeiran()
{
    m_nKind = kKindEditKimeiran;
}

CEditKimeiran::~CEditKimeiran() = default;

void CEditKimeiran::BuildDefault()
{
    const BOOL vertical = IsVerticalWriting();
    try {
        auto table = std::make_unique<CEditTable>();
        table->CreateCells(1, 3);
        for (int c = 0; c < 3; ++c) {
            CEditCell* cell = table->GetCell(0, c);
            if (!cell)
                return;
            FillCell(*cell, CellText(c, vertical));
        }
        if (!KimeiranAppend(*this, std::move(table)))
            return;
        for (int i = 0; i < 2; ++i) {
            if (!KimeiranAppend(*this, std::make_unique<CEditCR>()))
                return;
        }
    } catch (...) {
        // What was appended stays.
    }
}
