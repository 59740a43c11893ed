// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the picture decoders share: the bytes they read and the little-endian
// fields in them, the refusal, the 40-byte information header of bitmaps and
// icon images with their padded rows and colour tables, and the picture they
// decode into.  Only the decoders include this; everyone else uses
// pictures.h.
namespace Decoding {

// The data being decoded, read in place.
struct Bytes
{
    explicit Bytes(const QByteArray &bytes)
        : data(reinterpret_cast<const uchar *>(bytes.constData()))
        , size(bytes.size())
    {
    }
    Bytes(const uchar *start, qint64 length)
        : data(start)
        , size(length)
    {
    }

    const uchar *data;
    qint64 size;
};

inline quint16 u16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

inline quint32 u32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline qint32 s32(const uchar *p)
{
    return static_cast<qint32>(u32(p));
}

// Refuses the data: throws Exception with the reason.
[[noreturn]] void fail(const QString &reason);

constexpr qint64 infoHeaderSize = 40;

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

// Reads the header's fields; the caller has checked that its 40 bytes lie
// within the data.
InfoHeader readInfoHeader(const uchar *p);

// Bytes in one stored row: rows are padded to a multiple of four bytes.
inline qint64 rowStride(qint64 width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// The colour table of count entries, stored as BGRX quadruples.
QList<QRgb> readColorTable(const uchar *p, qint64 count);

// The picture to decode into; refused when there is no memory for it.
QImage allocate(int width, int height, QImage::Format format);

} // namespace Decoding
