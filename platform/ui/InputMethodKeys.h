// The keys the toolkit has handed to the input method and not had back.
//
// The toolkit hands a key to the input method as it reads it, when the
// object that has the keys takes input through it, and acts on the key
// only when the input method answers (later; a key the input method takes
// into its composition never comes back). A key read while the object that
// has the keys takes no input through the input method goes to it at once.
// So when one key's answer moves the keys to such an object (Alt+O opens a
// menu) while the keys typed after it are still with the input method, the
// next key overtakes them: Return reaches the menu before the Down meant to
// choose its item, and the Down comes last. The type-ahead keeper holds such
// a key back until the keys before it are answered.
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <deque>

namespace vako::ui {

class CInputMethodKeys {
public:
    // A key the toolkit is about to read (PRESS, or a release, of the key
    // CODE): remembered when the input method will have it first.
    void KeyRead(bool press, uint8_t code);
    // The toolkit acts on a key: the keys handed before it are answered.
    void KeyActedOn(bool press, uint8_t code);
    // The input method changed or committed its composition: the oldest
    // key still with it went into the composition.
    void CompositionChanged();
    // How long, in milliseconds, the keys still with the input method may
    // yet be waited for (0 when none is): a key read before then would
    // overtake them.
    int64_t WaitLeftMs();
    // The window the keys were handed for has gone: none will be answered.
    void Forget();

private:
    struct SHandedKey {
        bool press;
        uint8_t code;
        QElapsedTimer since;
    };
    void ForgetUnanswered();

    std::deque<SHandedKey> m_handed;
};

} // namespace vako::ui
