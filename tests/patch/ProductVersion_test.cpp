// Reading the version the updater compares: the record's first
// translation, the FileVersion text, major + minor x 0.01.
#include "PatchTestSupport.h"

#include "patch/PatchError.h"
#include "patch/ProductVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductVersion, ParsesMajorAndHundredthsOfMinor)
{
    struct Case {
        const char* text;
        double version;
    };
    const Case cases[] = {
        {"2, 10, 0, 0", 2.1}, {"2.10.0.0", 2.1}, {"2.1.0.0", 2.01}, {"2, 5, 0, 0", 2.05}, {"1, 99", 1.99},
        {"2, 0, 0, 0", 2.0},  {" 2 , 3", 2.03},   {"2,", 2.0},        {"2.5, 7", 2.05},   {"3.0", 3.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseProductVersion(c.text), c.version) << c.text;
    // The bounds compare as the table says: 2.10 is not below the top.
    EXPECT_FALSE(ParseProductVersion("2, 10, 0, 0") < 2.1);
    EXPECT_TRUE(ParseProductVersion("2, 9, 0, 0") < 2.1);
}

TEST(ProductVersion, TextWithoutSeparatorIsError1)
{
    for (const char* text : {"2", "", "two", "2 10 0 0"}) {
        try {
            ParseProductVersion(text);
            ADD_FAILURE() << text;
        } catch (const PatchFailure& failure) {
            EXPECT_EQ(failure.code, kPatchNoVersion) << text;
        }
    }
}

TEST(ProductVersion, ReadsTheEntryOfTheFirstTranslation)
{
    FakeInstallation install;
    struct Case {
        const char* name;
        std::string record;  // lines of the record
        const char* text;
    };
    const Case cases[] = {
        {"Japanese", "\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n\\VarFileInfo\\Translation=041104B0\n",
         "2, 5, 0, 0"},
        {"English",
         "\\StringFileInfo\\041104B0\\FileVersion=9, 9\n\\StringFileInfo\\040904E4\\FileVersion=2, 7\n"
         "\\VarFileInfo\\Translation=040904E4\n",
         "2, 7"},
        {"no translation", "\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n", ""},
        {"other translation only",
         "\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n\\VarFileInfo\\Translation=040904B0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = install.Root() + "/file";
        WriteBytes(path, std::string("head") + '\0' + VAKO_VERSION_RECORD_START + c.record + VAKO_VERSION_RECORD_END);
        EXPECT_EQ(ReadFileVersionText(path.c_str()).str(), c.text);
    }
    EXPECT_EQ(ReadFileVersionText((install.Root() + "/missing").c_str()).str(), "");
}

} // namespace
