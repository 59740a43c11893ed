// SPDX-License-Identifier: MIT

#pragma once

// Where the window's outer frame starts along one axis when it is centred on
// the desktop: (desktop - outer) div 2, and never before the desktop's start.
int centredStart(int desktopLength, int outerLength);
