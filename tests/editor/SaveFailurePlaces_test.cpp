// A save or export that fails on a full disk, in a read-only folder or
// with a full temporary folder keeps its own first line and then names the
// worksheet or document the teacher asked for, with its folder (and the
// picture that failed, when one did), never a temporary copy of it, and no
// part of the worksheet. The
// full disk is a file system in memory of a few kilobytes, filled up; the
// read-only folder one mounted read-only.
#include "OpenedWorksheets.h"
#include "SaveWays.h"
#include "ViewCommandFixture.h"

#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace save_failure_places_tests {

using namespace editor_test;
namespace fs = std::filesystem;

namespace {

// A file system in memory of 64 KiB mounted at a folder, after files are
// copied in either filled up to its last byte or made read-only; unmounted
// when the object goes.
class CSmallFileSystem {
public:
    enum class State { Full, ReadOnly };

    CSmallFileSystem(const fs::path& at, State state, const std::vector<fs::path>& files = {}) : m_at(at)
    {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            m_failure = std::string("mounting a small file system is not permitted here: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        for (const fs::path& file : files)
            fs::copy_file(file, at / file.filename());
        if (state == State::ReadOnly) {
            if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                m_failure = std::string("remounting read-only failed: ") + std::strerror(errno);
            return;
        }
        // Filled to the last byte: whole pages while they fit, then single
        // bytes, until the system says the disk is full.
        const int filler = ::open((at / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        for (size_t size : {block.size(), size_t(1)})
            while (::write(filler, block.data(), size) == ssize_t(size))
                ;
        ::close(filler);
    }
    ~CSmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

    // Why the file system could not be had; empty when it stands.
    const std::string& Failure() const { return m_failure; }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_failure;
};

// Sets TMPDIR for the object's life.
class CTemporaryFolderAt {
public:
    explicit CTemporaryFolderAt(const std::string& folder)
    {
        if (const char* before = std::getenv("TMPDIR"))
            m_before = before;
        m_had = std::getenv("TMPDIR") != nullptr;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~CTemporaryFolderAt()
    {
        if (m_had)
            setenv("TMPDIR", m_before.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::string m_before;
    bool m_had = false;
};

class SaveFailurePlaces : public ViewCommands {
protected:
    // The sample worksheet with its pictures, as files to copy.
    static std::vector<fs::path> Worksheet()
    {
        std::vector<fs::path> files;
        for (const char* name : {"editor.qvp", "editor-01.png", "editor-01.bin", "editor-02.png"})
            files.push_back(opened_worksheets::ProjectFile(std::string("samples/prints/") + name));
        return files;
    }
};

// The way of saving, where to, and what the boxes must say.
struct Case {
    const char* what;
    CSmallFileSystem::State state;
    bool temporaryFolderFull;                             // else the target's folder is the small one
    const char* document;                                 // the file asked for, in the target folder
    std::function<BOOL(CTovikDoc&, const std::string&)> save; // the save of the document at that path
    const char* firstLine;                                // the box's own first line
    // The part of the document named, if any; right after the document's
    // path when it starts with a blank.
    const char* part;
};

const char* const kSaveFailed = "ファイルの保存に失敗しました。";

} // namespace

TEST_F(SaveFailurePlaces, FailuresNameTheDocumentAskedForNeverATemporaryCopy)
{
    using State = CSmallFileSystem::State;
    const Case cases[] = {
        {"Ctrl+S in a read-only folder", State::ReadOnly, false, "editor.qvp", CtrlS, kSaveFailed, "「editor-01.png」"},
        {"a print file onto a full disk", State::Full, false, "sheet.qvp", CtrlS, kSaveFailed, nullptr},
        {"a package onto a full disk", State::Full, false, "sheet.qvb", AsPackage, kSaveFailed, nullptr},
        {"a package in a read-only folder", State::ReadOnly, false, "sheet.qvb", AsPackage, kSaveFailed, nullptr},
        {"HTML onto a full disk", State::Full, false, "sheet.htm", AsHtml, "画像をコピーできませんでした。",
         " の画像「sheet.files/sheet-01.png」"},
        {"text onto a full disk", State::Full, false, "sheet.txt", AsText, "テキストファイルを書き込めませんでした。",
         nullptr},
        {"Word onto a full disk", State::Full, false, "sheet.docx", AsWord, "文書を保存できません。", nullptr},
        {"Ichitaro onto a full disk", State::Full, false, "sheet.odt", AsTaro, "文書を保存できません。", nullptr},
        {"a package with the temporary folder full", State::Full, true, "sheet.qvb", AsPackage, kSaveFailed,
         nullptr},
        {"HTML with the temporary folder full", State::Full, true, "sheet.htm", AsHtml, kSaveFailed, nullptr},
        {"text with the temporary folder full", State::Full, true, "sheet.txt", AsText, kSaveFailed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path small = m_home / "small";
        const bool inPlace = c.state == State::ReadOnly && std::string(c.document) == "editor.qvp";
        CSmallFileSystem place(small, c.state, inPlace ? Worksheet() : std::vector<fs::path>{});
        if (!place.Failure().empty())
            GTEST_SKIP() << place.Failure();
        const fs::path folder = c.temporaryFolderFull ? m_home / "out" : small;
        fs::create_directories(folder);
        const std::string temporaryFolder = c.temporaryFolderFull ? small.string() : m_home.string();
        CTemporaryFolderAt temporary(temporaryFolder);
        if (inPlace)
            StartOnCopy((small / "editor.qvp").string());
        else
            StartOnFile(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
        const std::string document = Utf8ToAnsi((folder / c.document).string());

        EXPECT_FALSE(c.save(*Document(), AnsiToUtf8(document)));
        // The failure's box, with its own first line.
        const std::vector<std::string> shown = Messages();
        const auto box = std::find_if(shown.begin(), shown.end(),
                                      [&](const std::string& text) { return text.rfind(c.firstLine, 0) == 0; });
        ASSERT_NE(box, shown.end()) << (shown.empty() ? std::string() : AnsiToUtf8(shown.back()));
        const std::string& failure = *box;
        // The document with its folder, and the part that failed.
        const std::string named = c.part ? (c.part[0] == ' ' ? document + c.part : c.part) : document;
        EXPECT_NE(failure.find(document), std::string::npos) << AnsiToUtf8(failure);
        EXPECT_NE(failure.find(named), std::string::npos) << AnsiToUtf8(failure);
        if (std::string(c.firstLine) == kSaveFailed) {
            EXPECT_NE(failure.find("ファイル: " + document + "\n"), std::string::npos) << AnsiToUtf8(failure);
            // The place fails the whole file: no part of the worksheet is
            // to blame.
            EXPECT_EQ(failure.find("部分:"), std::string::npos) << AnsiToUtf8(failure);
        }
        // No temporary copy is named anywhere: nothing in the private
        // folders made under the temporary folder, no hidden file a save
        // writes first beside its target.
        const std::string privateFolders = Utf8ToAnsi(temporaryFolder + "/vako-");
        for (const std::string& text : Messages()) {
            EXPECT_EQ(text.find(privateFolders), std::string::npos) << AnsiToUtf8(text);
            EXPECT_EQ(text.find(".vako-"), std::string::npos) << AnsiToUtf8(text);
        }
        TearDownApp();
        m_boxes.Clear();
        fs::remove_all(m_home / "out");
    }
}

} // namespace save_failure_places_tests
