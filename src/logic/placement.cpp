// SPDX-License-Identifier: MIT

#include "placement.h"

int centredStart(int desktopLength, int outerLength)
{
    // Integer division truncates toward zero; a frame larger than the desktop
    // is pinned to its start rather than pushed off it.
    const int start = (desktopLength - outerLength) / 2;
    return start < 0 ? 0 : start;
}
