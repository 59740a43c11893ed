// SPDX-License-Identifier: MIT

#include "decoding.h"

#include "exceptions.h"

namespace Decoding {

void fail(const QString &reason)
{
    throw Exception(reason);
}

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

QList<QRgb> readColorTable(const uchar *p, qint64 count)
{
    QList<QRgb> table;
    table.reserve(count);
    for (qint64 i = 0; i < count; ++i, p += 4)
        table.append(qRgb(p[2], p[1], p[0]));
    return table;
}

QImage allocate(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (image.isNull())
        fail(QStringLiteral("Not enough memory for a %1x%2 picture").arg(width).arg(height));
    return image;
}

} // namespace Decoding
