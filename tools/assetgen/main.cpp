// SPDX-License-Identifier: MIT
// assetgen: writes one stored form of the program's pictures from a PNG.
//
//   assetgen bmp24 IN.png OUT.bmp            24-bit bitmap
//   assetgen bmp8 [--exact R,G,B]... IN.png OUT.bmp
//                                            8-bit bitmap
//   assetgen jpeg IN.png OUT.jpg             baseline JPEG
//   assetgen ico IN.png OUT.ico              32 x 32, 8-bit icon
//   assetgen png IN.png OUT.png              the picture at twice the size,
//                                            opaque, lossless
//   assetgen ico32 IN.png OUT.ico            16 to 256 square, 32-bit icon
//
// A picture is of the size cmake/Pictures.cmake gives, through assetlist.h;
// the form at twice the size twice as wide and high.  OUT is
// replaced only when the whole file has been written.

#include "assetlist.h"
#include "bmpwriter.h"
#include "icowriter.h"
#include "jpegwriter.h"
#include "quantiser.h"
#include "sourceimage.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QImageWriter>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <stdexcept>

namespace {

const QSize kPictureSize(pictureWidth, pictureHeight);
const QSize kIconSize(32, 32);
const QSize kDoubleSize(2 * pictureWidth, 2 * pictureHeight);

// The APP1 segment of the JPEG picture: a NUL-terminated tag of ours and a
// format version, 11 bytes, no picture data.
const QByteArray kJpegTag("poromea\0\1\0\0", 11);

QRgb parseColour(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    int rgb[3] = {};
    bool ok = parts.size() == 3;
    for (int i = 0; ok && i < 3; ++i) {
        rgb[i] = parts[i].trimmed().toInt(&ok);
        ok = ok && rgb[i] >= 0 && rgb[i] <= 255;
    }
    if (!ok)
        throw std::runtime_error("--exact wants R,G,B with each 0 to 255, got " + text.toStdString());
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

// A lossless PNG at the strongest compression.  Qt's writer adds no time or
// software chunk, so the same image always gives the same bytes.
QByteArray pngFile(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    if (!writer.write(image))
        throw std::runtime_error("PNG: " + writer.errorString().toStdString());
    return data;
}

QImage loadSquareIcon(const QString &path)
{
    const QImage probe(path);
    if (probe.isNull() || probe.width() != probe.height() || probe.width() < 16 || probe.width() > 256)
        throw std::runtime_error(path.toStdString() + ": an icon is square, 16 to 256 pixels a side");
    return loadRgbaImage(path, probe.size());
}

QByteArray convert(const QString &form, const QString &input, const QStringList &exact)
{
    if (form == QLatin1String("bmp24"))
        return bmp24File(loadOpaqueImage(input, kPictureSize));
    if (form == QLatin1String("bmp8")) {
        QuantiseOptions options;
        for (const QString &c : exact)
            options.exactColours.append(parseColour(c));
        return bmp8File(quantise(loadOpaqueImage(input, kPictureSize), options));
    }
    if (form == QLatin1String("jpeg"))
        return jpegStream(loadOpaqueImage(input, kPictureSize), kJpegTag);
    if (form == QLatin1String("ico"))
        return icoFile(loadRgbaImage(input, kIconSize));
    if (form == QLatin1String("png"))
        return pngFile(loadOpaqueImage(input, kDoubleSize));
    if (form == QLatin1String("ico32"))
        return icoFile32(loadSquareIcon(input));
    throw std::runtime_error("unknown form " + form.toStdString() + " (bmp24, bmp8, jpeg, ico, png or ico32)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a stored form of a picture from its PNG render."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("form"), QStringLiteral("bmp24, bmp8, jpeg, ico, png or ico32"));
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("the PNG to read"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("the file to write"));
    const QCommandLineOption exactOption(QStringLiteral("exact"),
                                         QStringLiteral("bmp8: keep this colour exactly and undithered (repeatable)"),
                                         QStringLiteral("R,G,B"));
    parser.addOption(exactOption);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3) {
        err << "assetgen: expected FORM INPUT OUTPUT\n";
        return 2;
    }
    if (parser.isSet(exactOption) && args[0] != QLatin1String("bmp8")) {
        err << "assetgen: --exact applies to bmp8 only\n";
        return 2;
    }
    try {
        const QByteArray data = convert(args[0], args[1], parser.values(exactOption));
        writeFile(args[2], data);
        QTextStream(stdout) << args[2] << ": " << data.size() << " bytes\n";
    } catch (const std::exception &e) {
        err << "assetgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
