// The formats of the edit nodes: one interned record per distinct value,
// shared by every node that has it; a node that changes a format takes
// another record and leaves the one the others share as it was; a record
// goes with its last holder, on whichever thread.
#include "model/CEditChar.h"
#include "model/EditFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

bool SameRecord(const CEditNode& a, const CEditNode& b)
{
    return &a.Format() == &b.Format();
}

} // namespace

TEST(EditFormat, NodesShareOneRecordUntilOneChangesItsFormat)
{
    struct Case {
        const char* what;
        std::function<void(CEditNode&)> change;
        std::function<bool(const EditFormat&)> changed;
    } cases[] = {
        {"colour setter", [](CEditNode& n) { n.SetColor(0xFF, nullptr); },
         [](const EditFormat& f) { return f.m_crColor == 0xFF; }},
        {"bold setter", [](CEditNode& n) { n.SetBold(TRUE, nullptr); },
         [](const EditFormat& f) { return f.m_logFont.lfWeight == FW_BOLD; }},
        {"label setter", [](CEditNode& n) { n.SetKasenLabel(u"ア", nullptr); },
         [](const EditFormat& f) { return f.m_strKasenLabel == u"ア"; }},
        {"one field written", [](CEditNode& n) { n.ChangeFormat()->m_nLetterSpacing = 7; },
         [](const EditFormat& f) { return f.m_nLetterSpacing == 7; }},
        {"a face byte after its end", [](CEditNode& n) { n.ChangeFormat()->m_szFaceName[30] = 'x'; },
         [](const EditFormat& f) { return f.m_szFaceName[30] == 'x'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditChar a(u'a'), b(u'b'), changed(u'c');
        ASSERT_TRUE(SameRecord(a, b));
        ASSERT_TRUE(SameRecord(a, changed));
        c.change(changed);
        EXPECT_TRUE(c.changed(changed.Format()));
        EXPECT_FALSE(c.changed(a.Format()));
        EXPECT_FALSE(SameRecord(a, changed));
        EXPECT_TRUE(SameRecord(a, b));

        // The same change on another node finds the same record.
        c.change(b);
        EXPECT_TRUE(SameRecord(b, changed));
        EXPECT_FALSE(c.changed(a.Format()));
    }
}

TEST(EditFormat, CopiedFormatsAreSharedAndRecordsGoWithTheirLastHolder)
{
    const std::size_t before = SharedEditFormat::LiveRecords();
    {
        CEditChar source(u'x');
        source.SetColor(0x123456, nullptr);
        source.SetKasenLabel(u"only here", nullptr);
        CEditChar copy(u'y');
        copy.CopyFormat(source);
        EXPECT_TRUE(SameRecord(copy, source));
        source.SetColor(0, nullptr);
        EXPECT_EQ(copy.Format().m_crColor, 0x123456u);
    }
    // The thread's last few records may stay at hand; no more than those.
    EXPECT_LE(SharedEditFormat::LiveRecords(), before + 4);
}

TEST(EditFormat, NodesMadeChangedAndFreedOnSeveralThreadsLeaveNoRecordBehind)
{
    const std::size_t before = SharedEditFormat::LiveRecords();
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([] {
                for (int round = 0; round < 200; ++round) {
                    std::vector<std::unique_ptr<CEditChar>> nodes;
                    for (int i = 0; i < 50; ++i) {
                        nodes.push_back(std::make_unique<CEditChar>(u'a'));
                        // Few distinct values: the threads meet on the same
                        // records as they come and go.
                        nodes.back()->SetColor(static_cast<COLORREF>((round + i) % 3), nullptr);
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    // Each finished thread let go of the records it kept at hand.
    EXPECT_LE(SharedEditFormat::LiveRecords(), before);
}
