// SPDX-License-Identifier: MIT
// The stored forms of the built-in pictures and icon, byte by byte: the
// files in assets/ (or in $POROMEA_ASSET_DIR) must be exactly the forms the
// program's loaders and the icon readers of the desktop expect, and must
// decode with the program's own decoders.

#include "assetlist.h"
#include "exceptions.h"
#include "pictures.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QtTest>

namespace {

QString assetDir()
{
    const QByteArray overridden = qgetenv("POROMEA_ASSET_DIR");
    return overridden.isEmpty() ? QStringLiteral(POROMEA_ASSET_DIR) : QString::fromLocal8Bit(overridden);
}

QByteArray readAsset(const QString &name)
{
    QFile file(assetDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

quint32 u8(const QByteArray &d, int at)
{
    return quint8(d.at(at));
}
quint32 le16(const QByteArray &d, int at)
{
    return u8(d, at) | u8(d, at + 1) << 8;
}
quint32 le32(const QByteArray &d, int at)
{
    return le16(d, at) | le16(d, at + 2) << 16;
}
qint32 les32(const QByteArray &d, int at)
{
    return qint32(le32(d, at));
}
quint32 be16(const QByteArray &d, int at)
{
    return u8(d, at) << 8 | u8(d, at + 1);
}

// Pixels per metre that round to 72 or 75 pixels per inch.
bool isPrintResolution(qint32 pixelsPerMetre)
{
    const int dpi = qRound(pixelsPerMetre * 0.0254);
    return dpi == 72 || dpi == 75;
}

// ---- The JPEG standard's example tables (Annex K) -------------------------

// K.1 and K.2, in natural (row-major) order.
// clang-format off
const int kLuminanceQuant[64] = {
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99,
};
const int kChrominanceQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
};
// clang-format on

// A DQT segment lists a table in zigzag order: anti-diagonals of the 8 x 8
// block, alternating direction, starting rightwards from the top-left.
QList<int> zigzag(const int natural[64])
{
    QList<int> out;
    for (int s = 0; s < 15; ++s) {
        for (int k = 0; k < 8; ++k) {
            const int row = (s % 2) ? k : s - k;
            const int col = s - row;
            if (row >= 0 && row < 8 && col >= 0 && col < 8)
                out.append(natural[row * 8 + col]);
        }
    }
    return out;
}

// A table scaled by a percentage the way libjpeg does it: rounded to the
// nearest integer with halves up, kept within 1..255 for baseline.
QList<int> scaled(const QList<int> &table, int percent)
{
    QList<int> out;
    for (int q : table)
        out.append(qBound(1, (q * percent + 50) / 100, 255));
    return out;
}

// K.3 to K.6: code counts per length 1..16, then the values in code order.
const QByteArray kDcLuminanceBits = QByteArray::fromHex("00010501010101010100000000000000");
const QByteArray kDcChrominanceBits = QByteArray::fromHex("00030101010101010101010000000000");
const QByteArray kDcValues = QByteArray::fromHex("000102030405060708090a0b");
const QByteArray kAcLuminanceBits = QByteArray::fromHex("0002010303020403050504040000017d");
const QByteArray kAcLuminanceValues =
    QByteArray::fromHex("01020300041105122131410613516107227114328191a1082342b1c11552d1f0"
                        "2433627282090a161718191a25262728292a343536373839"
                        "3a434445464748494a535455565758595a636465666768696a737475767778797a"
                        "838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9ba"
                        "c2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa");
const QByteArray kAcChrominanceBits = QByteArray::fromHex("00020102040403040705040400010277");
const QByteArray kAcChrominanceValues =
    QByteArray::fromHex("000102031104052131061241510761711322328108144291a1b1c109233352f0"
                        "156272d10a162434e125f11718191a262728292a35363738"
                        "393a434445464748494a535455565758595a636465666768696a737475767778797a"
                        "82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9ba"
                        "c2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa");

// ---- Reading a JPEG stream ------------------------------------------------

struct JpegSegment
{
    int marker = 0;     // the byte after 0xFF
    QByteArray content; // without the length field
};

struct JpegStream
{
    bool startsWithSoi = false;
    QList<JpegSegment> segments; // every marker segment, SOS included
    int markersInScanData = 0;   // markers other than EOI after SOS
    bool endsWithEoi = false;    // EOI is the last thing in the file
    QString error;
};

bool isStandalone(int marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9);
}

JpegStream readJpeg(const QByteArray &d)
{
    JpegStream s;
    s.startsWithSoi = d.size() >= 2 && u8(d, 0) == 0xff && u8(d, 1) == 0xd8;
    int at = 2;
    while (s.error.isEmpty()) {
        if (at + 4 > d.size() || u8(d, at) != 0xff) {
            s.error = QStringLiteral("no marker at offset %1").arg(at);
            return s;
        }
        const int marker = int(u8(d, at + 1));
        if (isStandalone(marker)) {
            s.error = QStringLiteral("stand-alone marker %1 before the scan").arg(marker, 2, 16);
            return s;
        }
        const int length = int(be16(d, at + 2));
        if (length < 2 || at + 2 + length > d.size()) {
            s.error = QStringLiteral("segment at %1 runs past the end").arg(at);
            return s;
        }
        s.segments.append({marker, d.mid(at + 4, length - 2)});
        at += 2 + length;
        if (marker == 0xda)
            break;
    }
    // Entropy-coded data: 0xFF is followed by a stuffed 0x00 or a marker.
    for (; at + 1 < d.size(); ++at) {
        if (u8(d, at) != 0xff || u8(d, at + 1) == 0x00)
            continue;
        if (u8(d, at + 1) == 0xd9 && at + 2 == d.size()) {
            s.endsWithEoi = true;
            break;
        }
        if (u8(d, at + 1) != 0xff)
            ++s.markersInScanData;
    }
    return s;
}

QList<JpegSegment> segmentsWithMarker(const JpegStream &s, int marker)
{
    QList<JpegSegment> out;
    for (const JpegSegment &seg : s.segments) {
        if (seg.marker == marker)
            out.append(seg);
    }
    return out;
}

// The tables a DHT or DQT segment defines, keyed by its class/id byte.
QMap<int, QByteArray> huffmanTables(const JpegStream &s)
{
    QMap<int, QByteArray> tables;
    for (const JpegSegment &seg : segmentsWithMarker(s, 0xc4)) {
        int at = 0;
        while (at + 17 <= seg.content.size()) {
            int count = 0;
            for (int i = 0; i < 16; ++i)
                count += int(u8(seg.content, at + 1 + i));
            tables.insert(int(u8(seg.content, at)), seg.content.mid(at + 1, 16 + count));
            at += 17 + count;
        }
    }
    return tables;
}

QMap<int, QList<int>> quantisationTables(const JpegStream &s, bool *allEightBit)
{
    QMap<int, QList<int>> tables;
    *allEightBit = true;
    for (const JpegSegment &seg : segmentsWithMarker(s, 0xdb)) {
        int at = 0;
        while (at < seg.content.size()) {
            const int precisionAndId = int(u8(seg.content, at));
            const bool sixteenBit = precisionAndId >> 4;
            *allEightBit = *allEightBit && !sixteenBit;
            const int step = sixteenBit ? 2 : 1;
            QList<int> values;
            for (int i = 0; i < 64 && at + 1 + step * i + step <= seg.content.size(); ++i)
                values.append(int(sixteenBit ? be16(seg.content, at + 1 + 2 * i) : u8(seg.content, at + 1 + i)));
            tables.insert(precisionAndId & 0x0f, values);
            at += 1 + 64 * step;
        }
    }
    return tables;
}

// ---- The icon -------------------------------------------------------------

constexpr int kIconSide = 32;
constexpr int kIconImageOffset = 6 + 16;
constexpr int kIconColourRows = kIconSide * kIconSide; // 8 bits, no padding
constexpr int kIconMaskRowBytes = 4;                   // 32 bits
constexpr int kIconMaskOffset = kIconImageOffset + 40 + 256 * 4 + kIconColourRows;

// The mask bit of a pixel counted from the top-left; rows are stored bottom
// row first, most significant bit leftmost.
bool iconMaskBit(const QByteArray &ico, int x, int y)
{
    const int row = kIconSide - 1 - y;
    const quint32 byte = u8(ico, kIconMaskOffset + row * kIconMaskRowBytes + x / 8);
    return byte & (0x80u >> (x % 8));
}

bool isCorner(int x, int y)
{
    return (x == 0 || x == kIconSide - 1) && (y == 0 || y == kIconSide - 1);
}

enum class Decoder { Bitmap, Jpeg, Icon, Png };

} // namespace

