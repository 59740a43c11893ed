// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

class QImage;
struct IndexedImage;

// Windows BMP files: 14-byte file header, 40-byte information header,
// uncompressed, bottom row first, nothing after the last row.  Rows are
// padded to 4 bytes as the format demands (our 280-pixel rows need none).

// 24 bits per pixel from a Format_RGB888 image.
QByteArray bmp24File(const QImage &rgb);

// 8 bits per pixel with the picture's own 256-entry colour table.
QByteArray bmp8File(const IndexedImage &image);

// The 40-byte information header, shared with the icon writer.  Resolution
// is written as 72 pixels per inch.
QByteArray bitmapInfoHeader(qint32 width, qint32 height, quint16 bitsPerPixel, quint32 imageBytes, quint32 coloursUsed);

// A colour table as blue, green, red, 0 quadruples.
QByteArray colourTable(const QList<QRgb> &palette);

// Bytes per stored row: whole pixels rounded up to a multiple of 4.
int bmpRowBytes(int width, int bitsPerPixel);
