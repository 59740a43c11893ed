// SPDX-License-Identifier: MIT
// The Windows BMP decoder: headers, colour table, rows.

#include "decoding.h"
#include "pictures.h"

#include <algorithm>
#include <cstring>

using namespace Decoding;

namespace {

constexpr qint64 fileHeaderSize = 14;
constexpr qint64 headersSize = fileHeaderSize + infoHeaderSize;

// The file header and the information header, checked.
struct BitmapHeader
{
    quint32 pixelOffset;
    InfoHeader info;
    int width;
    int height;
    // Rows are stored bottom row first unless the stored height is negative.
    bool bottomUp;
};

// The signature, and a file size that agrees with the data.
void checkFileHeader(Bytes file)
{
    if (file.size < 2 || file.data[0] != 'B' || file.data[1] != 'M')
        fail(QStringLiteral("Not a BMP file: it does not start with \"BM\""));
    if (file.size < headersSize)
        fail(QStringLiteral("BMP file is truncated: %1 bytes, its headers alone need %2")
                 .arg(file.size)
                 .arg(headersSize));
    const quint32 fileSize = u32(file.data + 2);
    if (fileSize != file.size)
        fail(QStringLiteral("BMP header gives a file size of %1 bytes but the data has %2")
                 .arg(fileSize)
                 .arg(file.size));
}

// Only the one kind of bitmap the built-in pictures are stored as.
void checkInfoHeader(const InfoHeader &h)
{
    if (h.size != infoHeaderSize)
        fail(QStringLiteral("BMP information header of %1 bytes is not supported (40 expected)").arg(h.size));
    if (h.planes != 1)
        fail(QStringLiteral("BMP header gives %1 planes (1 expected)").arg(h.planes));
    if (h.bitCount != 8 && h.bitCount != 24)
        fail(QStringLiteral("BMP of %1 bits per pixel is not supported (8 or 24 expected)").arg(h.bitCount));
    if (h.compression != 0)
        fail(QStringLiteral("Compressed BMP (method %1) is not supported").arg(h.compression));
    // A negative height marks rows stored top row first.
    if (h.width < 1 || h.width > maxPictureSide || h.height == 0 || h.height < -maxPictureSide
        || h.height > maxPictureSide)
        fail(QStringLiteral("BMP size %1x%2 is out of range (1 to %3 a side)")
                 .arg(h.width)
                 .arg(h.height)
                 .arg(maxPictureSide));
}

BitmapHeader readHeader(Bytes file)
{
    checkFileHeader(file);
    BitmapHeader header;
    header.pixelOffset = u32(file.data + 10);
    header.info = readInfoHeader(file.data + fileHeaderSize);
    checkInfoHeader(header.info);
    header.width = header.info.width;
    header.height = header.info.height < 0 ? -header.info.height : header.info.height;
    header.bottomUp = header.info.height > 0;
    return header;
}

// An 8-bit picture's colour table, right after the headers: as many colours
// as the header gives, or 256 when it gives 0.  A 24-bit picture has none.
QList<QRgb> readBitmapColorTable(Bytes file, const InfoHeader &h)
{
    if (h.bitCount != 8)
        return {};
    const qint64 colors = h.colorsUsed == 0 ? 256 : h.colorsUsed;
    if (colors > 256)
        fail(QStringLiteral("BMP header gives %1 colours for 8 bits per pixel").arg(h.colorsUsed));
    if (headersSize + 4 * colors > file.size)
        fail(QStringLiteral("BMP colour table of %1 entries runs past the end of the data").arg(colors));
    return readColorTable(file.data + headersSize, colors);
}

// The first stored row, once the rows are known to lie after the headers
// and within the data.
const uchar *findRows(Bytes file, const BitmapHeader &header, qint64 headersEnd)
{
    const quint32 pixelOffset = header.pixelOffset;
    if (pixelOffset < headersEnd)
        fail(QStringLiteral("BMP pixel data offset %1 lies inside the headers (which end at %2)")
                 .arg(pixelOffset)
                 .arg(headersEnd));
    const qint64 pixelBytes = rowStride(header.width, header.info.bitCount) * header.height;
    if (pixelOffset > file.size || pixelBytes > file.size - pixelOffset)
        fail(QStringLiteral("BMP pixel data is truncated: %1 bytes at offset %2, but the data has %3")
                 .arg(pixelBytes)
                 .arg(pixelOffset)
                 .arg(file.size));
    return file.data + pixelOffset;
}

// Copies the stored rows into the picture as they are, top row first.
void copyRows(QImage &image, const uchar *rows, const BitmapHeader &header)
{
    const qint64 stride = rowStride(header.width, header.info.bitCount);
    const int height = header.height;
    const size_t rowBytes = size_t(header.width) * (header.info.bitCount / 8);
    for (int y = 0; y < height; ++y) {
        const uchar *src = rows + stride * (header.bottomUp ? height - 1 - y : y);
        std::memcpy(image.scanLine(y), src, rowBytes);
    }
}

// The highest colour index that any pixel of an 8-bit picture uses.
uchar highestIndex(const QImage &image)
{
    uchar highest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        highest = std::max(highest, *std::max_element(line, line + image.width()));
    }
    return highest;
}

// Every index is valid in a full table of 256 colours; a shorter one needs
// each pixel checked.
void checkIndices(const QImage &image, const QList<QRgb> &colorTable)
{
    if (colorTable.size() >= 256)
        return;
    const uchar highest = highestIndex(image);
    if (highest >= colorTable.size())
        fail(QStringLiteral("A pixel uses colour %1 but the colour table has %2 entries")
                 .arg(highest)
                 .arg(colorTable.size()));
}

} // namespace

QImage decodeBitmap(const QByteArray &data)
{
    const Bytes file(data);
    const BitmapHeader header = readHeader(file);
    const QList<QRgb> colorTable = readBitmapColorTable(file, header.info);
    const uchar *rows = findRows(file, header, headersSize + 4 * colorTable.size());

    // The picture keeps its stored form, rows copied as they are: an 8-bit
    // picture stays indexed with its own colour table, a 24-bit one stays
    // blue-green-red.  That is a quarter (or three quarters) of the memory
    // of 32-bit pixels, and only a picture that is shown is ever converted.
    const bool indexed = header.info.bitCount == 8;
    QImage image = allocate(header.width, header.height, indexed ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    copyRows(image, rows, header);
    if (indexed) {
        checkIndices(image, colorTable);
        image.setColorTable(colorTable);
    }
    return image;
}
