// SPDX-License-Identifier: MIT

#include "assetlist.h"
#include "exceptions.h"
#include "pictures.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void bitmap24();
    void bitmap8UsesItsOwnColourTable();
    void bitmapTopDown();
    void badBitmap_data();
    void badBitmap();

    void jpeg_data();
    void jpeg();
    void jpegSkipsApplicationSegment();
    void badJpeg_data();
    void badJpeg();

    void icon8WithMask();
    void icon1Bit();
    void icon24And32_data();
    void icon24And32();
    void badIcon_data();
    void badIcon();

    void builtInPictures_data();
    void builtInPictures();
    void builtInIcon();
    void loadFailureNamesThePicture_data();
    void loadFailureNamesThePicture();
};

namespace {

void putU16(QByteArray &d, qsizetype at, quint16 v)
{
    d[at] = char(v & 0xff);
    d[at + 1] = char(v >> 8);
}

void putU32(QByteArray &d, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char(v >> (8 * i) & 0xff);
}

// A copy of the data with one field changed.
QByteArray patched16(QByteArray d, int at, quint16 v)
{
    putU16(d, at, v);
    return d;
}

QByteArray patched32(QByteArray d, int at, quint32 v)
{
    putU32(d, at, v);
    return d;
}

QByteArray u16(quint16 v)
{
    QByteArray d(2, '\0');
    putU16(d, 0, v);
    return d;
}

QByteArray u32(quint32 v)
{
    QByteArray d(4, '\0');
    putU32(d, 0, v);
    return d;
}

QByteArray infoHeader(qint32 width, qint32 height, int bitCount, quint32 colorsUsed)
{
    return u32(40) + u32(quint32(width)) + u32(quint32(height)) + u16(1) + u16(quint16(bitCount))
        + u32(0) /* uncompressed */ + u32(0) + u32(2835) + u32(2835) + u32(colorsUsed) + u32(0);
}

QByteArray colorTableBytes(const QList<QRgb> &table)
{
    QByteArray d;
    for (QRgb c : table)
        d += char(qBlue(c)), d += char(qGreen(c)), d += char(qRed(c)), d += '\0';
    return d;
}

// Rows of pixel data, bottom row first unless topDown, each padded to a
// multiple of four bytes.  value(x, y) is an index below 16 bits per pixel,
// an RGB value otherwise; y counts from the top.
QByteArray rows(int width, int height, int bitCount, bool topDown, const std::function<quint32(int, int)> &value)
{
    QByteArray d;
    const int stride = (width * bitCount + 31) / 32 * 4;
    for (int i = 0; i < height; ++i) {
        const int y = topDown ? i : height - 1 - i;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 v = value(x, y);
            if (bitCount < 8) {
                const int perByte = 8 / bitCount;
                row[x / perByte] = char(uchar(row[x / perByte]) | v << (8 - bitCount * (x % perByte + 1)));
            } else if (bitCount == 8) {
                row[x] = char(v);
            } else {
                const int at = x * bitCount / 8;
                row[at] = char(qBlue(v));
                row[at + 1] = char(qGreen(v));
                row[at + 2] = char(qRed(v));
                if (bitCount == 32)
                    row[at + 3] = char(qAlpha(v));
            }
        }
        d += row;
    }
    return d;
}

// A complete, consistent BMP file.
QByteArray makeBmp(int width, int height, int bitCount, const QList<QRgb> &table,
                   const std::function<quint32(int, int)> &value)
{
    const bool topDown = height < 0;
    const int h = topDown ? -height : height;
    const QByteArray info = infoHeader(width, height, bitCount, quint32(table.size()));
    const QByteArray palette = colorTableBytes(table);
    const QByteArray pixels = rows(width, h, bitCount, topDown, value);
    const quint32 offset = 14 + 40 + quint32(palette.size());
    QByteArray file = QByteArray("BM") + u32(offset + quint32(pixels.size())) + u32(0) + u32(offset);
    return file + info + palette + pixels;
}

QRgb colour24(int x, int y)
{
    return qRgb(40 * x + 1, 60 * y + 2, 200 - x - y);
}

// Eight indices in a 3x2 picture and an odd table, so that a decoder that
// used a standard palette or misread the index order would show it.
const QList<QRgb> oddTable = {qRgb(1, 2, 3), qRgb(250, 0, 7), qRgb(9, 180, 11), qRgb(13, 14, 240)};
quint32 index8(int x, int y)
{
    return quint32((x + 2 * y) % 4);
}

