// The late-bound call layer and the Word wrappers, on the recording server:
// each call carries its member's name (looked up anew, locale 0x0800), the
// kind, the argument types and values; failures reach the caller.
#include "RecordingServer.h"

#include "officeexport/WordAutomation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct WrapperCase {
    const char* expected;
    std::function<void(LPDISPATCH)> call;
};

class WordAutomationTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingState> m_state = std::make_shared<RecordingState>();
    LPDISPATCH Object(const char* name) { return NewRecordingObject(m_state, name); }
};

TEST_F(WordAutomationTest, EachWrapperSendsItsMemberKindAndTypedArguments)
{
    const VARIANT missing = VariantMissing();
    const WrapperCase cases[] = {
        {"App.Visible put BOOL:0", [](LPDISPATCH d) { CWordApplication(d).SetVisible(FALSE); }},
        {"App.Visible put BOOL:-1", [](LPDISPATCH d) { CWordApplication(d).SetVisible(TRUE); }},
        {"App.WindowState put I4:1", [](LPDISPATCH d) { CWordApplication(d).SetWindowState(1); }},
        {"App.Quit call ERROR:0x80020004 ERROR:0x80020004 ERROR:0x80020004",
         [&](LPDISPATCH d) { CWordApplication(d).Quit(missing, missing, missing); }},
        {"App.Add call ERROR:0x80020004 ERROR:0x80020004",
         [&](LPDISPATCH d) { ::COleDispatchDriver(CWordDocuments(d).Add(missing, missing)); }},
        {"App.LeftIndent put R4:595.276",
         [](LPDISPATCH d) { CWordParagraphFormat(d).SetLeftIndent(21000 * 72.0f / 2540); }},
        {"App.Name put BSTR:ＭＳ 明朝", [](LPDISPATCH d) { CWordFont(d).SetName("ＭＳ 明朝"); }},
        {"App.TypeText call BSTR:x", [](LPDISPATCH d) { CWordSelection(d).TypeText(u"x"); }},
        {"App.PhoneticGuide call BSTR:かんじ I4:2 I4:0 I4:5 BSTR:ＭＳ 明朝",
         [](LPDISPATCH d) { CWordRange(d).PhoneticGuide(u"かんじ", 2, 0, 5, "ＭＳ 明朝"); }},
        {"App.Cell call I4:1 I4:2", [](LPDISPATCH d) { ::COleDispatchDriver(CWordTable(d).Cell(1, 2)); }},
        {"App.#0x71 put R4:0", [](LPDISPATCH d) { CWordTable(d).PutDispid71(0.0f); }},
        {"App.#0x6A put I4:3", [](LPDISPATCH d) { CWordColumns(d).PutDispid6A(3); }},
        {"App.#0x83 put I4:0", [](LPDISPATCH d) { CWordPageSetup(d).PutDispid83(0); }},
        {"App.TwoPagesOnOne put BOOL:0", [](LPDISPATCH d) { CWordPageSetup(d).SetTwoPagesOnOne(FALSE); }},
        {"App.InsertBreak call I4:7", [](LPDISPATCH d) { CWordSelection(d).InsertBreak(VariantLong(7)); }},
        {"App.Information get I4:5", [](LPDISPATCH d) { CWordSelection(d).GetInformation(5); }},
        {"App.Count get", [](LPDISPATCH d) { CWordRows(d).GetCount(); }},
    };
    for (const WrapperCase& c : cases) {
        m_state->calls.clear();
        c.call(Object("App"));
        ASSERT_FALSE(m_state->calls.empty()) << c.expected;
        EXPECT_EQ(m_state->calls.front().Text(), c.expected);
    }
}

TEST_F(WordAutomationTest, NamesAreLookedUpOnEveryCallAndFixedIdsNever)
{
    CWordFont font(Object("Font"));
    font.SetBold(1);
    font.SetBold(0);
    CWordTable table(Object("Table"));
    table.PutDispid72(0.0f);
    // Two look-ups for two calls, with the system default locale; none for
    // the fixed id.
    EXPECT_EQ(m_state->lookups, (std::vector<std::string>{"Bold@2048", "Bold@2048"}));
}

TEST_F(WordAutomationTest, FixedIdsAreInvokedEvenWhenNoNameIsKnown)
{
    m_state->unknownNames = {"Rows"};
    CWordRows rows(Object("Rows"));
    rows.PutDispid11(12.5f);
    ASSERT_EQ(m_state->calls.size(), 1u);
    EXPECT_EQ(m_state->calls[0].Text(), "Rows.#0x11 put R4:12.5");
}

TEST_F(WordAutomationTest, FailuresReachTheCaller)
{
    CWordFont font(Object("Font"));
    // An unknown name leaves the id unknown and the invocation fails.
    m_state->unknownNames = {"Scaling"};
    EXPECT_THROW(font.SetScaling(100), COleException);
    // A server exception carries its description.
    m_state->failingMembers = {"Bold"};
    try {
        font.SetBold(1);
        FAIL() << "no exception";
    } catch (const COleDispatchException& e) {
        EXPECT_EQ(e.m_strDescription.str(), "recorded failure");
    }
    // A wrapper that holds no object throws as well.
    CWordFont unbound;
    EXPECT_THROW(unbound.SetItalic(1), COleException);
}

TEST_F(WordAutomationTest, ResultsAreConvertedToTheWantedType)
{
    CWordSelection selection(Object("Selection"));
    m_state->longAnswers["MoveRight"] = 2;
    EXPECT_EQ(selection.MoveRight(VariantLong(1), VariantLong(2), VariantLong(0)), 2);
    LPDISPATCH range = selection.GetRange();
    ASSERT_NE(range, nullptr);
    range->Release();
    // A long where an object was wanted is a type mismatch.
    m_state->longAnswers["Font"] = 3;
    EXPECT_THROW(selection.GetFont(), COleException);
}

TEST(AutomationRegistry, CreateDispatchFindsTheServerByProgId)
{
    auto state = std::make_shared<RecordingState>();
    COleDispatchDriver driver;
    EXPECT_FALSE(driver.CreateDispatch("Recording.Application"));
    RegisterAutomationServer("Recording.Application", [state] { return NewRecordingObject(state, "App"); });
    EXPECT_TRUE(IsAutomationServerRegistered("Recording.Application"));
    EXPECT_TRUE(driver.CreateDispatch("Recording.Application"));
    CWordApplication application(driver.DetachDispatch());
    application.SetWindowState(1);
    EXPECT_EQ(state->calls.at(0).Text(), "App.WindowState put I4:1");
    UnregisterAutomationServer("Recording.Application");
    EXPECT_FALSE(driver.CreateDispatch("Recording.Application"));
}

TEST(AutomationValues, ObjectReferencesAreCountedThroughCopies)
{
    struct Counted : CDispatchObject {
        int* deleted;
        explicit Counted(int* d) : deleted(d) {}
        ~Counted() override { ++*deleted; }
        HRESULT GetIDsOfNames(const std::u16string&, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
        HRESULT Invoke(DISPID, LCID, WORD, const std::vector<VARIANT>&, VARIANT*, EXCEPINFO*) override
        {
            return DISP_E_MEMBERNOTFOUND;
        }
    };
    int deleted = 0;
    auto* object = new Counted(&deleted);
    {
        VARIANT a = VariantDispatch(object);
        VARIANT b = a;
        VARIANT c;
        c = b;
        object->Release();
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

} // namespace
