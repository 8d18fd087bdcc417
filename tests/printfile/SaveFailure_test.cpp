#include "printfile/SaveFailure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace save_failure_tests {
namespace {

// The part line a failure shows the teacher: the part as named, the whole
// worksheet where the cause sends the teacher to a part no single one of
// which could be named, and none where the file as a whole failed.
TEST(SaveFailureText, APartIsNamedOnlyWhereTheCauseSendsTheTeacherToOne)
{
    struct Case {
        const char* name;
        CSaveFailure failure;
        const char* partLine; // null: no part line at all
    };
    const Case cases[] = {
        {"a part named", CSaveFailure("a.qvp", "大問 [2] の問題", save_cause::kTable), "部分: 大問 [2] の問題"},
        {"content outside every part", CSaveFailure("a.qvp", "", save_cause::kInternal), "部分: プリント全体"},
        {"a character outside every part", CSaveFailure("a.qvp", "", save_cause::kCharacterXmlCannotHold),
         "部分: プリント全体"},
        {"the file refused by the system",
         CSaveFailure("a.qvp", "", save_cause::OfSystemError("書き込めませんでした。", EROFS)).WithSystemError(),
         nullptr},
        {"the system's refusal met inside a part",
         CSaveFailure("a.qvp", "", save_cause::OfSystemError("書き込めませんでした。", EROFS))
             .WithSystemError()
             .WithPart("大問 [1] の解答"),
         nullptr},
        {"no main question", CSaveFailure("a.qvp", "", save_cause::kNoMainQuestion), nullptr},
        {"the temporary folder", CSaveFailure("a.qvp", "", save_cause::kTempFolderNotWritten), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.failure.Describe();
        EXPECT_EQ(text.rfind("ファイル: a.qvp\n", 0), 0u) << text;
        if (c.partLine)
            EXPECT_NE(text.find(std::string("\n") + c.partLine + "\n原因: "), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("\n部分: "), std::string::npos) << text;
    }
}

} // namespace
} // namespace save_failure_tests
