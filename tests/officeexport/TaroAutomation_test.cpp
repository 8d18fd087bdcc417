// The Ichitaro wrappers on the recording server: values by type, the
// warning mode's boolean, the option item's two-argument put.
#include "RecordingServer.h"

#include "officeexport/TaroAutomation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TaroAutomation, EachWrapperSendsItsMemberKindAndValues)
{
    auto state = std::make_shared<RecordingState>();
    const VARIANT missing = VariantMissing();
    struct Case {
        const char* expected;
        std::function<void(LPDISPATCH)> call;
    };
    const Case cases[] = {
        {"T.WarningMode call BOOL:0", [](LPDISPATCH d) { CTaroLibrary(d).WarningMode(false); }},
        {"T.WarningMode call BOOL:-1", [](LPDISPATCH d) { CTaroLibrary(d).WarningMode(true); }},
        {"T.Item put BSTR:key I4:0",
         [](LPDISPATCH d) { CTaroOptionEnvironment(d).SetItem(VariantString(u"key"), VariantLong(0)); }},
        {"T.Item get BSTR:key", [](LPDISPATCH d) { CTaroOptionEnvironment(d).GetItem(VariantString(u"key")); }},
        {"T.Quit call I4:3", [](LPDISPATCH d) { CTaroApplication(d).Quit(VariantLong(3)); }},
        {"T.Visible put BOOL:0", [](LPDISPATCH d) { CTaroApplication(d).SetVisible(FALSE); }},
        {"T.InsertReturn call ERROR:0x80020004 I4:1",
         [&](LPDISPATCH d) { CTaroLibrary(d).InsertReturn(missing, VariantLong(1)); }},
        {"T.SaveDocument call BSTR:out.jtd",
         [](LPDISPATCH d) { CTaroLibrary(d).SaveDocument(VariantString(u"out.jtd")); }},
    };
    for (const Case& c : cases) {
        state->calls.clear();
        c.call(NewRecordingObject(state, "T"));
        ASSERT_EQ(state->calls.size(), 1u) << c.expected;
        EXPECT_EQ(state->calls[0].Text(), c.expected);
    }
}

} // namespace
