#include "model/CharClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace char_class_tests {

namespace {

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

} // namespace

TEST(CharClasses, ToFullWidthOperatorKeepsOnlyTheFirstUnit)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"<=", u"＜"}, {u"a+b", u"a"}, {u"+", u"＋"}, {u"-", u"－"}, {u"=", u"＝"},
        {u">", u"＞"},  {u"*", u"*"},   {u"", u""},    {u"＋x", u"＋"},
    };
    for (const Case& c : cases) {
        CStringW text(c.text);
        ToFullWidthOperator(text);
        EXPECT_EQ(Text(text), c.expected);
    }
}

TEST(CharClasses, IsMathOperatorCharLooksAtTheFirstUnit)
{
    for (char16_t c : std::u16string(u"±×÷∝∞∽≒≠≡≦≧⊥・＋－＜＝＞"))
        EXPECT_EQ(IsMathOperatorChar(CStringW(c)), 1) << int(c);
    EXPECT_EQ(IsMathOperatorChar(CStringW(u"＝x")), 1);
    EXPECT_EQ(IsMathOperatorChar(CStringW(u"x＝")), 0);
    EXPECT_EQ(IsMathOperatorChar(CStringW(u"+")), 0); // only after the full-width conversion
    EXPECT_EQ(IsMathOperatorChar(CStringW(u"∫")), 0);
    EXPECT_EQ(IsMathOperatorChar(CStringW()), 0);
}

TEST(CharClasses, IsHalfWidthCodeCoversLatin1AndHalfWidthKatakana)
{
    struct Case {
        char16_t c;
        int expected;
    };
    const Case cases[] = {
        {0x0000, 1}, {u'A', 1}, {0x00FF, 1}, {0x0100, 0}, {0xFF60, 0},
        {0xFF61, 1}, {0xFF9F, 1}, {0xFFA0, 0}, {u'あ', 0}, {0xFFFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHalfWidthCode(c.c), c.expected) << int(c.c);
}

namespace {

// An input method that records the calls made to it. Only the window of
// Window() has an input context.
class CFakeInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND window) override
    {
        ++gets;
        if (window != m_window)
            return nullptr;
        ++outstanding;
        return m_context;
    }
    BOOL ReleaseContext(HWND window, HIMC context) override
    {
        ++releases;
        EXPECT_EQ(window, m_window);
        EXPECT_EQ(context, m_context);
        --outstanding;
        return TRUE;
    }
    BOOL GetOpenStatus(HIMC) override { return open; }
    BOOL SetOpenStatus(HIMC, BOOL value) override
    {
        ++setOpenCalls;
        open = value;
        return TRUE;
    }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM& form) override
    {
        lastForm = form;
        ++windowCalls;
        return succeed;
    }
    BOOL SetCompositionFont(HIMC, const LOGFONTA& font) override
    {
        lastFontHeight = font.lfHeight;
        return succeed;
    }
    HKL GetKeyboardLayout(DWORD threadId) override
    {
        EXPECT_EQ(threadId, 0u);
        return layout;
    }
    DWORD GetProperty(HKL asked, DWORD index) override
    {
        EXPECT_EQ(asked, layout);
        return properties[index];
    }

    HWND Window() const { return m_window; }

    int gets = 0;
    int releases = 0;
    int outstanding = 0;
    int setOpenCalls = 0;
    int windowCalls = 0;
    BOOL open = FALSE;
    BOOL succeed = TRUE;
    COMPOSITIONFORM lastForm {};
    LONG lastFontHeight = 0;
    HKL layout = reinterpret_cast<HKL>(0x0411);
    std::map<DWORD, DWORD> properties {{IGP_PROPERTY, IME_PROP_UNICODE}, {IGP_UI, UI_CAP_2700}};

private:
    HWND m_window = reinterpret_cast<HWND>(0x100);
    HIMC m_context = reinterpret_cast<HIMC>(0x200);
};

class ImeTest : public ::testing::Test {
protected:
    void SetUp() override { SetInputMethodBackend(&m_ime); }
    void TearDown() override
    {
        SetInputMethodBackend(nullptr);
        // Every context got was given back.
        EXPECT_EQ(m_ime.outstanding, 0);
    }

    CFakeInputMethod m_ime;
    const HWND m_otherWindow = reinterpret_cast<HWND>(0x999);
};

} // namespace

