// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>

class QString;

// The PNGs rendered from the artwork, read and checked before conversion.
// Both throw std::runtime_error naming the file when it cannot be read or
// has the wrong size, so a bad render never turns into a stored form.

// A picture as opaque 24-bit colour (Format_RGB888).  Anything the artwork
// left transparent is laid on white, since the stored forms have no alpha.
QImage loadOpaqueImage(const QString &path, QSize expectedSize);

// The icon artwork as straight (non-premultiplied) RGBA (Format_RGBA8888),
// keeping its alpha for the transparency mask.
QImage loadRgbaImage(const QString &path, QSize expectedSize);