QByteArray bmp24()
{
    return makeBmp(3, 2, 24, {}, [](int x, int y) { return colour24(x, y); });
}

QByteArray bmp8()
{
    return makeBmp(3, 2, 8, oddTable, index8);
}

// A JPEG made with libjpeg's compressor: 2x1 luminance sampling for colour,
// optionally an APP1 segment of 11 bytes after the JFIF one.
QByteArray makeJpeg(int width, int height, QRgb colour, bool gray = false, bool progressive = false, bool app1 = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    if (!gray) {
        c.comp_info[0].h_samp_factor = 2;
        c.comp_info[0].v_samp_factor = 1;
    }
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    if (app1)
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>("Poromea\0\0\0\0"), 11);
    QByteArray row(width * c.input_components, '\0');
    for (int x = 0; x < width; ++x) {
        if (gray) {
            row[x] = char(qGray(colour));
        } else {
            row[3 * x] = char(qRed(colour));
            row[3 * x + 1] = char(qGreen(colour));
            row[3 * x + 2] = char(qBlue(colour));
        }
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

QByteArray goodJpeg()
{
    return makeJpeg(32, 16, qRgb(200, 40, 90), false, false, true);
}

// The byte after the SOFn marker's length: precision, then height, width.
qsizetype sofAt(const QByteArray &jpeg)
{
    return jpeg.indexOf(QByteArray("\xff\xc0", 2));
}

qsizetype sosAt(const QByteArray &jpeg)
{
    return jpeg.indexOf(QByteArray("\xff\xda", 2));
}

QByteArray withJpegSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype at = sofAt(jpeg) + 5;
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xff);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xff);
    return jpeg;
}

QByteArray garbage(int n, quint32 seed)
{
    QByteArray d(n, '\0');
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        d[i] = char(seed >> 16);
    }
    return d;
}

// A complete icon file with one image: colour rows, then the mask rows.
// mask(x, y) true means transparent.
QByteArray makeIco(int width, int height, int bitCount, const QList<QRgb> &table,
                   const std::function<quint32(int, int)> &value, const std::function<bool(int, int)> &mask)
{
    const QByteArray image = infoHeader(width, 2 * height, bitCount, 0) + colorTableBytes(table)
        + rows(width, height, bitCount, false, value)
        + rows(width, height, 1, false, [&](int x, int y) { return mask(x, y) ? 1u : 0u; });
    // Directory entry with 0 planes and 0 bits per pixel: the image header
    // gives the depth.
    QByteArray entry = QByteArray(1, char(width & 0xff)) + QByteArray(1, char(height & 0xff)) + QByteArray(1, '\0')
        + QByteArray(1, '\0') + u16(0) + u16(0) + u32(quint32(image.size())) + u32(22);
    return u16(0) + u16(1) + u16(1) + entry + image;
}

bool corner(int x, int y, int side)
{
    return (x == 0 || x == side - 1) && (y == 0 || y == side - 1);
}

QList<QRgb> table256()
{
    QList<QRgb> t;
    for (int i = 0; i < 256; ++i)
        t.append(qRgb(i, 255 - i, (i * 7) & 0xff));
    return t;
}

QByteArray icon32x32()
{
    return makeIco(
        32, 32, 8, table256(), [](int x, int y) { return quint32((x * 5 + y * 3) & 0xff); },
        [](int x, int y) { return corner(x, y, 32); });
}

// Offset of the icon image in makeIco's files.
constexpr int iconImage = 22;

