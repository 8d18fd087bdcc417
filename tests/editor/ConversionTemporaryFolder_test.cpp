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
#include <tuple>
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
        // Not in /tmp, which a case covers with a read-only file system.
        char pattern[] = "/var/tmp/vako-conversion-XXXXXX";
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
        if (::geteuid() == 0)
            m_program = ProgramTheOtherUserReaches();
    }
    void TearDown() override { fs::remove_all(m_root); }

    // As another user when the test is root; with /tmp a read-only file
    // system of the run's own (a mount namespace; root only) when asked.
    ChildOutcome Convert(const std::string& tmpdir, const std::string& verb, const fs::path& output,
                         bool readOnlyTmp = false)
    {
        std::vector<std::string> args{"-k", "5", "60", m_program.string(), verb, (m_root / "library.qvp").string(),
                                      output.string()};
        std::string program = "/usr/bin/timeout";
        if (::geteuid() == 0) {
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        }
        if (readOnlyTmp) {
            // A build that stands in /tmp (a clone there) keeps its folder:
            // the original /tmp, held open, is bound back at that one entry
            // before the new /tmp turns read-only.
            args.insert(args.begin(), {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                       "exec 3</tmp && mount -t tmpfs -o size=16k tmpfs /tmp && "
                                       "if [ -n \"$VAKO_KEPT_IN_TMP\" ]; then mkdir \"/tmp/$VAKO_KEPT_IN_TMP\" && "
                                       "mount --no-canonicalize --bind \"/proc/self/fd/3/$VAKO_KEPT_IN_TMP\" "
                                       "\"/tmp/$VAKO_KEPT_IN_TMP\"; fi && "
                                       "mount -o remount,ro /tmp && exec 3<&- && exec \"$0\" \"$@\"",
                                       program});
            program = "/usr/bin/unshare";
        }
        return RunChild(program, args,
            {{"TMPDIR", tmpdir}, {"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
             {"HOME", (m_root / "home").string()}, {"XDG_CONFIG_HOME", (m_root / "home/config").string()},
             {"XDG_RUNTIME_DIR", (m_root / "runtime").string()}, {"VAKO_KEPT_IN_TMP", EntryInTmp(m_program)}});
    }

    // The entry of /tmp the path stands in ("" when it stands elsewhere).
    static std::string EntryInTmp(const fs::path& path)
    {
        const fs::path relative = fs::weakly_canonical(path).lexically_relative("/tmp");
        if (relative.empty() || *relative.begin() == "..")
            return {};
        return relative.begin()->string();
    }

    // The other user may not reach the build (a clone under /root, closed
    // to others): the program and the libraries it loads from its own
    // folder are copied into the test's folder, which that user reaches.
    fs::path ProgramTheOtherUserReaches() const
    {
        const fs::path program(VAKO_EDITOR_PROGRAM);
        const fs::path copies = m_root / "program";
        fs::create_directory(copies);
        fs::copy_file(program, copies / program.filename());
        for (const auto& entry : fs::directory_iterator(program.parent_path())) {
            if (entry.path().extension() == ".so")
                fs::copy_file(entry.path(), copies / entry.path().filename());
        }
        return copies / program.filename();
    }

    fs::path m_root;
    fs::path m_program = VAKO_EDITOR_PROGRAM;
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

// Where no folder can take the work files, /tmp neither, the export is
// refused before anything is written, naming the folder and what to do,
// where the document was written without its pictures.
TEST_F(ConversionTemporaryFolder, WithoutAFolderForTheWorkFilesTheExportIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only /tmp needs a mount namespace (root)";
    const std::string told = "vako: 作業用の一時フォルダーを「/tmp」の中に作れませんでした。";
    for (const auto& [verb, name, status] : {std::tuple{"-wq", "out.docx", 10}, std::tuple{"-tq", "out.odt", 20}}) {
        SCOPED_TRACE(verb);
        const fs::path output = m_root / name;
        const ChildOutcome outcome = Convert((m_root / "missing").string(), verb, output, true);
        if (outcome.standardError.rfind("unshare:", 0) == 0 || outcome.standardError.rfind("mount:", 0) == 0)
            GTEST_SKIP() << outcome.standardError;
        EXPECT_EQ(outcome.status, status) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(told), std::string::npos) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("TMPDIR"), std::string::npos) << outcome.standardError;
        EXPECT_FALSE(fs::exists(output));
    }
}

} // namespace
