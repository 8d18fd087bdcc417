#include "platform/ui/InputMethodKeys.h"

#include "platform/ui/InputMethodFocus.h"

#include <algorithm>

namespace vako::ui {

namespace {

// An input method answers a key within milliseconds. A key it took without
// a word (no composition shown, nothing committed) is never answered: after
// this long a key still unanswered holds nothing back any more.
constexpr int64_t kAnswerWithinMs = 1000;
// Keys the input method takes into a composition are many; the last of
// them are enough to keep order.
constexpr size_t kHandedKept = 64;

} // namespace

void CInputMethodKeys::KeyRead(bool press, uint8_t code)
{
    if (!FocusTakesInputMethod())
        return;
    if (m_handed.size() == kHandedKept)
        m_handed.pop_front();
    m_handed.push_back({press, code, {}});
    m_handed.back().since.start();
}

void CInputMethodKeys::KeyActedOn(bool press, uint8_t code)
{
    // The input method answers in order: a key answered answers every key
    // handed before it. (It may hand a key back without its time: the key
    // is known by its code.)
    const auto same = std::find_if(m_handed.begin(), m_handed.end(), [&](const SHandedKey& handed) {
        return handed.press == press && handed.code == code;
    });
    if (same != m_handed.end())
        m_handed.erase(m_handed.begin(), same + 1);
}

void CInputMethodKeys::CompositionChanged()
{
    const auto press = std::find_if(m_handed.begin(), m_handed.end(), [](const SHandedKey& handed) {
        return handed.press;
    });
    if (press != m_handed.end())
        m_handed.erase(m_handed.begin(), press + 1);
}

int64_t CInputMethodKeys::WaitLeftMs()
{
    ForgetUnanswered();
    return m_handed.empty() ? 0 : std::max<int64_t>(1, kAnswerWithinMs - m_handed.front().since.elapsed());
}

void CInputMethodKeys::Forget()
{
    m_handed.clear();
}

void CInputMethodKeys::ForgetUnanswered()
{
    while (!m_handed.empty() && m_handed.front().since.hasExpired(kAnswerWithinMs))
        m_handed.pop_front();
}

} // namespace vako::ui