Q_DECLARE_METATYPE(Decoder)

class TestAssetForms : public QObject
{
    Q_OBJECT

private slots:
    void bitmapHeaders_data();
    void bitmapHeaders();
    void image8ColourTableHoldsItsExactColours();

    void jpegSegmentOrder();
    void jpegQuantisationTables_data();
    void jpegQuantisationTables();
    void jpegFrameHeader();
    void jpegHuffmanTables_data();
    void jpegHuffmanTables();
    void jpegSingleInterleavedScan();

    void iconDirectoryAndHeader();
    void iconMaskHidesOnlyTheCorners();

    void decodesToNaturalSize_data();
    void decodesToNaturalSize();
    void doubleSizeFormShowsThePicture_data();
    void doubleSizeFormShowsThePicture();
};

void TestAssetForms::bitmapHeaders_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("fileBytes");

    // A 280 x 200 bitmap: 54 bytes of headers, then rows padded to four
    // bytes; the 8-bit one has a 1024-byte colour table before them.
    for (const AssetPicture &asset : assetPictures) {
        const QString file = QString::fromLatin1(asset.file);
        if (qstrcmp(asset.kind, "bmp24") == 0)
            QTest::newRow(qPrintable(QStringLiteral("%1, 24-bit").arg(QLatin1String(asset.name))))
                << file << 24 << 168054;
        else if (qstrcmp(asset.kind, "bmp8") == 0)
            QTest::newRow(qPrintable(QStringLiteral("%1, 8-bit palettised").arg(QLatin1String(asset.name))))
                << file << 8 << 57078;
    }
}

