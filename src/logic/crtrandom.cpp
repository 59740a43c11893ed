// SPDX-License-Identifier: MIT

#include "crtrandom.h"

#include <chrono>

void Random::seed(std::uint32_t s)
{
    // Only the low word is stirred; the high word starts at zero.
    const std::uint32_t low = s * 22695477u + 1u;
    m_state = low;
}

std::uint32_t Random::next()
{
    // 1486058704437 = 346 * 2^32 + 20021.  Unsigned arithmetic wraps, which
    // is exactly the reduction modulo 2^64.
    m_state = m_state * UINT64_C(1486058704437) + 1u;
    return static_cast<std::uint32_t>(m_state >> 32) & 0x7fffffffu;
}

namespace {

Random &processRandom()
{
    // As in C, drawing before any seeding behaves as if seeded with 1.
    static Random random = [] {
        Random r;
        r.seed(1);
        return r;
    }();
    return random;
}

std::uint32_t systemCalendarSeconds()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    // Conversion to an unsigned type keeps the count modulo 2^32.
    return static_cast<std::uint32_t>(seconds);
}

CalendarClock currentClock = &systemCalendarSeconds;

} // namespace

void crtSrand(std::uint32_t seed)
{
    processRandom().seed(seed);
}

std::uint32_t crtRand()
{
    return processRandom().next();
}

std::uint32_t calendarSeconds()
{
    return currentClock();
}

CalendarClock setCalendarClock(CalendarClock clock)
{
    const CalendarClock previous = currentClock == &systemCalendarSeconds ? nullptr : currentClock;
    currentClock = clock ? clock : &systemCalendarSeconds;
    return previous;
}
