#include "pictures.h"

#include "exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QString>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

// No built-in picture comes near this; the limit keeps a damaged or hostile
// header from making a decoder allocate gigabytes.
constexpr int maxSide = 4096;

constexpr qint64 fileHeaderSize = 14;
constexpr qint64 infoHeaderSize = 40;

quint16 u16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 u32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

qint32 s32(const uchar *p)
{
    return static_cast<qint32>(u32(p));
}

[[noreturn]] void fail(const QString &reason)
{
    throw Exception(reason);
}

// BITMAPINFOHEADER, the 40-byte header shared by BMP files and icon images.
struct InfoHeader
{
    quint32 size;
    qint32 width;
    qint32 height;
    quint16 planes;
    quint16 bitCount;
    quint32 compression;
    quint32 colorsUsed;
};

InfoHeader readInfoHeader(const uchar *p)
{
    InfoHeader h;
    h.size = u32(p);
    h.width = s32(p + 4);
    h.height = s32(p + 8);
    h.planes = u16(p + 12);
    h.bitCount = u16(p + 14);
    h.compression = u32(p + 16);
    h.colorsUsed = u32(p + 32);
    return h;
}

// Bytes in one stored row: rows are padded to a multiple of four bytes.
qint64 rowStride(qint64 width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// The colour table: BGRX quadruples.
QList<QRgb> readColorTable(const uchar *p, qint64 count)
{
    QList<QRgb> table;
    table.reserve(count);
    for (qint64 i = 0; i < count; ++i, p += 4)
        table.append(qRgb(p[2], p[1], p[0]));
    return table;
}

// Expands an icon's stored rows (bottom row first) of 1, 4, 8, 24 or 32 bits
// into 32-bit pixels.  The caller has checked that the rows lie within the
// data; indexed rows take their colours from the icon's own table.  At 32
// bits the fourth byte is kept as alpha; every other depth gives opaque pixels.
void expandRows(QImage &image, const uchar *pixels, int bitCount, const QList<QRgb> &colorTable)
{
    const int width = image.width();
    const int height = image.height();
    const qint64 stride = rowStride(width, bitCount);
    for (int y = 0; y < height; ++y) {
        const uchar *src = pixels + stride * (height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        switch (bitCount) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / bitCount;
            const int mask = (1 << bitCount) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bitCount * (x % perByte + 1);
                const int index = src[x / perByte] >> shift & mask;
                if (index >= colorTable.size())
                    fail(QStringLiteral("Pixel (%1, %2) uses colour %3 but the colour table has %4 entries")
                             .arg(x).arg(y).arg(index).arg(colorTable.size()));
                dst[x] = colorTable.at(index);
            }
            break;
        }
        case 24:
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
            break;
        case 32:
            for (int x = 0; x < width; ++x, src += 4)
                dst[x] = qRgba(src[2], src[1], src[0], src[3]);
            break;
        }
    }
}

QImage allocate(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (image.isNull())
        fail(QStringLiteral("Not enough memory for a %1x%2 picture").arg(width).arg(height));
    return image;
}

// ---------------------------------------------------------------- JPEG

// libjpeg reports errors through error_exit and expects it not to return.
// It is C: a C++ exception must never travel through its frames, so
// error_exit longjmps back into the function that called setjmp, and the
// exception is thrown there, once libjpeg's frames are gone.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Everything the decoder keeps across a longjmp: trivially destructible, so
// jumping over its scope skips nothing.  libjpeg's own state is released by
// jpeg_destroy_decompress.
struct JpegDecoder
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning, and libjpeg warns only about corrupt data (a
    // damaged entropy segment, a premature end).  It would go on and show a
    // partly grey picture; a built-in picture must decode cleanly, so a
    // warning fails the decoding.  Trace messages (level >= 0) are dropped.
    if (level < 0)
        jpegErrorExit(cinfo);
}

void jpegOutputMessage(j_common_ptr)
{
    // libjpeg would print to stderr; every message reaches the caller instead.
}

void setJpegMessage(JpegDecoder &dec, const char *format, unsigned a, unsigned b)
{
    std::snprintf(dec.err.message, sizeof dec.err.message, format, a, b);
}

