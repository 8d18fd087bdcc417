// The display check's own greeting tells a server that refuses its clients
// from one that drops them or never answers: only a refusal, with the
// server's reason, ends the check at once.
#include "platform/XServerGreeting.h"

#include "tests/support/RefusingXDisplay.h"
#include "tests/support/SilentXDisplay.h"

#include <gtest/gtest.h>

#include <string>

using vako::XServerGreeting;

TEST(XServerGreeting, ARefusalIsReadWithItsReasonAndNothingElseIsOne)
{
    const RefusingXDisplay refusing;
    const SilentXDisplay silent;
    ASSERT_FALSE(refusing.Name().empty());
    ASSERT_FALSE(silent.Name().empty());
    for (const std::string& display : {refusing.Name(), refusing.Name() + ".0", "unix" + refusing.Name()}) {
        SCOPED_TRACE(display);
        const XServerGreeting greeting(display, 5000);
        EXPECT_TRUE(greeting.Refused());
        EXPECT_FALSE(greeting.Accepted());
        EXPECT_EQ(greeting.Reason(), RefusingXDisplay::kReason);
    }
    // A silent server (past the wait), no server, a name of another form.
    for (const std::string& display : {silent.Name(), std::string(":4093"), std::string("nowhere.invalid:0")}) {
        SCOPED_TRACE(display);
        const XServerGreeting greeting(display, 200);
        EXPECT_FALSE(greeting.Refused());
        EXPECT_FALSE(greeting.Accepted());
    }
}