void TestAssetForms::bitmapHeaders()
{
    QFETCH(QString, file);
    QFETCH(int, bitsPerPixel);
    QFETCH(int, fileBytes);

    const QByteArray d = readAsset(file);
    QCOMPARE(d.size(), fileBytes);

    // File header.
    QCOMPARE(d.left(2), QByteArray("BM"));
    QCOMPARE(le32(d, 2), quint32(fileBytes));
    QCOMPARE(le16(d, 6), 0u);
    QCOMPARE(le16(d, 8), 0u);

    // 40-byte information header: bottom row first, uncompressed.
    QCOMPARE(le32(d, 14), 40u);
    QCOMPARE(les32(d, 18), 280);
    QCOMPARE(les32(d, 22), 200);
    QCOMPARE(le16(d, 26), 1u);
    QCOMPARE(le16(d, 28), quint32(bitsPerPixel));
    QCOMPARE(le32(d, 30), 0u);
    const quint32 imageBytes = le32(d, 34);
    QVERIFY2(imageBytes == 0 || imageBytes == quint32(280 * bitsPerPixel / 8 * 200),
             qPrintable(QStringLiteral("image size field %1").arg(imageBytes)));
    QVERIFY2(isPrintResolution(les32(d, 38)), qPrintable(QString::number(les32(d, 38))));
    QVERIFY2(isPrintResolution(les32(d, 42)), qPrintable(QString::number(les32(d, 42))));

    // Colour table: 256 entries at 8 bits (a count of 0 means all of them),
    // none at 24 bits; the rows follow it directly and end the file.
    const quint32 coloursUsed = le32(d, 46);
    const int tableEntries = bitsPerPixel == 8 ? (coloursUsed == 0 ? 256 : int(coloursUsed)) : int(coloursUsed);
    QCOMPARE(tableEntries, bitsPerPixel == 8 ? 256 : 0);
    QVERIFY(le32(d, 50) <= quint32(tableEntries));
    const quint32 pixelOffset = le32(d, 10);
    QCOMPARE(pixelOffset, quint32(14 + 40 + 4 * tableEntries));
    QCOMPARE(pixelOffset + quint32(280 * bitsPerPixel / 8 * 200), quint32(d.size()));
}

