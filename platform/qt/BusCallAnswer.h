// Tells once that a bus call has its answer, after every watcher made on
// the call before it has been told.
//
// The toolkit's bus library tells a watcher of the answer when the answer
// comes, or, for the call's first watcher, at once if it came already. A
// watcher made on a call that another watcher watches, as the answer comes
// or after, is never told. The type-ahead keeper watches the calls the
// input method's front ends make (and watch) for each key; this is its
// watcher.
#pragma once

#include <QDBusPendingCall>
#include <QObject>

#include <functional>

namespace vako::qt {

class CBusCallAnswer : public QObject {
public:
    using Told = std::function<void(CBusCallAnswer&)>;

    // TOLD is called once, with the answer there; it may delete this later.
    CBusCallAnswer(const QDBusPendingCall& call, Told told, QObject* parent = nullptr);

    // The answer is there (told, or about to be).
    bool IsAnswered() const { return m_call.isFinished(); }
    const QDBusPendingCall& Call() const { return m_call; }

private:
    void Tell();

    QDBusPendingCall m_call;
    Told m_told;
    bool m_toldAlready = false;
};

}