// Reads the headers and starts decompression to 8-bit RGB.  Returns false
// with dec.err.message set on failure.  Holds no object with a destructor:
// libjpeg may longjmp back to the setjmp below.
bool jpegStart(JpegDecoder &dec, const unsigned char *bytes, unsigned long size)
{
    dec.cinfo.err = jpeg_std_error(&dec.err.pub);
    dec.err.pub.error_exit = jpegErrorExit;
    dec.err.pub.emit_message = jpegEmitMessage;
    dec.err.pub.output_message = jpegOutputMessage;
    if (setjmp(dec.err.jump))
        return false;
    jpeg_create_decompress(&dec.cinfo);
    // Application segments are skipped by libjpeg unless asked to save them.
    jpeg_mem_src(&dec.cinfo, bytes, size);
    jpeg_read_header(&dec.cinfo, TRUE);
    if (dec.cinfo.image_width > unsigned(maxSide) || dec.cinfo.image_height > unsigned(maxSide)) {
        setJpegMessage(dec, "Picture of %ux%u pixels is larger than allowed",
                       dec.cinfo.image_width, dec.cinfo.image_height);
        return false;
    }
    if (dec.cinfo.progressive_mode) {
        // Progressive streams can take many passes over a whole-picture
        // buffer; the built-in picture is baseline, so they are refused.
        std::snprintf(dec.err.message, sizeof dec.err.message, "Progressive JPEG is not supported");
        return false;
    }
    dec.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&dec.cinfo);
    if (dec.cinfo.output_components != 3) {
        setJpegMessage(dec, "Decoder gave %u components per pixel instead of %u",
                       unsigned(dec.cinfo.output_components), 3u);
        return false;
    }
    return true;
}

// Decodes every row into the image's buffer and finishes.  Same rules as
// jpegStart.
bool jpegReadRows(JpegDecoder &dec, uchar *bits, qsizetype bytesPerLine)
{
    if (setjmp(dec.err.jump))
        return false;
    while (dec.cinfo.output_scanline < dec.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(dec.cinfo.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&dec.cinfo, &row, 1) != 1) {
            setJpegMessage(dec, "Decoding stopped at row %u of %u",
                           dec.cinfo.output_scanline, dec.cinfo.output_height);
            return false;
        }
    }
    jpeg_finish_decompress(&dec.cinfo);
    return true;
}

} // namespace

QImage decodeBitmap(const QByteArray &data)
{
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 2 || d[0] != 'B' || d[1] != 'M')
        fail(QStringLiteral("Not a BMP file: it does not start with \"BM\""));
    if (size < fileHeaderSize + infoHeaderSize)
        fail(QStringLiteral("BMP file is truncated: %1 bytes, its headers alone need %2")
                 .arg(size).arg(fileHeaderSize + infoHeaderSize));
    const quint32 fileSize = u32(d + 2);
    if (fileSize != size)
        fail(QStringLiteral("BMP header gives a file size of %1 bytes but the data has %2")
                 .arg(fileSize).arg(size));
    const quint32 pixelOffset = u32(d + 10);
    const InfoHeader h = readInfoHeader(d + fileHeaderSize);
    if (h.size != infoHeaderSize)
        fail(QStringLiteral("BMP information header of %1 bytes is not supported (40 expected)").arg(h.size));
    if (h.planes != 1)
        fail(QStringLiteral("BMP header gives %1 planes (1 expected)").arg(h.planes));
    if (h.bitCount != 8 && h.bitCount != 24)
        fail(QStringLiteral("BMP of %1 bits per pixel is not supported (8 or 24 expected)").arg(h.bitCount));
    if (h.compression != 0)
        fail(QStringLiteral("Compressed BMP (method %1) is not supported").arg(h.compression));
    // A negative height marks rows stored top row first.
    if (h.width < 1 || h.width > maxSide || h.height == 0 || h.height < -maxSide || h.height > maxSide)
        fail(QStringLiteral("BMP size %1x%2 is out of range (1 to %3 a side)")
                 .arg(h.width).arg(h.height).arg(maxSide));
    const int width = h.width;
    const int height = h.height < 0 ? -h.height : h.height;

    QList<QRgb> colorTable;
    qint64 headersEnd = fileHeaderSize + infoHeaderSize;
    if (h.bitCount == 8) {
        const qint64 colors = h.colorsUsed == 0 ? 256 : h.colorsUsed;
        if (colors > 256)
            fail(QStringLiteral("BMP header gives %1 colours for 8 bits per pixel").arg(h.colorsUsed));
        headersEnd += 4 * colors;
        if (headersEnd > size)
            fail(QStringLiteral("BMP colour table of %1 entries runs past the end of the data").arg(colors));
        colorTable = readColorTable(d + fileHeaderSize + infoHeaderSize, colors);
    }
    if (pixelOffset < headersEnd)
        fail(QStringLiteral("BMP pixel data offset %1 lies inside the headers (which end at %2)")
                 .arg(pixelOffset).arg(headersEnd));
    const qint64 pixelBytes = rowStride(width, h.bitCount) * height;
    if (pixelOffset > size || pixelBytes > size - pixelOffset)
        fail(QStringLiteral("BMP pixel data is truncated: %1 bytes at offset %2, but the data has %3")
                 .arg(pixelBytes).arg(pixelOffset).arg(size));

    // The picture keeps its stored form, rows copied as they are: an 8-bit
    // picture stays indexed with its own colour table, a 24-bit one stays
    // blue-green-red.  That is a quarter (or three quarters) of the memory
    // of 32-bit pixels, and only a picture that is shown is ever converted.
    const bool bottomUp = h.height > 0;
    const qint64 stride = rowStride(width, h.bitCount);
    const uchar *pixels = d + pixelOffset;
    QImage image = allocate(width, height, h.bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    const qsizetype rowBytes = h.bitCount == 8 ? width : qsizetype(width) * 3;
    // Every index is valid in a full table of 256 colours; a shorter one
    // needs each pixel checked.
    const bool checkIndices = h.bitCount == 8 && colorTable.size() < 256;
    uchar highest = 0;
    for (int y = 0; y < height; ++y) {
        const uchar *src = pixels + stride * (bottomUp ? height - 1 - y : y);
        std::memcpy(image.scanLine(y), src, size_t(rowBytes));
        if (checkIndices)
            for (qsizetype x = 0; x < rowBytes; ++x)
                highest = qMax(highest, src[x]);
    }
    if (h.bitCount == 8) {
        if (highest >= colorTable.size())
            fail(QStringLiteral("A pixel uses colour %1 but the colour table has %2 entries")
                     .arg(highest).arg(colorTable.size()));
        image.setColorTable(colorTable);
    }
    return image;
}

