// SPDX-License-Identifier: MIT

#pragma once

// Holds the clock the draw seeds its generator from, so that a test draws the
// fortune it wants: install fixedClock with setCalendarClock and set
// fixedSecond to secondFor(the fortune number).

#include "crtrandom.h"
#include "outcomes.h"

#include <cstdint>

inline std::uint32_t fixedSecond = 0;

inline std::uint32_t fixedClock()
{
    return fixedSecond;
}

// The first second from 2002 on whose draw is the given fortune number.
inline std::uint32_t secondFor(int fortune)
{
    for (std::uint32_t s = 1009843200u;; ++s) {
        Random random;
        random.seed(s);
        if (fortuneNumber(random.next()) == fortune)
            return s;
    }
}
