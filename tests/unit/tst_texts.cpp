// SPDX-License-Identifier: MIT

#include "exceptions.h"
#include "texts.h"

#include <QtTest>

#include <cerrno>
#include <iconv.h>

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void structure_data();
    void structure();
    void fortuneTextByIdentifier();
    void unknownIdentifierThrows_data();
    void unknownIdentifierThrows();
    void tildeIsCodePage932Pair();
    void breakInsideWordStays();
    void staircase();
    void threeAsciiFullStops();
};

namespace {

// Converts UTF-8 to code page 932 with the C library's converter, so the
// byte counts are checked against an encoder that is not ours.  Throws on
// a character the code page lacks.
QByteArray toCp932(const QByteArray &utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1))
        throw std::runtime_error("iconv has no CP932");
    QByteArray in = utf8;
    QByteArray out(in.size() * 2 + 16, '\0');
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    iconv_close(cd);
    if (result == size_t(-1))
        throw std::runtime_error(std::string("CP932 conversion failed: ") + std::strerror(error));
    out.truncate(out.size() - int(outLeft));
    return out;
}

const char *const ids[] = {nullptr, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11};

QString repeat(QChar c, int n)
{
    return QString(n, c);
}

const QChar ideo(0x3000);
const QChar space(0x20);

// The runs of blanks that open each credit line.
QString runT1T2()
{
    return repeat(ideo, 1) + repeat(space, 5) + repeat(ideo, 1) + repeat(space, 2) + repeat(ideo, 13);
}
QString runT3T5()
{
    return repeat(ideo, 1) + repeat(space, 5) + repeat(ideo, 1) + repeat(space, 2) + repeat(ideo, 14);
}
QString runT6T7()
{
    return repeat(space, 5) + repeat(ideo, 1) + repeat(space, 2) + repeat(ideo, 24);
}
QString runT8T10()
{
    return repeat(ideo, 2) + repeat(space, 5) + repeat(ideo, 3) + repeat(space, 1) + repeat(ideo, 2) + repeat(space, 1)
        + repeat(ideo, 9);
}
QString runT11()
{
    return repeat(ideo, 2) + repeat(space, 5) + repeat(ideo, 1) + repeat(space, 1) + repeat(ideo, 2) + repeat(space, 1)
        + repeat(ideo, 9);
}

} // namespace

void TestTexts::structure_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("cp932Bytes");
    QTest::addColumn<QList<int>>("emptyLines"); // 1-based line numbers
    QTest::addColumn<QString>("creditRun");
    QTest::addColumn<QString>("credit");

    const QString piru = QStringLiteral("（提供　ぴるさん）");
    const QString faro = QStringLiteral("（提供　ふぁろさん）");
    const QString harumoka = QStringLiteral("（提供　ハルモカさん）");
    const QString quor = QStringLiteral("（Quor）");

    QTest::newRow("T1: advice broken over two lines") << 1 << 61 << 111 << QList<int>{3, 4} << runT1T2() << piru;
    QTest::newRow("T2: one line of advice") << 2 << 53 << 95 << QList<int>{2, 3, 4} << runT1T2() << faro;
    QTest::newRow("T3") << 3 << 108 << 205 << QList<int>{4} << runT3T5() << harumoka;
    QTest::newRow("T4") << 4 << 91 << 171 << QList<int>{4} << runT3T5() << harumoka;
    QTest::newRow("T5: four lines of advice") << 5 << 94 << 177 << QList<int>{} << runT3T5() << harumoka;
    QTest::newRow("T6: 32 blanks before the credit") << 6 << 103 << 191 << QList<int>{4} << runT6T7() << quor;
    QTest::newRow("T7: 32 blanks before the credit") << 7 << 84 << 153 << QList<int>{4} << runT6T7() << quor;
    QTest::newRow("T8") << 8 << 98 << 185 << QList<int>{4} << runT8T10() << harumoka;
    QTest::newRow("T9") << 9 << 95 << 179 << QList<int>{4} << runT8T10() << harumoka;
    QTest::newRow("T10") << 10 << 95 << 176 << QList<int>{4} << runT8T10() << harumoka;
    QTest::newRow("T11: bad luck, its own run") << 11 << 84 << 157 << QList<int>{4} << runT11() << harumoka;
}

