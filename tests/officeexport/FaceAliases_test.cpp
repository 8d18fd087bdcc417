// The face aliases the package installs for word processors: every face
// the worksheets name is one of the editor's faces, and fontconfig shows
// each of the editor's faces in the family the editor draws it in.
#include "LibreOfficeConversion.h"

#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"
#include "platform/TempFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace face_aliases_tests {

namespace {

// The faces the print files name in their stylesheets, a vertical face's
// "@" left out.
std::set<std::string> FacesWorksheetsName()
{
    const std::filesystem::path source = SourceTestsFolder().parent_path();
    std::set<std::string> faces;
    const std::regex face("font-family=\"@?([^\"]+)\"");
    for (const char* folder :
         {"samples/prints", "tests/printfile/fixtures", "tests/officeexport/wizard", "tests/officeexport/vertical"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
            if (entry.path().extension() != ".qvp")
                continue;
            const std::string bytes = ReadWholeFile(entry.path().string());
            // UTF-16 little-endian after its byte-order mark.
            std::u16string text;
            for (size_t i = 2; i + 1 < bytes.size(); i += 2)
                text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8);
            const std::string utf8 = Utf16ToUtf8(text);
            for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), face); it != std::sregex_iterator(); ++it)
                faces.insert((*it)[1]);
        }
    }
    return faces;
}

} // namespace

TEST(FaceAliases, EveryFaceTheWorksheetsNameIsOneOfTheEditors)
{
    std::set<std::string> known;
    for (const WindowsFace& face : WindowsFaceTable())
        known.insert(Utf16ToUtf8(face.name));
    const std::set<std::string> named = FacesWorksheetsName();
    // The course bank's English face among them.
    EXPECT_EQ(named.count("Century"), 1u);
    for (const std::string& face : named)
        EXPECT_EQ(known.count(face), 1u) << face;
}

TEST(FaceAliases, FontconfigShowsEachOfTheEditorsFacesInTheFamilyTheEditorDrawsItIn)
{
    if (!ShellCommand("command -v fc-match > /dev/null 2>&1"))
        GTEST_SKIP() << "fontconfig's fc-match is not installed";
    vako::CPrivateTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string config = FontConfigAsInstalled(folder.PathUtf8());
    for (const WindowsFace& face : WindowsFaceTable()) {
        const std::string name = Utf16ToUtf8(face.name);
        const std::string shown = folder.PathUtf8() + "/shown";
        ASSERT_TRUE(ShellCommand("FONTCONFIG_FILE='" + config + "' fc-match -f '%{family}' '" + name + "' > '" +
                                 shown + "'"));
        // The family with its other names after commas.
        const std::string families = ReadWholeFile(shown);
        EXPECT_EQ(families.substr(0, families.find(',')), face.family) << name;
    }
}

} // namespace face_aliases_tests
