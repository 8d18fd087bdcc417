#include "model/CInstalledFontList.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace installed_font_tests {

namespace {

class InstalledFonts : public ::testing::Test {
protected:
    void SetUp() override { CInstalledFontList::RemoveAll(); }
    void TearDown() override { CInstalledFontList::RemoveAll(); }

    static void FillWith(std::vector<EnumeratedFont> fonts)
    {
        auto backend = std::make_unique<RecordingDCBackend>();
        backend->SetFonts(std::move(fonts));
        CDC dc(std::move(backend));
        CInstalledFontList().Fill(&dc);
    }

    static std::vector<std::string> Faces()
    {
        std::vector<std::string> faces;
        for (int i = 0; i < GetInstalledFontCount(); ++i) {
            LOGFONTA lf{};
            EXPECT_EQ(GetInstalledFont(i, &lf), i);
            faces.push_back(lf.lfFaceName);
        }
        return faces;
    }
};

} // namespace

TEST_F(InstalledFonts, ShiftJisRecordWinsAndVerticalFacesSortFirst)
{
    EnumeratedFont ansiMincho = RecordingDCBackend::MakeFont("ＭＳ 明朝", ANSI_CHARSET, 0x11);
    ansiMincho.metrics.ntmTm.tmAscent = 99;
    FillWith({RecordingDCBackend::MakeFont("Times New Roman", ANSI_CHARSET, 0x12), ansiMincho,
              RecordingDCBackend::MakeFont("ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11),
              RecordingDCBackend::MakeFont("@ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11),
              RecordingDCBackend::MakeFont("ｱｲ書体", SHIFTJIS_CHARSET, 0x12),
              RecordingDCBackend::MakeFont("Arial", ANSI_CHARSET, 0x22)});
    EXPECT_EQ(Faces(), (std::vector<std::string>{"@ＭＳ 明朝", "Arial", "Times New Roman", "ｱｲ書体", "ＭＳ 明朝"}));

    LOGFONTA lf{};
    ASSERT_TRUE(FindInstalledFont("ＭＳ 明朝", &lf));
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    NEWTEXTMETRICA tm{};
    EXPECT_EQ(GetInstalledFontMetrics(4, &tm), 4);
    EXPECT_NE(tm.tmAscent, 99); // the metrics of the Shift-JIS record
}

TEST_F(InstalledFonts, LookupsAreExactAndIndexesChecked)
{
    FillWith(RecordingDCBackend::DefaultFonts());
    LOGFONTA lf{};
    lf.lfHeight = -371;
    lf.lfEscapement = 2700;
    std::strcpy(lf.lfFaceName, "unchanged");
    EXPECT_FALSE(FindInstalledFont("times new roman", &lf)); // letter case counts
    EXPECT_FALSE(FillLogFontFromFace(&lf, "No Such Face"));
    EXPECT_EQ(std::string(lf.lfFaceName), "unchanged");

    ASSERT_TRUE(FillLogFontFromFace(&lf, "@ＭＳ 明朝"));
    EXPECT_EQ(std::string(lf.lfFaceName), "@ＭＳ 明朝");
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(lf.lfHeight, -371);       // size and escapement stay
    EXPECT_EQ(lf.lfEscapement, 2700);

    const int count = GetInstalledFontCount();
    EXPECT_GT(count, 0);
    EXPECT_EQ(GetInstalledFont(-1, &lf), -1);
    EXPECT_EQ(GetInstalledFont(count, &lf), -1);
    NEWTEXTMETRICA tm{};
    EXPECT_EQ(GetInstalledFontMetrics(count, &tm), -1);
}

TEST_F(InstalledFonts, AnEmptyListAnswersNothing)
{
    CInstalledFontList().Fill(nullptr);
    EXPECT_EQ(GetInstalledFontCount(), 0);
    LOGFONTA lf{};
    EXPECT_FALSE(FindInstalledFont("ＭＳ 明朝", &lf));
    EXPECT_EQ(GetInstalledFont(0, &lf), -1);
}

TEST_F(InstalledFonts, EveryListedFaceIsFoundAndNoFaceBetweenThem)
{
    std::vector<EnumeratedFont> fonts = RecordingDCBackend::DefaultFonts();
    for (const char* face : {"Arial", "Zapf", "ｱｲ書体", "@ＭＳ ゴシック", "ＭＳ ゴシック", "Century", "B"})
        fonts.push_back(RecordingDCBackend::MakeFont(face, SHIFTJIS_CHARSET, 0x11));
    FillWith(fonts);
    const std::vector<std::string> faces = Faces();
    ASSERT_GT(faces.size(), 7u);
    for (const std::string& face : faces) {
        LOGFONTA lf{};
        EXPECT_TRUE(FindInstalledFont(face.c_str(), &lf)) << face;
        EXPECT_EQ(std::string(lf.lfFaceName), face);
        // A longer name sorts right after the face and is not listed.
        EXPECT_FALSE(FindInstalledFont((face + "x").c_str(), &lf)) << face;
    }
    LOGFONTA lf{};
    EXPECT_FALSE(FindInstalledFont("", &lf));
    EXPECT_FALSE(FindInstalledFont("\x7f", &lf)); // after every ASCII face
}

// A face asked for again answers from the list as it is now: emptied,
// filled anew, or grown while unsorted, never the answer of an earlier list.
TEST_F(InstalledFonts, RepeatedLookupsFollowTheListsChanges)
{
    auto pitchOf = [](const char* face) {
        LOGFONTA lf{};
        return FindInstalledFont(face, &lf) ? int(lf.lfPitchAndFamily) : -1;
    };
    FillWith({RecordingDCBackend::MakeFont("Arial", ANSI_CHARSET, 0x22),
              RecordingDCBackend::MakeFont("ＭＳ 明朝", SHIFTJIS_CHARSET, 0x11)});
    EXPECT_EQ(pitchOf("ＭＳ 明朝"), 0x11);
    EXPECT_EQ(pitchOf("ＭＳ 明朝"), 0x11);
    EXPECT_EQ(pitchOf("Arial"), 0x22);

    CInstalledFontList::RemoveAll();
    EXPECT_EQ(pitchOf("Arial"), -1);

    // Another list where the same face sits elsewhere with other values.
    FillWith({RecordingDCBackend::MakeFont("@ＭＳ 明朝", SHIFTJIS_CHARSET, 0x31),
              RecordingDCBackend::MakeFont("Arial", ANSI_CHARSET, 0x42),
              RecordingDCBackend::MakeFont("Century", ANSI_CHARSET, 0x12)});
    EXPECT_EQ(pitchOf("Arial"), 0x42);
    EXPECT_EQ(pitchOf("ＭＳ 明朝"), -1);
    EXPECT_EQ(pitchOf("Century"), 0x12);
}

// Stands for a font system whose faces' metrics are worked out when asked
// for: counts the faces it completes and gives each a height of its own.
class CountingMetricsSource final : public FaceMetricsSource {
public:
    void CompleteMetrics(EnumeratedFont& font) override
    {
        completed.push_back(font.logFont.elfLogFont.lfFaceName);
        font.metrics.ntmTm.tmHeight = LONG(100 + completed.size());
        font.metrics.ntmTm.tmAveCharWidth = 7;
        font.logFont.elfLogFont.lfHeight = font.metrics.ntmTm.tmHeight;
        font.logFont.elfLogFont.lfWidth = 7;
        font.pendingMetrics = nullptr;
    }
    std::vector<std::string> completed;
};

// Filling the list, showing it as the font-name lists do and completing
// fonts read from a file open no face; a face read whole is worked out once,
// and its record and metrics are then those the font system gives.
TEST_F(InstalledFonts, MetricsAreWorkedOutOncePerFaceWhenFirstAskedFor)
{
    CountingMetricsSource source;
    std::vector<EnumeratedFont> fonts;
    for (const char* face : {"Century", "ＭＳ 明朝", "@ＭＳ 明朝", "Arial"}) {
        fonts.push_back(RecordingDCBackend::MakeFont(face, SHIFTJIS_CHARSET, 0x11));
        fonts.back().metrics.ntmTm.ntmFlags = std::strcmp(face, "Arial") == 0 ? 0x40000 : NTM_REGULAR;
        fonts.back().pendingMetrics = &source;
    }
    FillWith(fonts);
    ASSERT_EQ(GetInstalledFontCount(), 4);

    std::vector<std::string> shown;
    for (int i = 0; i < GetInstalledFontCount(); ++i)
        shown.push_back(std::string(GetInstalledFontFace(i)) + ((GetInstalledFontFlags(i) & 0x40000) ? "+" : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"@ＭＳ 明朝", "Arial+", "Century", "ＭＳ 明朝"}));
    EXPECT_EQ(GetInstalledFontFace(4), nullptr);
    EXPECT_EQ(GetInstalledFontFlags(-1), 0u);
    LOGFONTA read{};
    EXPECT_TRUE(FillLogFontFromFace(&read, "ＭＳ 明朝"));
    EXPECT_TRUE(FindInstalledFont("Century", nullptr));
    EXPECT_TRUE(source.completed.empty());

    NEWTEXTMETRICA tm{};
    ASSERT_EQ(GetInstalledFontMetrics(3, &tm), 3);
    EXPECT_EQ(tm.tmHeight, 101);
    LOGFONTA lf{};
    ASSERT_TRUE(FindInstalledFont("ＭＳ 明朝", &lf));
    EXPECT_EQ(lf.lfHeight, 101);
    EXPECT_EQ(lf.lfWidth, 7);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x11);
    ASSERT_EQ(GetInstalledFont(1, &lf), 1);
    EXPECT_EQ(lf.lfHeight, 102);
    ASSERT_EQ(GetInstalledFontMetrics(1, &tm), 1);
    EXPECT_EQ(tm.tmHeight, 102);
    EXPECT_EQ(tm.ntmFlags, 0x40000u);
    EXPECT_EQ(source.completed, (std::vector<std::string>{"ＭＳ 明朝", "Arial"}));
}

} // namespace installed_font_tests
