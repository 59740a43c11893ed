// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>

class QByteArray;
class QString;

// Decoders for the stored forms of the built-in pictures.  Each returns the
// decoded image or throws Exception with a message that says what is wrong;
// no input, however broken, crashes them.

// The longest side any decoder accepts.  No built-in picture comes near it;
// the limit keeps a damaged or hostile header from making a decoder
// allocate gigabytes.
constexpr int maxPictureSide = 4096;

// A Windows BMP (40-byte information header, 8 or 24 bits, uncompressed),
// kept in its stored form: an 8-bit picture as Format_Indexed8 with its own
// colour table, a 24-bit one as Format_BGR888.
// Data that does not start with "BM", or whose header disagrees with the
// data, is refused.
QImage decodeBitmap(const QByteArray &data);

// A baseline JPEG stream, decoded with libjpeg at full size to 24-bit colour
// (Format_RGB888).  Application segments are skipped; a stream that libjpeg
// finds corrupt, even one it could patch up, is refused, and so are
// progressive streams and pictures over maxPictureSide pixels a side.
QImage decodeJpeg(const QByteArray &data);

// A Windows icon file: the first image (uncompressed; 1, 4 or 8 bits with its
// colour table, or 24 or 32 bits) to Format_ARGB32, with its transparency
// mask applied: a set bit is transparent.  A 32-bit image that carries alpha
// keeps its alpha.  PNG-compressed icon images are refused.
QImage decodeIcon(const QByteArray &data);

// A PNG file, decoded by Qt's own reader; data it cannot read is refused.
QImage decodePng(const QByteArray &data);

// Loads the built-in picture at a resource path (":/assets/Image4.jpg"),
// decoding it by the kind its name gives; a failure names the picture.
QImage loadPicture(const QString &resourcePath);
