// SPDX-License-Identifier: MIT

#include "outcomes.h"

#include "exceptions.h"

#include <iterator>

namespace {

// Indexed by fortune number - 1.  Numbers 8 and 12 are the same bad-luck
// outcome, so that outcome comes up for two numbers in twelve.
// clang-format off
const Outcome outcomes[] = {
    {1, false, 1},    // 1
    {2, false, 2},    // 2
    {3, true, 3},     // 3
    {4, true, 4},     // 4
    {5, true, 5},     // 5
    {6, true, 6},     // 6
    {7, true, 7},     // 7
    {8, false, 11},   // 8: bad luck
    {9, true, 8},     // 9
    {10, true, 9},    // 10
    {11, true, 10},   // 11
    {8, false, 11},   // 12: bad luck again
};
// clang-format on

} // namespace

int fortuneNumber(std::uint32_t value)
{
    return static_cast<int>(value % std::size(outcomes)) + 1;
}

const Outcome &outcomeFor(int fortuneNumber)
{
    if (fortuneNumber < 1 || std::size_t(fortuneNumber) > std::size(outcomes))
        throw Exception(
            QStringLiteral("Fortune number %1 is outside 1 to %2").arg(fortuneNumber).arg(std::size(outcomes)));
    return outcomes[fortuneNumber - 1];
}
