// SPDX-License-Identifier: MIT

#include "sourceimage.h"

#include <QImageReader>
#include <QString>

#include <stdexcept>

static QImage readChecked(const QString &path, QSize expectedSize)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, reader.errorString()).toStdString());
    if (image.size() != expectedSize) {
        throw std::runtime_error(QStringLiteral("%1: is %2 x %3, expected %4 x %5")
                                     .arg(path)
                                     .arg(image.width())
                                     .arg(image.height())
                                     .arg(expectedSize.width())
                                     .arg(expectedSize.height())
                                     .toStdString());
    }
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QImage loadRgbaImage(const QString &path, QSize expectedSize)
{
    return readChecked(path, expectedSize);
}

QImage loadOpaqueImage(const QString &path, QSize expectedSize)
{
    const QImage rgba = readChecked(path, expectedSize);
    QImage rgb(rgba.size(), QImage::Format_RGB888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *in = rgba.constScanLine(y);
        uchar *out = rgb.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x, in += 4, out += 3) {
            const int a = in[3];
            // Integer compositing keeps opaque pixels exactly as rendered.
            for (int c = 0; c < 3; ++c)
                out[c] = uchar((in[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return rgb;
}
