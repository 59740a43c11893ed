// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

class QImage;

// A Windows icon file with one 8-bit image: its directory entry gives 0
// planes and 0 bits per pixel so readers take the depth from the image's own
// header, which has the doubled height of the colour rows plus the 1-bit
// mask.  Pixels with alpha below one half are masked (mask bit set) and
// stored black; all others are opaque.  Takes Format_RGBA8888 artwork of at
// most 256 x 256 pixels.  Throws std::runtime_error when quantisation fails.
QByteArray icoFile(const QImage &rgba);

// A Windows icon file with one 32-bit image of any size up to 256 pixels a
// side: blue, green, red and alpha rows, then the 1-bit mask, set where a
// pixel is wholly transparent.  Soft edges keep their alpha.  Takes any
// artwork with alpha.
QByteArray icoFile32(const QImage &rgba);
