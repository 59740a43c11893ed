// SPDX-License-Identifier: MIT

#include "bmpwriter.h"

#include "leformat.h"
#include "quantiser.h"

#include <QImage>

namespace {

// 72 pixels per inch in pixels per metre, rounded as usual.
constexpr qint32 kPixelsPerMetre = 2835;

constexpr quint32 kFileHeaderBytes = 14;
constexpr quint32 kInfoHeaderBytes = 40;

QByteArray fileHeader(quint32 fileBytes, quint32 pixelOffset)
{
    QByteArray out("BM");
    putU32(out, fileBytes);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, pixelOffset);
    return out;
}

} // namespace

int bmpRowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QByteArray bitmapInfoHeader(qint32 width, qint32 height, quint16 bitsPerPixel, quint32 imageBytes, quint32 coloursUsed)
{
    QByteArray out;
    putU32(out, kInfoHeaderBytes);
    putS32(out, width);
    putS32(out, height); // positive: bottom row first
    putU16(out, 1);      // planes
    putU16(out, bitsPerPixel);
    putU32(out, 0); // BI_RGB, uncompressed
    putU32(out, imageBytes);
    putS32(out, kPixelsPerMetre);
    putS32(out, kPixelsPerMetre);
    putU32(out, coloursUsed);
    putU32(out, 0); // every colour is important
    return out;
}

QByteArray colourTable(const QList<QRgb> &palette)
{
    QByteArray out;
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    return out;
}

QByteArray bmp24File(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int rowBytes = bmpRowBytes(rgb.width(), 24);
    const quint32 imageBytes = quint32(rowBytes) * quint32(rgb.height());
    const quint32 offset = kFileHeaderBytes + kInfoHeaderBytes;

    QByteArray out = fileHeader(offset + imageBytes, offset);
    out += bitmapInfoHeader(rgb.width(), rgb.height(), 24, imageBytes, 0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar *in = rgb.constScanLine(y);
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = char(in[3 * x + 2]);
            row[3 * x + 1] = char(in[3 * x + 1]);
            row[3 * x + 2] = char(in[3 * x]);
        }
        out += row;
    }
    return out;
}

QByteArray bmp8File(const IndexedImage &image)
{
    const int rowBytes = bmpRowBytes(image.width, 8);
    const quint32 imageBytes = quint32(rowBytes) * quint32(image.height);
    const quint32 tableBytes = quint32(image.palette.size()) * 4;
    const quint32 offset = kFileHeaderBytes + kInfoHeaderBytes + tableBytes;

    QByteArray out = fileHeader(offset + imageBytes, offset);
    out += bitmapInfoHeader(image.width, image.height, 8, imageBytes, quint32(image.palette.size()));
    out += colourTable(image.palette);
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row = image.indices.mid(qsizetype(y) * image.width, image.width);
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        out += row;
    }
    return out;
}