QString messageOf(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// ------------------------------------------------------------------ BMP

void TestPictures::bitmap24()
{
    // Rows of 3 pixels are 9 bytes, stored with 3 fill bytes.
    const QImage image = decodeBitmap(bmp24());
    QCOMPARE(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(image.pixel(x, y), colour24(x, y));
}

void TestPictures::bitmap8UsesItsOwnColourTable()
{
    const QImage image = decodeBitmap(bmp8());
    QCOMPARE(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(image.pixel(x, y), oddTable.at(index8(x, y)));

    // A full 256-entry table, as the built-in pictures carry.
    const QList<QRgb> table = table256();
    const QImage full = decodeBitmap(makeBmp(4, 1, 8, table, [](int x, int) { return quint32(255 - x); }));
    for (int x = 0; x < 4; ++x)
        QCOMPARE(full.pixel(x, 0), table.at(255 - x));
}

void TestPictures::bitmapTopDown()
{
    const QImage image = decodeBitmap(makeBmp(3, -2, 24, {}, [](int x, int y) { return colour24(x, y); }));
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.pixel(0, 0), colour24(0, 0));
    QCOMPARE(image.pixel(2, 1), colour24(2, 1));
}

void TestPictures::badBitmap_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const QByteArray good24 = bmp24();
    const QByteArray good8 = bmp8();
    // Cuts the data and keeps the file size field honest, so the check that
    // fires is the one on the pixel rows.
    auto cut = [](QByteArray d, int size) {
        d.truncate(size);
        putU32(d, 2, quint32(size));
        return d;
    };

    QTest::newRow("empty") << QByteArray() << "does not start with \"BM\"";
    QTest::newRow("one byte") << QByteArray("B") << "does not start with \"BM\"";
    QTest::newRow("wrong signature") << QByteArray("MB" + good24.mid(2)) << "does not start with \"BM\"";
    QTest::newRow("a JPEG") << goodJpeg() << "does not start with \"BM\"";
    QTest::newRow("headers cut short") << good24.left(53) << "truncated";
    QTest::newRow("rows cut short, size field kept") << good24.left(good24.size() - 1) << "file size";
    QTest::newRow("size field too large") << patched32(good24, 2, quint32(good24.size() + 1)) << "file size";
    QTest::newRow("size field too small") << patched32(good24, 2, 54) << "file size";
    QTest::newRow("rows cut short, size field matches") << cut(good24, good24.size() - 4) << "pixel data is truncated";
    QTest::newRow("pixel offset past the end") << patched32(good24, 10, 0xfffffff0u) << "pixel data is truncated";
    QTest::newRow("pixel offset one too far") << patched32(good24, 10, 55) << "pixel data is truncated";
    QTest::newRow("pixel offset inside the headers") << patched32(good24, 10, 20) << "inside the headers";
    QTest::newRow("pixel offset inside the colour table") << patched32(good8, 10, 54 + 8) << "inside the headers";
    QTest::newRow("info header of 12 bytes") << patched32(good24, 14, 12) << "information header of 12 bytes";
    QTest::newRow("info header of 124 bytes") << patched32(good24, 14, 124) << "information header of 124 bytes";
    QTest::newRow("height larger than the rows") << patched32(good24, 22, 3) << "pixel data is truncated";
    QTest::newRow("width larger than the rows") << patched32(good24, 18, 5) << "pixel data is truncated";
    QTest::newRow("zero width") << patched32(good24, 18, 0) << "out of range";
    QTest::newRow("negative width") << patched32(good24, 18, quint32(-3)) << "out of range";
    QTest::newRow("zero height") << patched32(good24, 22, 0) << "out of range";
    QTest::newRow("most negative height") << patched32(good24, 22, 0x80000000u) << "out of range";
    QTest::newRow("absurd width") << patched32(good24, 18, 100000) << "out of range";
    QTest::newRow("absurd height") << patched32(good24, 22, 0x7fffffffu) << "out of range";
    QTest::newRow("zero planes") << patched16(good24, 26, 0) << "planes";
    QTest::newRow("1 bit per pixel") << patched16(good24, 28, 1) << "1 bits per pixel";
    QTest::newRow("4 bits per pixel") << patched16(good24, 28, 4) << "4 bits per pixel";
    QTest::newRow("16 bits per pixel") << patched16(good24, 28, 16) << "16 bits per pixel";
    QTest::newRow("32 bits per pixel") << patched16(good24, 28, 32) << "32 bits per pixel";
    QTest::newRow("RLE8 compression") << patched32(good8, 30, 1) << "Compressed";
    QTest::newRow("bit-field compression") << patched32(good24, 30, 3) << "Compressed";
    QTest::newRow("257 colours") << patched32(good8, 46, 257) << "257 colours";
    QTest::newRow("colour table past the end") << patched32(good8, 46, 256) << "colour table";
    QTest::newRow("index beyond a short colour table")
        << makeBmp(2, 1, 8, {qRgb(1, 1, 1)}, [](int x, int) { return quint32(x); }) << "colour 1";
}

void TestPictures::badBitmap()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString message = messageOf([&] { decodeBitmap(data); });
    QVERIFY2(message.contains(reason), qPrintable(QStringLiteral("message: \"%1\"").arg(message)));
}

