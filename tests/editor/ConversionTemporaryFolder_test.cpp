// A conversion run where $TMPDIR cannot be used: missing, a file, a folder
// the user cannot write. The program passes it over for /tmp, as it does
// an unset one, and writes the document whole, its pictures in it, where
// it wrote the document without them and said only how many parts were
// left out. The program runs as another user when the test is root, who
// writes into any folder.
#include "tests/support/ChildProcess.h"
#include "tests/support/OtherUserIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConversionTemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-conversion-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path fixtures = fs::path(VAKO_MINIMAL_PRINT).parent_path();
        for (const char* name : {"library.qvp", "1234-0-01.png", "1234-1-01.png", "5678-0-01.png"})
            fs::copy_file(fixtures / name, m_root / name);
        for (const char* folder : {"home", "runtime", "read-only"})
            fs::create_directory(m_root / folder);
        std::ofstream(m_root / "file") << "not a folder";
        fs::permissions(m_root / "runtime", fs::perms::owner_all);
        if (::geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(m_root))
                ASSERT_EQ(::chown(entry.path().c_str(), EffectiveOtherUser::kNobody, EffectiveOtherUser::kNobody), 0);
            ASSERT_EQ(::chown(m_root.c_str(), EffectiveOtherUser::kNobody, EffectiveOtherUser::kNobody), 0);
        }
        fs::permissions(m_root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    }
    void TearDown() override { fs::remove_all(m_root); }

    ChildOutcome Convert(const std::string& tmpdir, const std::string& verb, const fs::path& output)
    {
        std::vector<std::string> args{"-k", "5", "60", VAKO_EDITOR_PROGRAM, verb, (m_root / "library.qvp").string(),
                                      output.string()};
        std::string program = "/usr/bin/timeout";
        if (::geteuid() == 0) {
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        }
        return RunChild(program, args,
            {{"TMPDIR", tmpdir}, {"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
             {"HOME", (m_root / "home").string()}, {"XDG_CONFIG_HOME", (m_root / "home/config").string()},
             {"XDG_RUNTIME_DIR", (m_root / "runtime").string()}});
    }

    fs::path m_root;
};

TEST_F(ConversionTemporaryFolder, AFolderThatCannotBeUsedIsPassedOverAndThePicturesStay)
{
    struct Case {
        const char* what;
        std::string tmpdir;
    };
    const Case cases[] = {
        {"missing", (m_root / "missing").string()},
        {"a file", (m_root / "file").string()},
        {"a folder the user cannot write", (m_root / "read-only").string()},
    };
    struct Kind {
        const char* verb;
        const char* output;
        const char* picture;  // the name the document gives its first picture
    };
    for (const Case& c : cases) {
        for (const Kind& kind : {Kind{"-wq", "out.docx", "word/media/image1.png"},
                                 Kind{"-tq", "out.odt", "Pictures/image1.png"}}) {
            SCOPED_TRACE(std::string(c.what) + " " + kind.verb);
            const fs::path output = m_root / kind.output;
            fs::remove(output);
            const ChildOutcome outcome = Convert(c.tmpdir, kind.verb, output);
            EXPECT_EQ(outcome.status, 0) << outcome.standardError;
            EXPECT_EQ(outcome.standardError.find("vako: "), std::string::npos) << outcome.standardError;
            // Zip archives name their entries in plain bytes.
            EXPECT_NE(ReadBytes(output).find(kind.picture), std::string::npos) << "no picture in the document";
        }
    }
}

} // namespace