void TestAssetForms::image8ColourTableHoldsItsExactColours()
{
    // The bad-luck picture is a flat field with lettering whose colours are
    // fixed, so its colour table must hold both exactly.
    const QByteArray d = readAsset(QStringLiteral("Image8.bmp"));
    QCOMPARE(d.size(), 57078);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        const int at = 54 + 4 * i;
        table.append(qRgb(int(u8(d, at + 2)), int(u8(d, at + 1)), int(u8(d, at))));
    }
    QVERIFY(table.contains(qRgb(254, 0, 0)));
    QVERIFY(table.contains(qRgb(255, 255, 0)));
}

void TestAssetForms::jpegSegmentOrder()
{
    const JpegStream s = readJpeg(readAsset(QStringLiteral("Image4.jpg")));
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QVERIFY(s.startsWithSoi);
    QVERIFY(s.segments.size() >= 2);

    // JFIF 1.01 first, then our APP1 of 11 content bytes.
    const JpegSegment &jfif = s.segments.at(0);
    QCOMPARE(jfif.marker, 0xe0);
    QVERIFY(jfif.content.size() >= 14);
    QCOMPARE(jfif.content.left(5), QByteArray("JFIF\0", 5));
    QCOMPARE(u8(jfif.content, 5), 1u);
    QCOMPARE(u8(jfif.content, 6), 1u);

    const JpegSegment &app1 = s.segments.at(1);
    QCOMPARE(app1.marker, 0xe1);
    QCOMPARE(app1.content.size(), 11);
    // No picture data: neither an embedded JPEG nor an Exif block.
    QVERIFY(!app1.content.contains(QByteArray("\xff\xd8", 2)));
    QVERIFY(!app1.content.startsWith("Exif"));

    // No other application segment, no restart interval, baseline only.
    for (int i = 2; i < s.segments.size(); ++i) {
        const int m = s.segments.at(i).marker;
        QVERIFY2(!(m >= 0xe0 && m <= 0xef), qPrintable(QStringLiteral("APP%1 at segment %2").arg(m - 0xe0).arg(i)));
        QVERIFY2(m != 0xdd, "restart interval defined");
        QVERIFY2(!(m >= 0xc1 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc),
                 qPrintable(QStringLiteral("non-baseline frame marker %1").arg(m, 2, 16)));
    }
    QCOMPARE(s.segments.last().marker, 0xda);
    QCOMPARE(s.markersInScanData, 0);
    QVERIFY(s.endsWithEoi);
}

void TestAssetForms::jpegQuantisationTables_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("luminance, table 0") << 0 << scaled(zigzag(kLuminanceQuant), 50);
    QTest::newRow("chrominance, table 1") << 1 << scaled(zigzag(kChrominanceQuant), 50);
}

void TestAssetForms::jpegQuantisationTables()
{
    QFETCH(int, tableId);
    QFETCH(QList<int>, expected);

    const JpegStream s = readJpeg(readAsset(QStringLiteral("Image4.jpg")));
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    bool allEightBit = false;
    const QMap<int, QList<int>> tables = quantisationTables(s, &allEightBit);
    QCOMPARE(tables.keys(), QList<int>({0, 1}));
    QVERIFY(allEightBit);
    QCOMPARE(tables.value(tableId), expected);
}

void TestAssetForms::jpegFrameHeader()
{
    const JpegStream s = readJpeg(readAsset(QStringLiteral("Image4.jpg")));
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QList<JpegSegment> frames = segmentsWithMarker(s, 0xc0);
    QCOMPARE(frames.size(), 1);
    const QByteArray &f = frames.at(0).content;
    QCOMPARE(f.size(), 6 + 3 * 3);
    QCOMPARE(u8(f, 0), 8u);     // sample precision
    QCOMPARE(be16(f, 1), 200u); // lines
    QCOMPARE(be16(f, 3), 280u); // samples per line
    QCOMPARE(u8(f, 5), 3u);     // components

    // Luminance 2 x 1 with table 0; both colour differences 1 x 1 with table 1.
    const quint32 sampling[3] = {0x21, 0x11, 0x11};
    const quint32 table[3] = {0, 1, 1};
    QList<quint32> ids;
    for (int c = 0; c < 3; ++c) {
        ids.append(u8(f, 6 + 3 * c));
        QCOMPARE(u8(f, 7 + 3 * c), sampling[c]);
        QCOMPARE(u8(f, 8 + 3 * c), table[c]);
    }
    QCOMPARE(QSet<quint32>(ids.begin(), ids.end()).size(), 3);
}

