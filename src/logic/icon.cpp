// SPDX-License-Identifier: MIT
// The Windows icon decoder: directory, image header, colour rows, mask.

#include "decoding.h"
#include "pictures.h"

#include <algorithm>
#include <cstring>

using namespace Decoding;

namespace {

constexpr qint64 iconHeaderSize = 6;
constexpr qint64 entrySize = 16;

// The first image's directory entry: the image shown.
struct IconEntry
{
    int width;
    int height;
    // Where the image's bytes lie in the file.
    qint64 offset;
    qint64 size;
};

// Where each part of an icon image lies, counted from the image's start.
struct IconLayout
{
    qint64 colors;
    qint64 pixelsAt;
    qint64 maskAt;
    qint64 maskStride;
};

bool isIndexed(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8;
}

// The icon header, and a directory that lies within the data; returns
// where the directory ends.
qint64 checkDirectory(Bytes file)
{
    if (file.size < iconHeaderSize || u16(file.data) != 0 || u16(file.data + 2) != 1)
        fail(QStringLiteral("Not an icon file: bad ICO header"));
    const int count = u16(file.data + 4);
    if (count == 0)
        fail(QStringLiteral("Icon file holds no images"));
    const qint64 directoryEnd = iconHeaderSize + entrySize * count;
    if (directoryEnd > file.size)
        fail(QStringLiteral("Icon directory of %1 entries runs past the end of the data").arg(count));
    return directoryEnd;
}

// The first entry gives at most 256 pixels a side (256 stored as 0).  Its
// planes and bit count may be 0: the depth is taken from the image's own
// header.
IconEntry readFirstEntry(Bytes file)
{
    const qint64 directoryEnd = checkDirectory(file);
    const uchar *entry = file.data + iconHeaderSize;
    const quint32 imageBytes = u32(entry + 8);
    const quint32 imageOffset = u32(entry + 12);
    if (imageOffset < directoryEnd || imageOffset > file.size || imageBytes > file.size - imageOffset)
        fail(QStringLiteral("Icon image of %1 bytes at offset %2 lies outside the %3 bytes of data")
                 .arg(imageBytes)
                 .arg(imageOffset)
                 .arg(file.size));
    return {entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256, imageOffset, imageBytes};
}

// Only an uncompressed image of a depth the decoder knows, of the size its
// entry gives.
void checkImageHeader(const InfoHeader &h, const IconEntry &entry)
{
    if (h.size != infoHeaderSize)
        fail(QStringLiteral("Icon image header of %1 bytes is not supported (40 expected)").arg(h.size));
    // The stored height counts the colour rows and the mask rows.
    if (h.width != entry.width || h.height != 2 * entry.height)
        fail(QStringLiteral("Icon image header (%1x%2) does not match its directory entry (%3x%4)")
                 .arg(h.width)
                 .arg(h.height / 2)
                 .arg(entry.width)
                 .arg(entry.height));
    if (h.planes != 1)
        fail(QStringLiteral("Icon image header gives %1 planes (1 expected)").arg(h.planes));
    if (!isIndexed(h.bitCount) && h.bitCount != 24 && h.bitCount != 32)
        fail(QStringLiteral("Icon of %1 bits per pixel is not supported (1, 4, 8, 24 or 32 expected)").arg(h.bitCount));
    if (h.compression != 0)
        fail(QStringLiteral("Compressed icon image (method %1) is not supported").arg(h.compression));
}

InfoHeader readImageHeader(Bytes image, const IconEntry &entry)
{
    if (image.size >= 4 && std::memcmp(image.data, "\x89PNG", 4) == 0)
        fail(QStringLiteral("Icon image is PNG-compressed, which is not supported"));
    if (image.size < infoHeaderSize)
        fail(QStringLiteral("Icon image of %1 bytes is too short for its header").arg(image.size));
    const InfoHeader h = readInfoHeader(image.data);
    checkImageHeader(h, entry);
    return h;
}

// The header, then the colour table (as many colours as the header gives, or
// all of them when an indexed image gives 0), the colour rows and the mask
// rows, all within the image's bytes.
IconLayout layOut(Bytes image, const InfoHeader &h, const IconEntry &entry)
{
    IconLayout layout;
    layout.colors = isIndexed(h.bitCount) && h.colorsUsed == 0 ? qint64(1) << h.bitCount : h.colorsUsed;
    if (layout.colors > 256)
        fail(QStringLiteral("Icon image header gives %1 colours").arg(h.colorsUsed));
    layout.pixelsAt = infoHeaderSize + 4 * layout.colors;
    layout.maskAt = layout.pixelsAt + rowStride(entry.width, h.bitCount) * entry.height;
    layout.maskStride = rowStride(entry.width, 1);
    const qint64 needed = layout.maskAt + layout.maskStride * entry.height;
    if (needed > image.size)
        fail(QStringLiteral("Icon image is truncated: it needs %1 bytes but has %2").arg(needed).arg(image.size));
    return layout;
}

// One row of 1, 4 or 8 bits a pixel, each pixel an index into the image's
// own colour table; y counts from the top.
void expandIndexedRow(QRgb *dst, const uchar *src, int y, int width, int bitCount, const QList<QRgb> &colorTable)
{
    const int perByte = 8 / bitCount;
    const int mask = (1 << bitCount) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bitCount * (x % perByte + 1);
        const int index = src[x / perByte] >> shift & mask;
        if (index >= colorTable.size())
            fail(QStringLiteral("Pixel (%1, %2) uses colour %3 but the colour table has %4 entries")
                     .arg(x)
                     .arg(y)
                     .arg(index)
                     .arg(colorTable.size()));
        dst[x] = colorTable.at(index);
    }
}

