#include "elements/ElementPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace element_path_tests {

namespace {

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

std::vector<std::u16string> Texts(const std::vector<CStringW>& steps)
{
    std::vector<std::u16string> out;
    for (const CStringW& step : steps)
        out.push_back(Text(step));
    return out;
}

TEST(ElementPathTest, ParseBracketIndex)
{
    struct Case {
        const char16_t* step;
        int index;
    };
    const Case cases[] = {
        {u"dmon[3]", 3},  {u"dmon[12]", 12}, {u"dmon", 1},    {u"dmon[]", 0},   {u"dmon[3", 0},
        {u"", -1},        {u"dmon]", 0},     {u"a]b[2]", 0},  {u"smon[x]", 0},  {u"[7]", 7},
        {u"mon[2][5]", 2}, {u"sp[-4]", -4},  {u"dmon[ 8]", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBracketIndex(CStringW(c.step)), c.index) << Text(CStringW(c.step)).size();
}

TEST(ElementPathTest, FormatIndexedName)
{
    struct Case {
        const char16_t* name;
        int index;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"smon", 0, u"smon"}, {u"smon", 2, u"smon[2]"}, {u"smon", -1, u""},
        {u"sp", 1234567, u"sp[1234567]"}, {u"", 3, u"[3]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatIndexedName(CStringW(c.name), c.index)), c.result);
    // Long names are not cut.
    const std::u16string longName(2000, u'n');
    EXPECT_EQ(Text(FormatIndexedName(CStringW(std::u16string_view(longName)), 5)), longName + u"[5]");
}

TEST(ElementPathTest, SplitXPath)
{
    using Steps = std::vector<std::u16string>;
    struct Case {
        const char16_t* path;
        Steps steps;
        const char16_t* pathAfter;
    };
    const Case cases[] = {
        {u"{/print/dmon[1]//mon/dai}", {u"print", u"dmon[1]", u"mon", u"dai"}, u"/print/dmon[1]//mon/dai"},
        {u"print/dmon[2]/", {u"print", u"dmon[2]"}, u"print/dmon[2]/"},
        {u"gai", {u"gai"}, u"gai"},
        {u"///", {}, u"///"},
        // Only the first brace of each kind goes.
        {u"{a}/{b}", {u"a", u"{b}"}, u"a/{b}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(CStringW(c.path)).size());
        std::vector<CStringW> steps{CStringW(u"stale")};
        CStringW path(c.path);
        SplitXPath(steps, path);
        EXPECT_EQ(Texts(steps), c.steps);
        EXPECT_EQ(Text(path), c.pathAfter);
    }
}

TEST(ElementPathTest, SplitXPathOfNothingKeepsTheList)
{
    for (const char16_t* path : {u"", u"{}", u"}{"}) {
        std::vector<CStringW> steps{CStringW(u"kept")};
        CStringW text(path);
        SplitXPath(steps, text);
        EXPECT_EQ(Texts(steps), std::vector<std::u16string>{u"kept"});
        EXPECT_TRUE(text.IsEmpty());
    }
}

} // namespace

} // namespace element_path_tests