QImage decodeJpeg(const QByteArray &data)
{
    JpegDecoder dec;
    std::memset(&dec, 0, sizeof dec);
    bool ok = jpegStart(dec, reinterpret_cast<const unsigned char *>(data.constData()),
                        static_cast<unsigned long>(data.size()));
    QImage image;
    if (ok) {
        image = QImage(int(dec.cinfo.output_width), int(dec.cinfo.output_height), QImage::Format_RGB888);
        if (image.isNull()) {
            setJpegMessage(dec, "Not enough memory for a %ux%u picture",
                           dec.cinfo.output_width, dec.cinfo.output_height);
            ok = false;
        } else {
            ok = jpegReadRows(dec, image.bits(), image.bytesPerLine());
        }
    }
    // Safe in every state: after a failed create, libjpeg's pool is still null.
    jpeg_destroy_decompress(&dec.cinfo);
    if (!ok)
        fail(QStringLiteral("JPEG data cannot be decoded: %1").arg(QString::fromLocal8Bit(dec.err.message)));
    return image;
}

QImage decodeIcon(const QByteArray &data)
{
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size < 6 || u16(d) != 0 || u16(d + 2) != 1)
        fail(QStringLiteral("Not an icon file: bad ICO header"));
    const int count = u16(d + 4);
    if (count == 0)
        fail(QStringLiteral("Icon file holds no images"));
    const qint64 directoryEnd = 6 + 16 * qint64(count);
    if (directoryEnd > size)
        fail(QStringLiteral("Icon directory of %1 entries runs past the end of the data").arg(count));

    // The first image is the one shown; its entry gives at most 256 pixels a
    // side (256 stored as 0).  The entry's planes and bit count
    // may be 0: the depth is taken from the image's own header.
    const uchar *entry = d + 6;
    const int entryWidth = entry[0] ? entry[0] : 256;
    const int entryHeight = entry[1] ? entry[1] : 256;
    const quint32 imageBytes = u32(entry + 8);
    const quint32 imageOffset = u32(entry + 12);
    if (imageOffset < directoryEnd || imageOffset > size || imageBytes > size - imageOffset)
        fail(QStringLiteral("Icon image of %1 bytes at offset %2 lies outside the %3 bytes of data")
                 .arg(imageBytes).arg(imageOffset).arg(size));
    const uchar *img = d + imageOffset;
    if (imageBytes >= 4 && std::memcmp(img, "\x89PNG", 4) == 0)
        fail(QStringLiteral("Icon image is PNG-compressed, which is not supported"));
    if (imageBytes < infoHeaderSize)
        fail(QStringLiteral("Icon image of %1 bytes is too short for its header").arg(imageBytes));
    const InfoHeader h = readInfoHeader(img);
    if (h.size != infoHeaderSize)
        fail(QStringLiteral("Icon image header of %1 bytes is not supported (40 expected)").arg(h.size));
    // The stored height counts the colour rows and the mask rows.
    if (h.width != entryWidth || h.height != 2 * entryHeight)
        fail(QStringLiteral("Icon image header (%1x%2) does not match its directory entry (%3x%4)")
                 .arg(h.width).arg(h.height / 2).arg(entryWidth).arg(entryHeight));
    if (h.planes != 1)
        fail(QStringLiteral("Icon image header gives %1 planes (1 expected)").arg(h.planes));
    const bool indexed = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8;
    if (!indexed && h.bitCount != 24 && h.bitCount != 32)
        fail(QStringLiteral("Icon of %1 bits per pixel is not supported (1, 4, 8, 24 or 32 expected)")
                 .arg(h.bitCount));
    if (h.compression != 0)
        fail(QStringLiteral("Compressed icon image (method %1) is not supported").arg(h.compression));

    const qint64 colors = indexed && h.colorsUsed == 0 ? qint64(1) << h.bitCount : h.colorsUsed;
    if (colors > 256)
        fail(QStringLiteral("Icon image header gives %1 colours").arg(h.colorsUsed));
    const int width = entryWidth;
    const int height = entryHeight;
    const qint64 colorTableEnd = infoHeaderSize + 4 * colors;
    const qint64 pixelBytes = rowStride(width, h.bitCount) * height;
    const qint64 maskStride = rowStride(width, 1);
    const qint64 needed = colorTableEnd + pixelBytes + maskStride * height;
    if (needed > imageBytes)
        fail(QStringLiteral("Icon image is truncated: it needs %1 bytes but has %2").arg(needed).arg(imageBytes));

    QList<QRgb> colorTable;
    if (indexed)
        colorTable = readColorTable(img + infoHeaderSize, colors);
    QImage image = allocate(width, height, QImage::Format_ARGB32);
    expandRows(image, img + colorTableEnd, h.bitCount, colorTable);

    // A 32-bit image with any alpha carries its own transparency; otherwise
    // the mask decides, a set bit meaning transparent.
    bool hasAlpha = false;
    if (h.bitCount == 32) {
        for (int y = 0; y < height && !hasAlpha; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width && !hasAlpha; ++x)
                hasAlpha = qAlpha(line[x]) != 0;
        }
    }
    if (!hasAlpha) {
        const uchar *mask = img + colorTableEnd + pixelBytes;
        for (int y = 0; y < height; ++y) {
            const uchar *bits = mask + maskStride * (height - 1 - y);
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const bool transparent = bits[x / 8] & (0x80 >> (x % 8));
                line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xff000000u);
            }
        }
    }
    return image;
}

QImage decodePng(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    // Only ever as a PNG, whatever else the data might be.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        fail(QStringLiteral("PNG data cannot be decoded: %1").arg(reader.errorString()));
    return image;
}

QImage loadPicture(const QString &resourcePath)
{
    const QFileInfo info(resourcePath);
    try {
        QByteArray data;
        const QResource resource(resourcePath);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            // A built-in picture is read in place, without a copy.
            data = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                           qsizetype(resource.size()));
        } else {
            QFile file(resourcePath);
            if (!file.open(QIODevice::ReadOnly))
                fail(file.errorString());
            data = file.readAll();
        }
        const QString kind = info.suffix().toLower();
        if (kind == QLatin1String("bmp"))
            return decodeBitmap(data);
        if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg"))
            return decodeJpeg(data);
        if (kind == QLatin1String("ico"))
            return decodeIcon(data);
        if (kind == QLatin1String("png"))
            return decodePng(data);
        fail(QStringLiteral("Unknown kind of picture \"%1\"").arg(info.suffix()));
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Cannot load picture %1: %2").arg(info.fileName(), e.message()));
    }
}