void TestAssetForms::jpegHuffmanTables_data()
{
    QTest::addColumn<int>("classAndId");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("DC luminance (0/0)") << 0x00 << kDcLuminanceBits + kDcValues;
    QTest::newRow("DC chrominance (0/1)") << 0x01 << kDcChrominanceBits + kDcValues;
    QTest::newRow("AC luminance (1/0)") << 0x10 << kAcLuminanceBits + kAcLuminanceValues;
    QTest::newRow("AC chrominance (1/1)") << 0x11 << kAcChrominanceBits + kAcChrominanceValues;
}

void TestAssetForms::jpegHuffmanTables()
{
    QFETCH(int, classAndId);
    QFETCH(QByteArray, expected);

    const JpegStream s = readJpeg(readAsset(QStringLiteral("Image4.jpg")));
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QMap<int, QByteArray> tables = huffmanTables(s);
    QCOMPARE(tables.keys(), QList<int>({0x00, 0x01, 0x10, 0x11}));
    QCOMPARE(tables.value(classAndId).toHex(), expected.toHex());
}

void TestAssetForms::jpegSingleInterleavedScan()
{
    const JpegStream s = readJpeg(readAsset(QStringLiteral("Image4.jpg")));
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QList<JpegSegment> scans = segmentsWithMarker(s, 0xda);
    QCOMPARE(scans.size(), 1);
    const QByteArray &sos = scans.at(0).content;
    QCOMPARE(sos.size(), 1 + 2 * 3 + 3);
    QCOMPARE(u8(sos, 0), 3u);

    // The scan covers the frame's three components in frame order, with
    // Huffman tables 0/0 for luminance and 1/1 for the colour differences.
    const QByteArray frame = segmentsWithMarker(s, 0xc0).value(0).content;
    QCOMPARE(frame.size(), 15);
    const quint32 tables[3] = {0x00, 0x11, 0x11};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(u8(sos, 1 + 2 * c), u8(frame, 6 + 3 * c));
        QCOMPARE(u8(sos, 2 + 2 * c), tables[c]);
    }
    // Sequential: the whole spectrum, no successive approximation.
    QCOMPARE(u8(sos, 7), 0u);
    QCOMPARE(u8(sos, 8), 63u);
    QCOMPARE(u8(sos, 9), 0u);
}

void TestAssetForms::iconDirectoryAndHeader()
{
    const QByteArray d = readAsset(QStringLiteral("icon.ico"));
    QCOMPARE(d.size(), 2238);

    // Directory: one icon entry, depth left to the image's own header.
    QCOMPARE(le16(d, 0), 0u);
    QCOMPARE(le16(d, 2), 1u);
    QCOMPARE(le16(d, 4), 1u);
    QCOMPARE(u8(d, 6), 32u);
    QCOMPARE(u8(d, 7), 32u);
    QCOMPARE(u8(d, 8), 0u); // 256 colours are given as 0
    QCOMPARE(u8(d, 9), 0u);
    QCOMPARE(le16(d, 10), 0u); // planes
    QCOMPARE(le16(d, 12), 0u); // bits per pixel
    QCOMPARE(le32(d, 14), 2216u);
    QCOMPARE(le32(d, 18), quint32(kIconImageOffset));

    // The image: colour rows and mask stacked, so twice the height.
    const int h = kIconImageOffset;
    QCOMPARE(le32(d, h), 40u);
    QCOMPARE(les32(d, h + 4), 32);
    QCOMPARE(les32(d, h + 8), 64);
    QCOMPARE(le16(d, h + 12), 1u);
    QCOMPARE(le16(d, h + 14), 8u);
    QCOMPARE(le32(d, h + 16), 0u);
    const quint32 coloursUsed = le32(d, h + 32);
    QCOMPARE(coloursUsed == 0 ? 256u : coloursUsed, 256u);
    // The image is the header, a 256-entry table, 32 x 32 indices and a
    // 32 x 32 one-bit mask: 2216 bytes, as the directory says.
    const quint32 imageBytes = le32(d, h + 20);
    QVERIFY2(imageBytes == 0 || imageBytes == quint32(kIconColourRows + kIconSide * kIconMaskRowBytes),
             qPrintable(QStringLiteral("image size field %1").arg(imageBytes)));
}

