// Calls a function from the event loop, again and again, for as long as the
// object lives: a test's hand inside a command's own message loop.
#pragma once

#include <functional>
#include <memory>

class CRepeatingCall {
public:
    explicit CRepeatingCall(std::function<void()> call);
    ~CRepeatingCall();
    CRepeatingCall(const CRepeatingCall&) = delete;
    CRepeatingCall& operator=(const CRepeatingCall&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Forgets a quit request both in the program and in the toolkit, which
// otherwise ends every nested loop started after it (a tracked drag's
// among them): a test that posts one calls this before it ends.
void ForgetQuitRequest();
