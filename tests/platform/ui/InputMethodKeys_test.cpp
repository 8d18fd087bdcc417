// The keys handed to the input method are waited for until it answers them,
// in the order typed.
#include "platform/ui/InputMethodKeys.h"

#include "platform/qt/GuiApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

enum class Step { Read, ActedOn, CompositionChanged };

struct SKeyStep {
    Step step;
    bool press;
    uint8_t code;
    bool waitingAfter;
};

class InputMethodKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        m_window = std::make_unique<QWidget>();
        m_field = new QLineEdit(m_window.get());
        m_button = new QPushButton("OK", m_window.get());
        m_button->move(0, 40);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        m_field->setFocus();
        QCoreApplication::processEvents();
    }

    void Run(const std::vector<SKeyStep>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            const SKeyStep& key = steps[i];
            switch (key.step) {
            case Step::Read: m_keys.KeyRead(key.press, key.code); break;
            case Step::ActedOn: m_keys.KeyActedOn(key.press, key.code); break;
            case Step::CompositionChanged: m_keys.CompositionChanged(); break;
            }
            EXPECT_EQ(m_keys.WaitLeftMs() > 0, key.waitingAfter) << "after step " << i;
        }
    }

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
    vako::ui::CInputMethodKeys m_keys;
};

constexpr uint8_t kAlt = 64, kO = 32, kDown = 116, kS = 39;

} // namespace

TEST_F(InputMethodKeys, KeysHandedToItAreWaitedForUntilAnsweredInOrder)
{
    ASSERT_TRUE(m_field->hasFocus());
    // Alt+O, Down: the answer to a later key answers the keys before it
    // (a shortcut took the o, which never reaches a window).
    Run({{Step::Read, true, kAlt, true},
         {Step::Read, true, kO, true},
         {Step::Read, false, kO, true},
         {Step::Read, true, kDown, true},
         {Step::ActedOn, true, kAlt, true},
         {Step::ActedOn, false, kO, true},
         {Step::ActedOn, true, kDown, false}});
}

TEST_F(InputMethodKeys, AKeyTakenIntoTheCompositionIsAnsweredByTheCompositionsChange)
{
    // The s press goes into the composition; its release comes back.
    Run({{Step::Read, true, kS, true},
         {Step::Read, false, kS, true},
         {Step::CompositionChanged, true, 0, true},
         {Step::ActedOn, false, kS, false},
         // A key answered that was never handed changes nothing.
         {Step::Read, true, kS, true},
         {Step::ActedOn, true, kDown, true}});
}

TEST_F(InputMethodKeys, KeysReadWhileTheFocusTakesNoInputMethodAreNotWaitedFor)
{
    m_button->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_button->hasFocus());
    Run({{Step::Read, true, kDown, false}, {Step::Read, false, kDown, false}});
}
