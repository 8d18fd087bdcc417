// The effective ids of another user of the machine (nobody, uid and gid
// 65534) for as long as the object lives, where the test runs as root:
// root writes into any folder, so a folder the user cannot write is one
// only another user meets. Elsewhere the ids stay as they are.
#pragma once

#include <cstdlib>

#include <unistd.h>

class EffectiveOtherUser {
public:
    explicit EffectiveOtherUser(bool wanted = true) : m_switched(wanted && ::geteuid() == 0)
    {
        if (m_switched && (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0))
            std::abort();
    }
    ~EffectiveOtherUser()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort();
    }
    EffectiveOtherUser(const EffectiveOtherUser&) = delete;
    EffectiveOtherUser& operator=(const EffectiveOtherUser&) = delete;

    static constexpr uid_t kNobody = 65534;

private:
    bool m_switched;
};
