#include "editor/CTovikDoc.h"

#include "../printfile/EditTreeDump.h"
#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path FixtureDir()
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    return fs::path(data).parent_path().parent_path() / "printfile" / "fixtures";
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PrintFileRoundTrip : public ::testing::Test {
protected:
    PrintFileRoundTrip()
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        HDC screen = GetDC(nullptr);
        m_dc.CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
        fs::create_directories(m_dir);
    }
    ~PrintFileRoundTrip() override { fs::remove_all(m_dir); }

    // Opens path into doc and lays it out, as the view does before a save.
    void Open(CTovikDoc& doc, const fs::path& path)
    {
        ASSERT_TRUE(doc.OnOpenDocument(path.string().c_str()));
        LayoutWorksheet(*doc.GetPrint(), &m_dc, &m_mapper);
    }

    CDC m_dc;
    CEditMapper m_mapper;
    fs::path m_dir = fs::temp_directory_path() / ("vako-roundtrip-" + std::to_string(::getpid()));
    vako::ui::CScriptedMessageBox m_boxes;
};

// The first difference of two texts, as the line where it lies.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight)
            return {};
        if (l != r || moreLeft != moreRight)
            return "line " + std::to_string(line) + ":\n  " + l + "\n  " + r;
    }
}

// A dump without the identities: the first write numbers unregistered
// questions and always writes the nine-value header form.
std::string WithoutIdentities(const std::string& dump)
{
    static const std::regex identities(R"((^id [^\n]*\n)| idform=\d| id=[^ \n]*)", std::regex::multiline);
    return std::regex_replace(dump, identities, "");
}

TEST_F(PrintFileRoundTrip, FixturesComeBackAndRewriteByteForByte)
{
    for (const char* name : {"minimal", "editor", "library", "library-preview", "vertical", "short-ids"}) {
        SCOPED_TRACE(name);
        for (const auto& entry : fs::directory_iterator(FixtureDir()))
            fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::create_directories(m_dir / "a");
        fs::create_directories(m_dir / "b");
        CTovikDoc first;
        Open(first, m_dir / (std::string(name) + ".qvp"));
        // The first write numbers the questions that had no ids: what it
        // wrote is the reference.
        const fs::path once = m_dir / "a" / "out.qvp";
        const std::string readDump = DumpEditTree(*first.GetPrint());
        ASSERT_EQ(first.WritePrintFile(once.string().c_str()), 1);

        CTovikDoc second;
        Open(second, once);
        const std::string secondDump = DumpEditTree(*second.GetPrint());
        EXPECT_EQ(FirstDifference(WithoutIdentities(readDump), WithoutIdentities(secondDump)), "");
        if (std::string(name) == "short-ids") {
            const auto& ids = second.GetPrint()->GetQuestionIds();
            ASSERT_EQ(ids.size(), 2u);
            EXPECT_EQ(ids[0]->m_nQuestionId, 123);
            EXPECT_EQ(ids[0]->m_nSubId, 45);
            EXPECT_EQ(ids[1]->m_nQuestionId, 99980001);
            EXPECT_EQ(ids[1]->m_nSubId, 0);
        }
        const fs::path twice = m_dir / "b" / "out.qvp";
        ASSERT_EQ(second.WritePrintFile(twice.string().c_str()), 1);
        EXPECT_TRUE(Bytes(twice) == Bytes(once)) << "the rewrite differs";

        CTovikDoc third;
        Open(third, twice);
        EXPECT_EQ(FirstDifference(DumpEditTree(*third.GetPrint()), secondDump), "");
        EXPECT_TRUE(m_boxes.Shown().empty());
        fs::remove_all(m_dir / "a");
        fs::remove_all(m_dir / "b");
    }
}

} // namespace
