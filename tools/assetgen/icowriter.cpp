// SPDX-License-Identifier: MIT

#include "icowriter.h"

#include "bmpwriter.h"
#include "leformat.h"
#include "quantiser.h"

#include <QImage>

#include <stdexcept>

namespace {

// The icon file around one image: the header and a one-entry directory.
QByteArray iconDirectory(int width, int height, const QByteArray &bitmap)
{
    constexpr quint32 kDirectoryBytes = 6 + 16;
    QByteArray out;
    putU16(out, 0); // reserved
    putU16(out, 1); // type: icon
    putU16(out, 1); // one image
    out.append(char(width == 256 ? 0 : width));
    out.append(char(height == 256 ? 0 : height));
    out.append('\0'); // colour count 0: 256 colours or more
    out.append('\0'); // reserved
    putU16(out, 0);   // planes: see the image header
    putU16(out, 0);   // bits per pixel: see the image header
    putU32(out, quint32(bitmap.size()));
    putU32(out, kDirectoryBytes);
    out += bitmap;
    return out;
}

void checkIconSize(int width, int height)
{
    if (width < 1 || height < 1 || width > 256 || height > 256)
        throw std::runtime_error("icon artwork must be 1 to 256 pixels square");
}

} // namespace

QByteArray icoFile(const QImage &artwork)
{
    QImage rgba = artwork.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    checkIconSize(width, height);

    // The mask decides transparency outright, so the quantiser sees only
    // fully opaque pixels and fully transparent ones.
    for (int y = 0; y < height; ++y) {
        uchar *p = rgba.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            if (p[3] < 128)
                p[0] = p[1] = p[2] = p[3] = 0;
            else
                p[3] = 255;
        }
    }

    // Pixel art: keep its colours as drawn, with no dithering.
    QuantiseOptions options;
    options.ditherLevel = 0.0f;
    IndexedImage image = quantise(rgba, options);

    // Windows draws an icon as screen AND mask XOR colour, so a masked pixel
    // must be black in the colour rows; the entry the quantiser made for the
    // transparent pixels becomes black.
    for (QRgb &c : image.palette) {
        if (qAlpha(c) == 0)
            c = qRgb(0, 0, 0);
    }

    const int colourRowBytes = bmpRowBytes(width, 8);
    const int maskRowBytes = bmpRowBytes(width, 1);
    QByteArray colourRows;
    QByteArray maskRows;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray colourRow = image.indices.mid(qsizetype(y) * width, width);
        colourRow.append(QByteArray(colourRowBytes - width, '\0'));
        colourRows += colourRow;

        QByteArray maskRow(maskRowBytes, '\0');
        const uchar *p = rgba.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (p[4 * x + 3] == 0)
                maskRow[x / 8] = char(uchar(maskRow[x / 8]) | (0x80 >> (x % 8)));
        }
        maskRows += maskRow;
    }

    QByteArray bitmap = bitmapInfoHeader(width, 2 * height, 8, quint32(colourRows.size() + maskRows.size()), 256);
    bitmap += colourTable(image.palette);
    bitmap += colourRows;
    bitmap += maskRows;

    return iconDirectory(width, height, bitmap);
}

QByteArray icoFile32(const QImage &artwork)
{
    const QImage rgba = artwork.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    checkIconSize(width, height);

    const int maskRowBytes = bmpRowBytes(width, 1);
    QByteArray colourRows;
    QByteArray maskRows;
    for (int y = height - 1; y >= 0; --y) {
        const uchar *p = rgba.constScanLine(y);
        QByteArray maskRow(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x, p += 4) {
            colourRows.append(char(p[2]));
            colourRows.append(char(p[1]));
            colourRows.append(char(p[0]));
            colourRows.append(char(p[3]));
            if (p[3] == 0)
                maskRow[x / 8] = char(uchar(maskRow[x / 8]) | (0x80 >> (x % 8)));
        }
        maskRows += maskRow;
    }
    QByteArray bitmap = bitmapInfoHeader(width, 2 * height, 32, quint32(colourRows.size() + maskRows.size()), 0);
    bitmap += colourRows;
    bitmap += maskRows;
    return iconDirectory(width, height, bitmap);
}