// ----------------------------------------------------------------- JPEG

void TestPictures::jpeg_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("colour, 2x1 sampling") << makeJpeg(32, 16, qRgb(200, 40, 90)) << QSize(32, 16) << qRgb(200, 40, 90);
    QTest::newRow("odd size") << makeJpeg(13, 7, qRgb(20, 160, 220)) << QSize(13, 7) << qRgb(20, 160, 220);
    QTest::newRow("grey, to RGB") << makeJpeg(8, 8, qRgb(90, 90, 90), true) << QSize(8, 8) << qRgb(90, 90, 90);
    QTest::newRow("with APP1") << goodJpeg() << QSize(32, 16) << qRgb(200, 40, 90);
    QTest::newRow("data after the end marker")
        << goodJpeg() + QByteArray("trailing") << QSize(32, 16) << qRgb(200, 40, 90);
}

void TestPictures::jpeg()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QRgb, colour);

    const QImage image = decodeJpeg(data);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.depth(), 24);
    // A flat colour survives lossy coding within a few levels.
    for (QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, 1)}) {
        const QRgb got = image.pixel(p);
        QVERIFY2(qAbs(qRed(got) - qRed(colour)) <= 4 && qAbs(qGreen(got) - qGreen(colour)) <= 4
                     && qAbs(qBlue(got) - qBlue(colour)) <= 4,
                 qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(p.x()).arg(p.y()).arg(got, 8, 16)));
    }
}

void TestPictures::jpegSkipsApplicationSegment()
{
    // The fixture really carries APP1 (0xFFE1, length 13 = 11 + 2) after
    // the JFIF segment.
    const QByteArray data = goodJpeg();
    const qsizetype app0 = data.indexOf(QByteArray("\xff\xe0", 2));
    const qsizetype app1 = data.indexOf(QByteArray("\xff\xe1\x00\x0d", 4));
    QVERIFY(app0 > 0);
    QVERIFY(app1 > app0);
    const QImage image = decodeJpeg(data);
    QCOMPARE(image.size(), QSize(32, 16));
}

void TestPictures::badJpeg_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const QByteArray good = goodJpeg();
    const qsizetype sos = sosAt(good);
    QVERIFY(sofAt(good) > 0 && sos > 0);
    const int sosLength = (uchar(good[sos + 2]) << 8) | uchar(good[sos + 3]);
    const qsizetype scan = sos + 2 + sosLength; // first byte of entropy-coded data

    QByteArray badMarker = good;
    badMarker[sofAt(good) + 1] = char(0x01); // SOF0 becomes TEM, which carries no segment
    QByteArray markerInScan = good;
    markerInScan[scan + 4] = char(0xff);
    markerInScan[scan + 5] = char(0xd9);
    // The first Huffman table claims 400 codes: more than fit in a table,
    // and more than its segment holds.
    QByteArray overfullHuffmanTable = good;
    const qsizetype dht = good.indexOf(QByteArray("\xff\xc4", 2));
    overfullHuffmanTable[dht + 5] = char(200);
    overfullHuffmanTable[dht + 6] = char(200);

    QTest::newRow("empty") << QByteArray() << "Empty input";
    QTest::newRow("a BMP") << bmp24() << "Not a JPEG file";
    QTest::newRow("garbage") << garbage(2000, 7) << "Not a JPEG file";
    QTest::newRow("start marker then garbage")
        << QByteArray("\xff\xd8", 2) + garbage(2000, 9) << "JPEG data cannot be decoded";
    QTest::newRow("start marker alone") << good.left(2) << "JPEG data cannot be decoded";
    QTest::newRow("cut inside the headers") << good.left(sos - 10) << "JPEG data cannot be decoded";
    QTest::newRow("cut at the scan") << good.left(scan) << "Premature end";
    QTest::newRow("cut inside the scan") << good.left(scan + 6) << "Premature end";
    QTest::newRow("no end marker") << good.left(good.size() - 2) << "Premature end";
    QTest::newRow("bad marker") << badMarker << "JPEG data cannot be decoded";
    QTest::newRow("marker inside the scan") << markerInScan << "Corrupt JPEG data";
    QTest::newRow("overfull Huffman table") << overfullHuffmanTable << "Bogus Huffman table";
    QTest::newRow("zero width") << withJpegSize(good, 0, 16) << "Empty JPEG image";
    QTest::newRow("wider than allowed") << withJpegSize(good, 4097, 16) << "larger than allowed";
    QTest::newRow("taller than allowed") << withJpegSize(good, 32, 5000) << "larger than allowed";
    QTest::newRow("progressive") << makeJpeg(16, 16, qRgb(1, 2, 3), false, true) << "Progressive";
}

