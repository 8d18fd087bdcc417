#include "EditTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditKimeiran.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The cell's children as text: a line end as '\n', a character as itself.
std::u16string CellContent(const CEditNode& cell)
{
    std::u16string text;
    for (int i = 0; i < cell.GetChildCount(); ++i) {
        const CQVXMLNode* child = cell.GetChildAt(i);
        if (child->m_nKind == kKindEditCR)
            text += u'\n';
        else
            text += child->TextView();
    }
    return text;
}

std::u16string Sp(int count)
{
    return std::u16string(static_cast<size_t>(count), u'\u3000');
}

struct WritingDirection {
    explicit WritingDirection(BOOL vertical) { SetVerticalWriting(vertical); }
    ~WritingDirection() { SetVerticalWriting(FALSE); }
};

} // namespace

TEST(CEditKimeiran, IsAnEmptyParagraphOfItsOwnKind)
{
    CEditKimeiran box;
    EXPECT_EQ(box.m_nKind, kKindEditKimeiran);
    EXPECT_EQ(box.GetChildCount(), 0);
    EXPECT_EQ(box.m_bCaretStop, 0);
    EXPECT_NE(dynamic_cast<CEditSentence*>(&box), nullptr);
}

TEST(CEditKimeiran, DefaultContentFollowsTheWritingDirection)
{
    struct Case {
        BOOL vertical;
        std::u16string cells[3];
        int counts[3];
    } cases[] = {
        {FALSE,
         {u"\n\n" + Sp(6) + u"テスト" + Sp(4) + u"\n",
          u"\n\n" + Sp(6) + u"年" + Sp(6) + u"組" + Sp(6) + u"番（名前）" + Sp(27) + u"\n",
          u"得点" + Sp(7) + u"\n\n" + Sp(7) + u"／１００\n"},
         {16, 55, 23}},
        {TRUE,
         {u"\n\n" + Sp(3) + u"テスト" + Sp(2) + u"\n",
          u"\n\n" + Sp(3) + u"年" + Sp(3) + u"組" + Sp(3) + u"番（名前）" + Sp(19) + u"\n",
          u"得点" + Sp(4) + u"\n\n" + Sp(4) + u"／１００\n"},
         {11, 38, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        WritingDirection direction(c.vertical);
        CEditKimeiran box;
        box.BuildDefault();

        ASSERT_EQ(box.GetChildCount(), 3);
        EXPECT_EQ(box.GetChildAt(1)->m_nKind, kKindEditCR);
        EXPECT_EQ(box.GetChildAt(2)->m_nKind, kKindEditCR);
        const auto* table = dynamic_cast<const CEditTable*>(box.GetChildAt(0));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->m_nRows, 1);
        EXPECT_EQ(table->m_nColumns, 3);
        EXPECT_EQ(table->Format().m_nBorderKind, 1);
        EXPECT_EQ(table->Format().m_nBorderWidth, 18);

        const LOGFONTA expectedFont = GetDefaultTextFont(c.vertical);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CEditCell* cell = table->GetCell(0, i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetChildCount(), c.counts[i]);
            EXPECT_EQ(CellContent(*cell), c.cells[i]);
            for (int k = 0; k < cell->GetChildCount(); ++k) {
                const CEditNode* node = cell->GetEditChild(k);
                EXPECT_STREQ(node->Format().m_logFont.lfFaceName, expectedFont.lfFaceName);
                EXPECT_EQ(node->Format().m_logFont.lfHeight, expectedFont.lfHeight);
                if (node->m_nKind == kKindEditChar) {
                    EXPECT_EQ(node->GetText().GetLength(), 1);
                }
            }
        }
    }
}

TEST(CEditKimeiran, ArchivesAsAContainerAndComesBackWhole)
{
    CEditKimeiran box;
    box.BuildDefault();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&box);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Detach();
    CMemFile input(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&input, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadOwnedObject(RUNTIME_CLASS(CEditKimeiran)));
    auto* copy = dynamic_cast<CEditKimeiran*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nKind, kKindEditKimeiran);
    ASSERT_EQ(copy->GetChildCount(), 3);
    const auto* table = dynamic_cast<const CEditTable*>(copy->GetChildAt(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellContent(*table->GetCell(0, 1)), CellContent(*dynamic_cast<const CEditTable*>(box.GetChildAt(0))->GetCell(0, 1)));
}
