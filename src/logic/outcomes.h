// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// What a fortune number shows: which picture control becomes visible, whether
// the label's font drops to 9 points, and which text the label carries.
struct Outcome
{
    int picture; // n of the picture control Image<n>, 1 to 11
    bool ninePoint;
    int text; // n of the text T<n>, 1 to 11
};

// The fortune number, 1 to 12, for a value of the generator.
int fortuneNumber(std::uint32_t value);

// The outcome of a fortune number from 1 to 12; any other number is a
// programming error and throws Exception.
const Outcome &outcomeFor(int fortuneNumber);