void TestPictures::badJpeg()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString message = messageOf([&] { decodeJpeg(data); });
    QVERIFY2(message.startsWith(QStringLiteral("JPEG data cannot be decoded: ")),
             qPrintable(QStringLiteral("message: \"%1\"").arg(message)));
    QVERIFY2(message.contains(reason), qPrintable(QStringLiteral("message: \"%1\"").arg(message)));
}

// ----------------------------------------------------------------- ICO

void TestPictures::icon8WithMask()
{
    // The built-in icon's form: 32x32, 8 bits, 256 colours, mask; 2238 bytes.
    const QByteArray data = icon32x32();
    QCOMPARE(data.size(), 2238);
    const QImage image = decodeIcon(data);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const QList<QRgb> table = table256();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (corner(x, y, 32)) {
                QCOMPARE(qAlpha(pixel), 0);
            } else {
                QCOMPARE(qAlpha(pixel), 255);
                QCOMPARE(pixel, table.at((x * 5 + y * 3) & 0xff));
            }
        }
    }
}

void TestPictures::icon1Bit()
{
    const QList<QRgb> table = {qRgb(0, 0, 0), qRgb(255, 255, 0)};
    // 9 pixels a row: the second byte of each row holds the ninth.
    const QImage image = decodeIcon(makeIco(
        9, 2, 1, table, [](int x, int y) { return quint32((x + y) % 2); },
        [](int x, int y) { return x == 8 && y == 1; }));
    QCOMPARE(image.size(), QSize(9, 2));
    for (int x = 0; x < 9; ++x)
        QCOMPARE(image.pixel(x, 0), table.at(x % 2));
    QCOMPARE(image.pixel(7, 1), table.at(0));
    QCOMPARE(qAlpha(image.pixel(8, 1)), 0);
}

void TestPictures::icon24And32_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("topRight");
    QTest::addColumn<QRgb>("bottomLeft");

    const auto value = [](int x, int y) { return quint32(qRgba(10 + x, 20 + y, 30, x == 1 ? 0x80 : 0xff)); };
    const auto maskTopRight = [](int x, int y) { return x == 1 && y == 0; };

    QTest::newRow("24 bits, mask") << makeIco(2, 2, 24, {}, value, maskTopRight) << qRgb(10, 20, 30)
                                   << qRgba(0, 0, 0, 0) << qRgb(10, 21, 30);
    QTest::newRow("32 bits with alpha: alpha wins over the mask")
        << makeIco(2, 2, 32, {}, value, maskTopRight) << qRgba(10, 20, 30, 0xff) << qRgba(11, 20, 30, 0x80)
        << qRgba(10, 21, 30, 0xff);
    QTest::newRow("32 bits, alpha all zero: the mask decides") << makeIco(
        2, 2, 32, {}, [&](int x, int y) { return value(x, y) & 0x00ffffffu; },
        maskTopRight) << qRgb(10, 20, 30) << qRgba(0, 0, 0, 0) << qRgb(10, 21, 30);
}

void TestPictures::icon24And32()
{
    QFETCH(QByteArray, data);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, topRight);
    QFETCH(QRgb, bottomLeft);

    const QImage image = decodeIcon(data);
    QCOMPARE(image.size(), QSize(2, 2));
    QCOMPARE(image.pixel(0, 0), topLeft);
    QCOMPARE(image.pixel(1, 0), topRight);
    QCOMPARE(image.pixel(0, 1), bottomLeft);
}

