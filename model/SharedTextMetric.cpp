#include "model/SharedTextMetric.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace {

// The fields end at tmCharSet; the bytes after it are padding, whatever
// they hold.
constexpr std::size_t kValueBytes = offsetof(TEXTMETRICA, tmCharSet) + 1;

std::string_view ValueOf(const TEXTMETRICA& metric)
{
    return {reinterpret_cast<const char*>(&metric), kValueBytes};
}

bool IsZero(const TEXTMETRICA& metric)
{
    static const TEXTMETRICA zero{};
    return ValueOf(metric) == ValueOf(zero);
}

struct ValueHash {
    std::size_t operator()(const TEXTMETRICA& metric) const { return std::hash<std::string_view>()(ValueOf(metric)); }
};

struct ValueEqual {
    bool operator()(const TEXTMETRICA& a, const TEXTMETRICA& b) const { return ValueOf(a) == ValueOf(b); }
};

const TEXTMETRICA* Intern(const TEXTMETRICA& metric)
{
    // Never destroyed: nodes may be measured or freed by destructors of
    // static objects.
    static std::mutex mutex;
    static auto* records = new std::unordered_set<TEXTMETRICA, ValueHash, ValueEqual>;
    TEXTMETRICA clean{};
    std::memcpy(&clean, &metric, kValueBytes);
    std::lock_guard<std::mutex> lock(mutex);
    return &*records->insert(clean).first;
}

} // namespace

const TEXTMETRICA SharedTextMetric::kZero{};

SharedTextMetric::SharedTextMetric(const TEXTMETRICA& metric)
{
    if (IsZero(metric))
        return;
    // Measuring runs of one font asks for the same record many times over:
    // the last one each thread was given answers without the lock.
    thread_local const TEXTMETRICA* last = nullptr;
    if (!last || ValueOf(*last) != ValueOf(metric))
        last = Intern(metric);
    m_record = last;
}