void TestAssetForms::iconMaskHidesOnlyTheCorners()
{
    const QByteArray d = readAsset(QStringLiteral("icon.ico"));
    QCOMPARE(d.size(), 2238);
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            QVERIFY2(iconMaskBit(d, x, y) == isCorner(x, y),
                     qPrintable(QStringLiteral("mask bit at (%1, %2) is %3").arg(x).arg(y).arg(iconMaskBit(d, x, y))));
        }
    }

    // The program's decoder applies the same mask.
    QImage icon;
    try {
        icon = decodeIcon(d);
    } catch (const Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(icon.size(), QSize(kIconSide, kIconSide));
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            QVERIFY2(alpha == (isCorner(x, y) ? 0 : 255),
                     qPrintable(QStringLiteral("alpha at (%1, %2) is %3").arg(x).arg(y).arg(alpha)));
        }
    }
}

void TestAssetForms::decodesToNaturalSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Decoder>("decoder");
    QTest::addColumn<QSize>("size");

    for (const AssetPicture &asset : assetPictures) {
        const bool jpeg = qstrcmp(asset.kind, "jpeg") == 0;
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
            QLatin1String(asset.name), jpeg ? QStringLiteral("JPEG") : QStringLiteral("bitmap"))))
            << QString::fromLatin1(asset.file) << (jpeg ? Decoder::Jpeg : Decoder::Bitmap) << QSize(280, 200);
        QTest::newRow(qPrintable(QStringLiteral("%1 at twice the size, PNG").arg(QLatin1String(asset.name))))
            << QString::fromLatin1(asset.doubleSize) << Decoder::Png << QSize(560, 400);
    }
    for (const AssetIcon &icon : assetIcons)
        QTest::newRow(qPrintable(QStringLiteral("icon at %1 pixels").arg(icon.size)))
            << QString::fromLatin1(icon.file) << Decoder::Icon << QSize(icon.size, icon.size);
}

void TestAssetForms::decodesToNaturalSize()
{
    QFETCH(QString, file);
    QFETCH(Decoder, decoder);
    QFETCH(QSize, size);

    const QByteArray d = readAsset(file);
    QVERIFY2(!d.isEmpty(), qPrintable(assetDir() + QLatin1Char('/') + file));
    QImage image;
    try {
        switch (decoder) {
        case Decoder::Bitmap:
            image = decodeBitmap(d);
            break;
        case Decoder::Jpeg:
            image = decodeJpeg(d);
            break;
        case Decoder::Icon:
            image = decodeIcon(d);
            break;
        case Decoder::Png:
            image = decodePng(d);
            break;
        }
    } catch (const Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
}

void TestAssetForms::doubleSizeFormShowsThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("designed");

    for (const AssetPicture &asset : assetPictures)
        QTest::newRow(asset.name) << QString::fromLatin1(asset.name) << QString::fromLatin1(asset.file);
}

// Each form at twice the size is the same picture as its designed form,
// rendered from the same artwork: halved, it differs from the designed form
// only by the designed form's reduced colours or compression.  A form left
// behind when the artwork changed, or rendered from another drawing, does not.
void TestAssetForms::doubleSizeFormShowsThePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, designed);

    QImage doubleSize;
    QImage small;
    try {
        doubleSize = decodePng(readAsset(QStringLiteral("2x/%1.png").arg(name)));
        const QByteArray d = readAsset(designed);
        small = designed.endsWith(QLatin1String(".jpg")) ? decodeJpeg(d) : decodeBitmap(d);
    } catch (const Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(!doubleSize.hasAlphaChannel());
    const QImage halved = doubleSize.scaled(280, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    small = small.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 280; ++x) {
            const QRgb a = halved.pixel(x, y);
            const QRgb b = small.pixel(x, y);
            sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    const double mean = double(sum) / (3 * 280 * 200);
    QVERIFY2(mean < 8.0, qPrintable(QStringLiteral("mean difference %1 per channel").arg(mean)));
}

QTEST_GUILESS_MAIN(TestAssetForms)
#include "tst_assetforms.moc"