TEST_F(ImeTest, SetImeOpenChangesOnlyADifferentState)
{
    const HWND window = m_ime.Window();
    EXPECT_EQ(SetImeOpen(window, FALSE), 1);
    EXPECT_EQ(m_ime.setOpenCalls, 0);
    EXPECT_EQ(SetImeOpen(window, TRUE), 1);
    EXPECT_EQ(m_ime.setOpenCalls, 1);
    EXPECT_EQ(IsImeOpen(window), 1);
    EXPECT_EQ(SetImeOpen(window, 5), 1); // any nonzero flag means open
    EXPECT_EQ(m_ime.setOpenCalls, 1);
    EXPECT_EQ(SetImeOpen(window, FALSE), 1);
    EXPECT_EQ(m_ime.setOpenCalls, 2);
    EXPECT_EQ(IsImeOpen(window), 0);
    EXPECT_EQ(m_ime.releases, m_ime.gets);
}

TEST_F(ImeTest, CompositionWindowIsPlacedAtAPoint)
{
    POINT at;
    at.x = 12;
    at.y = 34;
    EXPECT_EQ(SetImeCompositionPos(m_ime.Window(), at), 1);
    EXPECT_EQ(m_ime.lastForm.dwStyle, CFS_POINT);
    EXPECT_EQ(m_ime.lastForm.ptCurrentPos.x, 12);
    EXPECT_EQ(m_ime.lastForm.ptCurrentPos.y, 34);
    EXPECT_EQ(m_ime.lastForm.rcArea.right, 0);

    LOGFONTA font {};
    font.lfHeight = -371;
    EXPECT_EQ(SetImeCompositionFont(m_ime.Window(), &font), 1);
    EXPECT_EQ(m_ime.lastFontHeight, -371);
    EXPECT_EQ(SetImeCompositionFont(m_ime.Window(), nullptr), 0);

    m_ime.succeed = FALSE;
    EXPECT_EQ(SetImeCompositionPos(m_ime.Window(), at), 0);
    EXPECT_EQ(SetImeCompositionFont(m_ime.Window(), &font), 0);
    EXPECT_EQ(m_ime.releases, m_ime.gets);
}

TEST_F(ImeTest, PropertiesComeFromTheCurrentKeyboardLayout)
{
    EXPECT_EQ(GetImeProperty(m_ime.Window(), IGP_PROPERTY), IME_PROP_UNICODE);
    EXPECT_EQ(GetImeProperty(m_ime.Window(), IGP_UI), UI_CAP_2700);
    m_ime.layout = nullptr;
    EXPECT_EQ(GetImeProperty(m_ime.Window(), IGP_PROPERTY), 0u);
    EXPECT_EQ(m_ime.releases, m_ime.gets);
}

TEST_F(ImeTest, AWindowWithoutContextGetsZeroAndNoCalls)
{
    POINT at {};
    LOGFONTA font {};
    m_ime.open = TRUE;
    EXPECT_EQ(IsImeOpen(m_otherWindow), 0);
    EXPECT_EQ(SetImeOpen(m_otherWindow, FALSE), 0);
    EXPECT_EQ(SetImeCompositionPos(m_otherWindow, at), 0);
    EXPECT_EQ(SetImeCompositionFont(m_otherWindow, &font), 0);
    EXPECT_EQ(GetImeProperty(m_otherWindow, IGP_PROPERTY), 0u);
    EXPECT_EQ(m_ime.gets, 5);
    EXPECT_EQ(m_ime.releases, 0);
    EXPECT_EQ(m_ime.setOpenCalls, 0);
    EXPECT_EQ(m_ime.windowCalls, 0);
}

TEST(CharClasses, DefaultInputMethodHasNoContext)
{
    SetInputMethodBackend(nullptr);
    const HWND window = reinterpret_cast<HWND>(0x100);
    POINT at {};
    LOGFONTA font {};
    EXPECT_EQ(IsImeOpen(window), 0);
    EXPECT_EQ(SetImeOpen(window, TRUE), 0);
    EXPECT_EQ(SetImeCompositionPos(window, at), 0);
    EXPECT_EQ(SetImeCompositionFont(window, &font), 0);
    EXPECT_EQ(GetImeProperty(window, IGP_PROPERTY), 0u);
}

} // namespace char_class_tests
