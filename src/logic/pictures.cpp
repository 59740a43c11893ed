// SPDX-License-Identifier: MIT

#include "pictures.h"

#include "decoding.h"
#include "exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QString>

// The BMP, icon and JPEG decoders have a file each beside this one
// (bitmap.cpp, icon.cpp, jpeg.cpp); what they share is in decoding.h.

using namespace Decoding;

namespace {

// A built-in picture is read in place, without a copy; any other file is
// read whole.
QByteArray readPictureData(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    return file.readAll();
}

// Decodes the data by the kind its file name's suffix gives.
QImage decodeByKind(const QString &suffix, const QByteArray &data)
{
    const QString kind = suffix.toLower();
    if (kind == QLatin1String("bmp"))
        return decodeBitmap(data);
    if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg"))
        return decodeJpeg(data);
    if (kind == QLatin1String("ico"))
        return decodeIcon(data);
    if (kind == QLatin1String("png"))
        return decodePng(data);
    fail(QStringLiteral("Unknown kind of picture \"%1\"").arg(suffix));
}

} // namespace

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
        return decodeByKind(info.suffix(), readPictureData(resourcePath));
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Cannot load picture %1: %2").arg(info.fileName(), e.message()));
    }
}