// One row of 24-bit pixels, made opaque, or of 32-bit ones, which keep their
// fourth byte as alpha.
void expandDirectRow(QRgb *dst, const uchar *src, int width, int bitCount)
{
    if (bitCount == 24) {
        for (int x = 0; x < width; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    } else {
        for (int x = 0; x < width; ++x, src += 4)
            dst[x] = qRgba(src[2], src[1], src[0], src[3]);
    }
}

// Expands the stored colour rows, bottom row first, into the picture's
// 32-bit pixels.
void expandRows(QImage &image, const uchar *rows, int bitCount, const QList<QRgb> &colorTable)
{
    const int width = image.width();
    const int height = image.height();
    const qint64 stride = rowStride(width, bitCount);
    for (int y = 0; y < height; ++y) {
        const uchar *src = rows + stride * (height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (isIndexed(bitCount))
            expandIndexedRow(dst, src, y, width, bitCount, colorTable);
        else
            expandDirectRow(dst, src, width, bitCount);
    }
}

bool hasAlpha(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; }))
            return true;
    }
    return false;
}

// Applies the mask's rows, bottom row first: a set bit makes the pixel
// transparent, a clear one opaque.
void applyMask(QImage &image, const uchar *mask, qint64 maskStride)
{
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const uchar *bits = mask + maskStride * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool transparent = bits[x / 8] & (0x80 >> (x % 8));
            line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xff000000u);
        }
    }
}

} // namespace

QImage decodeIcon(const QByteArray &data)
{
    const Bytes file(data);
    const IconEntry entry = readFirstEntry(file);
    const Bytes image(file.data + entry.offset, entry.size);
    const InfoHeader h = readImageHeader(image, entry);
    const IconLayout layout = layOut(image, h, entry);

    const QList<QRgb> colorTable =
        isIndexed(h.bitCount) ? readColorTable(image.data + infoHeaderSize, layout.colors) : QList<QRgb>();
    QImage picture = allocate(entry.width, entry.height, QImage::Format_ARGB32);
    expandRows(picture, image.data + layout.pixelsAt, h.bitCount, colorTable);
    // A 32-bit image with any alpha carries its own transparency; otherwise
    // the mask decides.
    if (h.bitCount != 32 || !hasAlpha(picture))
        applyMask(picture, image.data + layout.maskAt, layout.maskStride);
    return picture;
}
