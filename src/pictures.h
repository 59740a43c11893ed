#pragma once

#include <QImage>

class QByteArray;
class QString;

// Decoders for the stored forms of the built-in pictures.  Each returns the
// decoded image or throws Exception with a message that says what is wrong;
// no input, however broken, crashes them.

// A Windows BMP (40-byte information header, 8 or 24 bits, uncompressed).
// Data that does not start with "BM" is refused.
QImage decodeBitmap(const QByteArray &data);

// A baseline JPEG stream, decoded with libjpeg at full size to 24-bit colour.
QImage decodeJpeg(const QByteArray &data);

// A Windows icon file: the first image, with its transparency mask applied.
QImage decodeIcon(const QByteArray &data);

// Loads the built-in picture at a resource path (":/assets/Image4.jpg"),
// decoding it by the kind its name gives; a failure names the picture.
QImage loadPicture(const QString &resourcePath);
