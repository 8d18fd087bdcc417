// Preloaded into the search launcher by the simple-mode check: time()
// answers the moment VAKO_FIXED_CLOCK names (seconds since the epoch), so
// the random question lists, which the library seeds from the clock, draw
// the same questions on every run. Both variables are taken out of the
// environment at load, so the editors the launcher starts run unchanged.
#include <cstdlib>
#include <ctime>

namespace {

std::time_t g_moment = 0;

__attribute__((constructor)) void ReadFixedClock()
{
    if (const char* moment = std::getenv("VAKO_FIXED_CLOCK"))
        g_moment = static_cast<std::time_t>(std::strtoll(moment, nullptr, 10));
    unsetenv("VAKO_FIXED_CLOCK");
    unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::time_t time(std::time_t* result) noexcept
{
    if (result)
        *result = g_moment;
    return g_moment;
}