void TestPictures::badIcon_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const QByteArray good = icon32x32();
    auto patched8 = [](QByteArray d, int at, char v) {
        d[at] = v;
        return d;
    };
    QByteArray png = good.left(iconImage) + QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0');
    putU32(png, 6 + 8, 72);

    QTest::newRow("empty") << QByteArray() << "Not an icon file";
    QTest::newRow("a BMP") << bmp24() << "Not an icon file";
    QTest::newRow("a cursor (type 2)") << patched16(good, 2, 2) << "Not an icon file";
    QTest::newRow("reserved word set") << patched16(good, 0, 1) << "Not an icon file";
    QTest::newRow("no images") << patched16(good, 4, 0) << "no images";
    QTest::newRow("directory cut short") << good.left(20) << "directory";
    QTest::newRow("more entries than data") << patched16(good, 4, 200) << "directory";
    QTest::newRow("image offset past the end") << patched32(good, 6 + 12, 0xfffffff0u) << "outside";
    QTest::newRow("image offset inside the directory") << patched32(good, 6 + 12, 10) << "outside";
    QTest::newRow("image size past the end") << patched32(good, 6 + 8, 2217) << "outside";
    QTest::newRow("file cut short") << good.left(good.size() - 1) << "outside";
    QTest::newRow("image size too small for the mask") << patched32(good, 6 + 8, 2215) << "truncated";
    QTest::newRow("image size too small for a header") << patched32(good, 6 + 8, 39) << "too short";
    QTest::newRow("PNG image") << png << "PNG";
    QTest::newRow("header size 12") << patched32(good, iconImage, 12) << "header of 12 bytes";
    QTest::newRow("width unlike the entry") << patched8(good, 6, 16) << "does not match";
    QTest::newRow("height without the mask rows") << patched32(good, iconImage + 8, 32) << "does not match";
    QTest::newRow("2 planes") << patched16(good, iconImage + 12, 2) << "planes";
    QTest::newRow("16 bits per pixel") << patched16(good, iconImage + 14, 16) << "16 bits per pixel";
    QTest::newRow("0 bits per pixel") << patched16(good, iconImage + 14, 0) << "0 bits per pixel";
    QTest::newRow("compressed") << patched32(good, iconImage + 16, 1) << "Compressed";
    QTest::newRow("257 colours") << patched32(good, iconImage + 32, 257) << "257 colours";
    QTest::newRow("index beyond a short colour table")
        << makeIco(
               2, 2, 8, {qRgb(1, 2, 3)}, [](int x, int) { return quint32(x); }, [](int, int) { return false; })
               .replace(iconImage + 32, 4, u32(1))
        << "colour 1";
}

void TestPictures::badIcon()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString message = messageOf([&] { decodeIcon(data); });
    QVERIFY2(message.contains(reason), qPrintable(QStringLiteral("message: \"%1\"").arg(message)));
}

// ------------------------------------------------------ built-in pictures

void TestPictures::builtInPictures_data()
{
    QTest::addColumn<QString>("name");
    for (const AssetPicture &asset : assetPictures)
        QTest::newRow(asset.file) << QString::fromLatin1(asset.file);
}

void TestPictures::builtInPictures()
{
    QFETCH(QString, name);
    const QImage image = loadPicture(QLatin1String(assetResourcePrefix) + name);
    QCOMPARE(image.size(), QSize(280, 200));
}

void TestPictures::builtInIcon()
{
    const QImage image = loadPicture(QLatin1String(assetResourcePrefix) + QStringLiteral("icon.ico"));
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
}

void TestPictures::loadFailureNamesThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data"); // written to a file of that name; null: no file
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QStringLiteral("Image12.bmp") << QByteArray() << QString();
    QTest::newRow("unknown kind") << QStringLiteral("Image1.gif") << bmp24() << QStringLiteral("Unknown kind");
    QTest::newRow("bitmap named as a PNG")
        << QStringLiteral("Image1.png") << bmp24() << QStringLiteral("PNG data cannot be decoded");
    QTest::newRow("bitmap without signature")
        << QStringLiteral("Image3.bmp") << QByteArray("MB" + bmp8().mid(2)) << QStringLiteral("Not a BMP file");
    QTest::newRow("corrupt JPEG") << QStringLiteral("Image4.jpg") << goodJpeg().left(300)
                                  << QStringLiteral("JPEG data cannot be decoded");
    QTest::newRow("bitmap named as an icon")
        << QStringLiteral("icon.ico") << bmp24() << QStringLiteral("Not an icon file");
}

void TestPictures::loadFailureNamesThePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (!data.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    const QString prefix = QStringLiteral("Cannot load picture %1: ").arg(name);
    const QString got = messageOf([&] { loadPicture(path); });
    QVERIFY2(got.startsWith(prefix) && got.size() > prefix.size(), qPrintable(got));
    QVERIFY2(got.contains(reason), qPrintable(got));
}

QTEST_APPLESS_MAIN(TestPictures)
#include "tst_pictures.moc"
