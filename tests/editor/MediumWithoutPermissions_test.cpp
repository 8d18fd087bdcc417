// Saves onto a medium that cannot hold Unix permissions and says so when
// they are changed: a FUSE file system refusing every chmod with EPERM
// (bindfs --chmod-deny over a folder). Every way of saving writes there as
// onto any other medium; a save that fails for another reason leaves the
// old file as it was. Skipped, with the reason, where no FUSE file system
// can be mounted.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace medium_without_permissions_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

// A folder shown again at another place by bindfs, which refuses every
// change of permissions there; unmounted when the object goes.
class CPermissionlessMount {
public:
    CPermissionlessMount(const fs::path& folder, const fs::path& at) : m_at(at)
    {
        fs::create_directories(folder);
        fs::create_directories(at);
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_failure = "no FUSE file system here: /dev/fuse cannot be opened";
            return;
        }
        // bindfs returns once the file system stands (or has failed).
        const ChildOutcome mounted =
            RunChild("/usr/bin/timeout", {"60", "bindfs", "--chmod-deny", folder.string(), at.string()}, {});
        struct stat below {}, above {};
        m_mounted = mounted.status == 0 && ::stat(folder.c_str(), &below) == 0 && ::stat(at.c_str(), &above) == 0 &&
                    below.st_dev != above.st_dev;
        if (!m_mounted)
            m_failure = "bindfs could not mount a FUSE file system (status " + std::to_string(mounted.status) +
                        "): " + mounted.standardError;
    }
    ~CPermissionlessMount()
    {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    CPermissionlessMount(const CPermissionlessMount&) = delete;
    CPermissionlessMount& operator=(const CPermissionlessMount&) = delete;

    // Why the medium could not be had; empty when it stands.
    const std::string& Failure() const { return m_failure; }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_failure;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Names a save writes first beside its target, left in the folder.
bool HoldsTemporaryNames(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(".vako-") != std::string::npos)
            return true;
    }
    return false;
}

class MediumWithoutPermissions : public ViewCommands {
protected:
    void SetUp() override
    {
        m_mount = std::make_unique<CPermissionlessMount>(m_home / "below", Medium());
        if (!m_mount->Failure().empty())
            GTEST_SKIP() << m_mount->Failure();
        for (const char* name : {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"})
            fs::copy_file(opened_worksheets::ProjectFile(std::string("samples/prints/") + name), m_home / "below" / name);
        StartOnCopy((Medium() / "editor.qvp").string());
    }
    void TearDown() override
    {
        TearDownApp();
        m_mount.reset();
    }

    fs::path Medium() const { return m_home / "medium"; }

    std::unique_ptr<CPermissionlessMount> m_mount;
};

} // namespace

TEST_F(MediumWithoutPermissions, EveryWayOfSavingWritesThere)
{
    // The medium refuses what every save does before its rename.
    ASSERT_NE(::chmod((Medium() / "editor-01.png").c_str(), 0644), 0);
    ASSERT_EQ(errno, EPERM);
    const struct {
        const char* what;
        const char* file;
        std::function<BOOL(CTovikDoc&, const std::string&)> save;
    } ways[] = {
        {"Ctrl+S onto the worksheet opened", "editor.qvp", CtrlS},
        {"a package", "sheet.qvb", AsPackage},
        {"HTML with its pictures", "sheet.htm", AsHtml},
        {"text", "sheet.txt", AsText},
        {"Word", "sheet.docx", AsWord},
        {"Ichitaro", "sheet.odt", AsTaro},
    };
    const fs::path usual = m_home / "usual";
    fs::create_directories(usual);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // What the same save says onto an ordinary folder (the documents
        // tell the parts they show otherwise).
        m_boxes.Clear();
        ASSERT_TRUE(way.save(*Document(), (usual / way.file).string()));
        const std::string saidUsually = Said();
        const fs::path target = Medium() / way.file;
        WriteAll(target, "old");
        m_boxes.Clear();
        EXPECT_TRUE(way.save(*Document(), target.string()));
        EXPECT_EQ(Said(), saidUsually);
        EXPECT_NE(ReadAll(target), "old");
        EXPECT_GT(fs::file_size(target), 100u);
    }
    EXPECT_FALSE(HoldsTemporaryNames(m_home / "below"));
    // The worksheet saved there opens again with its pictures.
    m_boxes.Clear();
    ASSERT_NE(m_app->OpenDocumentFile((Medium() / "editor.qvp").c_str()), nullptr);
    EXPECT_EQ(Said(), "");
    EXPECT_TRUE(Root().GetPicturesLeftOut().empty());
}

// A save that fails for another reason (a character the file cannot hold)
// leaves the old file there as it was, and nothing of its own.
TEST_F(MediumWithoutPermissions, AFailedSaveLeavesTheOldFileAsItWas)
{
    const fs::path target = Medium() / "editor.qvp";
    const std::string before = ReadAll(target);
    CEditSentence* question = Paragraph(1, 0, CEditSentence::kPartQuestion);
    ASSERT_NE(question, nullptr);
    auto* control = new CEditChar(WCHAR(0x0001));
    control->CopyFormat(*question->GetEditChild(0));
    question->InsertChildAt(0, control);
    EXPECT_FALSE(CtrlS(*Document(), target.string()));
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_FALSE(HoldsTemporaryNames(m_home / "below"));
}

} // namespace medium_without_permissions_tests