void TestTexts::structure()
{
    QFETCH(int, id);
    QFETCH(int, characters);
    QFETCH(int, cp932Bytes);
    QFETCH(QList<int>, emptyLines);
    QFETCH(QString, creditRun);
    QFETCH(QString, credit);

    const QByteArray utf8(ids[id]);
    const QString text = QString::fromUtf8(utf8);
    QVERIFY2(text.toUtf8() == utf8, "not valid UTF-8");

    // Every character is in the Basic Multilingual Plane, so UTF-16 units
    // count characters.
    QCOMPARE(text.size(), characters);
    QCOMPARE(toCp932(utf8).size(), cp932Bytes);

    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(!text.contains(QLatin1Char('\t')));
    QVERIFY(!text.contains(QLatin1Char('&')));
    QCOMPARE(text.count(QLatin1Char('\n')), 4);

    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    for (int n = 1; n <= 5; ++n) {
        const QString &line = lines.at(n - 1);
        QCOMPARE(line.isEmpty(), emptyLines.contains(n));
        if (!line.isEmpty()) {
            QVERIFY2(line.back() != ideo && line.back() != space,
                     qPrintable(QStringLiteral("line %1 ends in a blank").arg(n)));
        }
    }

    // The credit stands on line 5 behind exactly its own run: the next
    // character after the run is the credit's opening parenthesis.
    QCOMPARE(lines.at(4), creditRun + credit);
    // Full-width parentheses belong to the credit line only.
    for (int n = 1; n <= 4; ++n) {
        QVERIFY(!lines.at(n - 1).contains(QChar(0xFF08)));
        QVERIFY(!lines.at(n - 1).contains(QChar(0xFF09)));
    }
}

void TestTexts::fortuneTextByIdentifier()
{
    for (int id = 1; id <= 11; ++id)
        QCOMPARE(fortuneText(id), ids[id]);
}

void TestTexts::unknownIdentifierThrows_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("0") << 0;
    QTest::newRow("12") << 12;
    QTest::newRow("negative") << -1;
}

void TestTexts::unknownIdentifierThrows()
{
    QFETCH(int, id);
    QVERIFY_THROWS_EXCEPTION(Exception, fortuneText(id));
}

void TestTexts::tildeIsCodePage932Pair()
{
    const QString text = QString::fromUtf8(T5);
    QCOMPARE(text.count(QChar(0xFF5E)), 1);
    QVERIFY(!text.contains(QChar(0x301C))); // the wave dash, a different character
    const QByteArray bytes = toCp932(T5);
    QVERIFY(bytes.contains(QByteArray("\x81\x60", 2)));
    // "だら～、": the pair sits between "ら" (0x82 0xe7) and "、" (0x81 0x41).
    QVERIFY(bytes.contains(QByteArray("\x82\xe7\x81\x60\x81\x41", 6)));
}

void TestTexts::breakInsideWordStays()
{
    const QStringList lines = QString::fromUtf8(T1).split(QLatin1Char('\n'));
    QVERIFY(lines.at(0).endsWith(QStringLiteral("怒ら")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("ない。")));
    QCOMPARE(lines.at(0).front(), ideo);
}

void TestTexts::staircase()
{
    const QStringList lines = QString::fromUtf8(T7).split(QLatin1Char('\n'));
    for (int n = 1; n <= 3; ++n) {
        const QString &line = lines.at(n - 1);
        QVERIFY2(line.startsWith(QString(n, ideo)) && line.at(n) != ideo,
                 qPrintable(QStringLiteral("line %1 does not open with %1 ideographic spaces").arg(n)));
    }
}

void TestTexts::threeAsciiFullStops()
{
    const QString text = QString::fromUtf8(T10);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("ための...")));
    QVERIFY(!text.contains(QChar(0x2026))); // no ellipsis character
    // Those are the only ASCII full stops in any text.
    for (int id = 1; id <= 11; ++id)
        QCOMPARE(QByteArray(ids[id]).count('.'), id == 10 ? 3 : 0);
}

QTEST_APPLESS_MAIN(TestTexts)
#include "tst_texts.moc"
