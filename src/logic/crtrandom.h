// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The C runtime's pseudo-random generator, reproduced exactly so that a given
// second always draws the same fortune: one 64-bit state, seeded through one
// step of a 32-bit linear congruential generator.
class Random
{
public:
    // Low word <- s, high word <- 0, then one 32-bit LCG step on the low word.
    void seed(std::uint32_t s);
    // S <- S * 1486058704437 + 1 (mod 2^64); the high word, top bit cleared.
    std::uint32_t next();

private:
    std::uint64_t m_state = 0;
};

// The process-wide generator, the counterpart of srand() and rand(); before
// any crtSrand() it draws as if seeded with 1.
void crtSrand(std::uint32_t seed);
std::uint32_t crtRand();

// The calendar time in whole seconds since 1970-01-01 00:00 UTC, as an
// unsigned 32-bit number (the count taken modulo 2^32).
std::uint32_t calendarSeconds();

// Replaces the clock behind calendarSeconds(), so that a test can fix the
// second a draw is seeded from.  Returns the clock in use before (nullptr
// for the system clock); passing nullptr restores the system clock.
using CalendarClock = std::uint32_t (*)();
CalendarClock setCalendarClock(CalendarClock clock);
